#pragma once

#include <iterator>

#include "mox/Number.h"
#include "mox/Reflected.h"

namespace Hardware::Pelo {

// The number of a forwarding chip, or the identifier that stands for all of them. Null by default.
class FapId : public Mox::Number<FapId, U16, 0x800> {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr U16 numSupported = 96;
  static constexpr U16 limit = 0x800;
  static constexpr char const* rangeError =
      "FapId::value < FapId::min or > FapId::null not allowed";

  using Number::Number;

  static constexpr FapId maxSupported() { return FapId(numSupported - 1); }
  static constexpr FapId allFap() { return FapId(0x7FE); }
  static constexpr FapId null() { return FapId(limit); }

  constexpr bool isSupported() const { return value() < numSupported; }
  constexpr bool isAllFap() const { return value() == allFap().value(); }
};

// The FAPs that an identifier stands for, ascending: 0 to 95 for all FAPs, else itself.
//   for (FapId const fap : AllFapIdIter(key.fapId()))
class AllFapIdIter {
 public:
  constexpr explicit AllFapIdIter(FapId fapId = FapId::allFap())
      : next_(fapId.isAllFap() ? 0 : fapId.value()),
        end_(fapId.isAllFap() ? FapId::numSupported : fapId.value() + 1U) {}

  constexpr FapId operator*() const { return FapId(next_); }
  constexpr void operator++() { ++next_; }
  constexpr bool operator==(std::default_sentinel_t) const { return next_ == end_; }

  constexpr AllFapIdIter begin() const { return *this; }
  static constexpr std::default_sentinel_t end() { return {}; }

 private:
  U32 next_;
  U32 end_;
};

}  // namespace Hardware::Pelo
