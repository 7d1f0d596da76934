/*
 * Encodes where one KPU finds its key within the search key. The segment lengths come from the
 * layout of the KPU's database, and the start from adding up the keys of all lower KPUs. Both are
 * looked up when the cmdlet is filled, so they follow the table and the database information as
 * they stand then. The segments are written one after another, without gaps between them.
 */
#include "kbp/LtrKpuNKeyConstruction0WriteCmd.h"

#include <utility>

#include "kbp/ElkFrame.h"
#include "kbp/KeyLayout.h"
#include "mox/Exception.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

using Pelo::AradTcam::Database;

constexpr char const* kpuError =
    "LtrKpuNKeyConstruction0WriteCmd::kpu < 0 or > LtrKpuNKeyConstruction0WriteCmd::maxKpu not "
    "allowed";

// The fields of each segment: where it starts in the search key, and its length less one.
struct Segment {
  void (KbpLtrKpuNKeyConstruction0::*startByteIs)(U8);
  void (KbpLtrKpuNKeyConstruction0::*numBytesIs)(U8);
};
// One entry for each of the three places in `KeySegments`, in the same order, because the encoding
// indexes both with one counter.
constexpr Segment segmentFields[] = {
    {&KbpLtrKpuNKeyConstruction0::startByte0Is, &KbpLtrKpuNKeyConstruction0::numBytes0Is},
    {&KbpLtrKpuNKeyConstruction0::startByte1Is, &KbpLtrKpuNKeyConstruction0::numBytes1Is},
    {&KbpLtrKpuNKeyConstruction0::startByte2Is, &KbpLtrKpuNKeyConstruction0::numBytes2Is},
};

// Where the keys of the KPUs before `kpu` end: the start of its own. A further KPU without a
// database has no key.
U32 keyStart(LtrInfo const& ltrInfo, Pelo::AradTcam::LocalStatus const& localStatus,
             Pelo::FapId fap, Kpu kpu) {
  U32 start = 0;
  for (auto const& [before, db] : ltrInfo.db()) {
    // Stopping here relies on the collection's ascending KPU order. For KPU 0 the loop ends at
    // once and the start is 0.
    if (before >= kpu) break;
    if (before == Kpu(0)) {
      start += kpu0KeyBytes;
    } else if (db != Database::dbNone) {
      // Throws if a lower KPU's database has no usable layout, so a key is never placed by a
      // guessed length.
      start += keyLayoutAtEncoding(localStatus, fap, db).keyBytes;
    }
  }
  return start;
}

// The lengths of the segments of the key of `kpu`, all 0 where it has none.
KeySegments keySegments(LtrInfo const& ltrInfo, Pelo::AradTcam::LocalStatus const& localStatus,
                        Pelo::FapId fap, Kpu kpu) {
  // KPU 0 is answered before any lookup, so its write needs no database information.
  if (kpu == Kpu(0)) return kpu0Segments;
  Database const db = ltrInfo.db(kpu);
  if (db == Database::dbNone) return {};
  return keyLayoutAtEncoding(localStatus, fap, db).segments;
}

}  // namespace

LtrKpuNKeyConstruction0WriteCmd::LtrKpuNKeyConstruction0WriteCmd(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
    Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus, Mox::Ptr<LtrInfo const> ltrInfo,
    Kpu kpu)
    : LtrWriteCmd(fapmaskIn, std::move(peloStatus), fapId, std::move(localStatus),
                  std::move(ltrInfo)),
      kpu_(checkedKpu(kpu, kpuError)) {}

void LtrKpuNKeyConstruction0WriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet,
                                                      ChipType chipType, U8 /*coreId*/) const {
  MOX_ASSERT(localStatus() && ltrInfo());
  KeySegments const segments = keySegments(*ltrInfo(), *localStatus(), firstFap(), kpu_);
  // A KPU without segments has no start to write, and skipping the sum also spares it a refusal
  // over some other KPU's database.
  U32 start = segments[0] == 0 ? 0 : keyStart(*ltrInfo(), *localStatus(), firstFap(), kpu_);

  ElkFrame<KbpLtrKpuNKeyConstruction0> frame(*this, cmdlet, chipType, kpuAddressOffset(kpu_));
  KbpLtrKpuNKeyConstruction0& reg = frame.reg();
  // Ends at the first zero length, so a 20-byte key sets two pairs of fields and leaves the third
  // alone. With a 20-byte key on KPU 1 and a 40-byte key on KPU 2, the key of KPU 2 starts at 6 +
  // 20 = 26: its segments start at 26, 42 and 58, with the lengths written as 15, 15 and 7.
  for (std::size_t segment = 0; segment < segments.size() && segments.at(segment) != 0; ++segment) {
    (reg.*segmentFields[segment].startByteIs)(static_cast<U8>(start));
    (reg.*segmentFields[segment].numBytesIs)(static_cast<U8>(segments.at(segment) - 1));
    // Even behind two 40-byte keys, the last segment of KPU 3 starts at 6 + 80 + 32 = 118, which
    // fits the U8 of the start field.
    start += segments.at(segment);
  }
  frame.close("LtrKpuNKeyConstruction0WriteCmd", {"LtrKpu", kpu_.value(), "KeyConstruction0"},
              " kpu:", kpu_);
}

Mox::Ptr<LtrKpuNKeyConstruction0WriteCmd> ltrKpuNKeyConstruction0WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, Kpu kpu) {
  return Mox::make<LtrKpuNKeyConstruction0WriteCmd>(fapmaskIn, peloStatus, fapId, localStatus,
                                                    ltrInfo, kpu);
}

}  // namespace Hardware::Kbp
