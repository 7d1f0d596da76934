/*
 * Turns a set of FAPs into text and back, as ascending runs between braces; streaming goes through
 * the same text form.
 */
#include "cmdpipe/Fapmask.h"

using Cmdpipe::Fapmask;
using Hardware::Pelo::FapId;

std::ostream& Cmdpipe::operator<<(std::ostream& out, Fapmask const& faps) {
  return out << valueToStrep(faps);
}

Mox::String8 Mox::TextForm<Fapmask>::print(Fapmask const& faps) {
  String8 runs;
  for (FapId const fap : faps) {
    // FAP 0 is tested first, so that 0 - 1 is never made into a FapId.
    bool const startsRun = fap.value() == 0 || !faps.contains(FapId(fap.value() - 1));
    // For FAP 127 this asks about 128, which no set contains, so the run ends.
    bool const endsRun = !faps.contains(FapId(fap.value() + 1));
    if (startsRun) {
      // In {0-3,8}, 0 and 8 print here, 3 prints below, and 1 and 2 print nothing.
      runs += concat(runs.empty() ? "" : ",", fap);
    } else if (endsRun) {
      runs += concat('-', fap);
    }
  }
  return concat('{', runs, '}');
}

Fapmask Mox::TextForm<Fapmask>::parse(TextPosition& it, TextPosition const& end) {
  auto const parseFap = [&] {
    return static_cast<U32>(parseUnsigned(it, end, Fapmask::noFap - 1));
  };
  Fapmask faps;
  needString(it, end, " { ");
  while (it != end && *it != '}') {
    if (!faps.empty()) needString(it, end, ",");
    U32 const first = parseFap();
    U32 last = first;
    if (it != end && *it == '-') {
      ++it;
      last = parseFap();
    }
    if (last < first) throwRangeException("a run of FAPs must ascend");
    // Overlapping runs merge, since adding a member twice changes nothing.
    for (U32 fap = first; fap <= last; ++fap) faps.fapIdIs(FapId(fap), true);
    needString(it, end, " ");
  }
  needString(it, end, "}");
  return faps;
}
