#pragma once

#include <array>
#include <bit>
#include <iterator>
#include <ostream>

#include "mox/Reflected.h"
#include "mox/Text.h"
#include "pelo/FapId.h"

namespace Cmdpipe {

using Mox::valueToStrep;

class FapmaskIter;

// The FAPs to which a command applies: a set of the numbers 0 to 127.
class Fapmask {
  using FapId = Hardware::Pelo::FapId;

 public:
  static Mox::MoxType* _fwkType();

  // One past the last FAP. It is in no set, and is where nextFapId starts and ends.
  static constexpr U32 noFap = 128;

  constexpr Fapmask() = default;
  constexpr explicit Fapmask(FapId fap) { fapIdIs(fap, true); }

  // FAPs 0 to 95.
  static constexpr Fapmask allFaps() {
    return {~U64{0}, (U64{1} << (FapId::numSupported - wordBits)) - 1};
  }

  // Refuses a FAP above noFap with FapId's range exception.
  constexpr void fapIdIs(FapId fap, bool member) {
    if (fap.value() > noFap) Mox::throwRangeException(FapId::rangeError);
    if (fap.value() == noFap) return;
    U64& word = words_[fap.value() / wordBits];
    word = member ? word | bitOf(fap) : word & ~bitOf(fap);
  }
  constexpr bool contains(FapId fap) const {
    return fap.value() < noFap && (words_[fap.value() / wordBits] & bitOf(fap)) != 0;
  }

  // The number of FAPs.
  constexpr U32 fapIds() const { return std::popcount(words_[0]) + std::popcount(words_[1]); }
  constexpr bool empty() const { return (words_[0] | words_[1]) == 0; }

  // The lowest FAP above `fap`, or the lowest of all after noFap; noFap when there is none.
  constexpr FapId nextFapId(FapId fap) const {
    U32 from = fap.value() >= noFap ? 0 : fap.value() + 1U;
    for (; from < noFap; from = (from / wordBits + 1) * wordBits) {
      U64 const higher = words_[from / wordBits] >> from % wordBits;
      if (higher != 0) return FapId(from + std::countr_zero(higher));
    }
    return FapId(noFap);
  }

  friend constexpr Fapmask operator&(Fapmask const& a, Fapmask const& b) {
    return {a.words_[0] & b.words_[0], a.words_[1] & b.words_[1]};
  }
  friend constexpr Fapmask operator|(Fapmask const& a, Fapmask const& b) {
    return {a.words_[0] | b.words_[0], a.words_[1] | b.words_[1]};
  }
  constexpr Fapmask without(Fapmask const& faps) const {
    return {words_[0] & ~faps.words_[0], words_[1] & ~faps.words_[1]};
  }
  constexpr Fapmask& operator&=(Fapmask const& faps) { return *this = *this & faps; }
  constexpr Fapmask& operator|=(Fapmask const& faps) { return *this = *this | faps; }
  constexpr bool operator==(Fapmask const&) const = default;

  // A range-for yields the FAPs in ascending order.
  constexpr FapmaskIter begin() const;
  static constexpr std::default_sentinel_t end() { return {}; }

 private:
  static constexpr U32 wordBits = 64;

  constexpr Fapmask(U64 low, U64 high) : words_{low, high} {}
  static constexpr U64 bitOf(FapId fap) { return U64{1} << fap.value() % wordBits; }

  std::array<U64, noFap / wordBits> words_{};
};

// Walks a copy of the mask.
class FapmaskIter {
  using FapId = Hardware::Pelo::FapId;

 public:
  constexpr explicit FapmaskIter(Fapmask const& faps)
      : faps_(faps), fap_(faps.nextFapId(FapId(Fapmask::noFap))) {}

  constexpr FapId operator*() const { return fap_; }
  constexpr void operator++() { fap_ = faps_.nextFapId(fap_); }
  constexpr bool operator==(std::default_sentinel_t) const {
    return fap_.value() == Fapmask::noFap;
  }

 private:
  Fapmask faps_;
  FapId fap_;
};

constexpr FapmaskIter Fapmask::begin() const { return FapmaskIter(*this); }

std::ostream& operator<<(std::ostream& out, Fapmask const& faps);

}  // namespace Cmdpipe

// Runs of FAPs between braces: {0-3,8}.
template <>
struct Mox::TextForm<Cmdpipe::Fapmask> {
  static String8 print(Cmdpipe::Fapmask const& faps);
  static Cmdpipe::Fapmask parse(TextPosition& it, TextPosition const& end);
};
