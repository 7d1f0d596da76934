#pragma once

#include <bit>
#include <iterator>

#include "mox/Number.h"

namespace Hardware {

// The base of every bank map: a set of banks in which bit b stands for bank b. Empty by default.
// A range-for yields the bank numbers, lowest first.
template <class Derived, class Rep>
class BankSet : public Mox::Number<Derived, Rep> {
 public:
  class Iterator {
   public:
    constexpr explicit Iterator(U32 banks) : banks_(banks) {}
    constexpr unsigned operator*() const { return std::countr_zero(banks_); }
    constexpr void operator++() { banks_ &= banks_ - 1; }
    constexpr bool operator==(std::default_sentinel_t) const { return banks_ == 0; }

   private:
    U32 banks_;
  };

  using Mox::Number<Derived, Rep>::Number;

  // `count` neighbouring banks. Like every way to a map, it refuses a bank that the type lacks.
  static constexpr Derived run(unsigned first, unsigned count) {
    if (first > maxSize || count > maxSize - first) Mox::throwRangeException(Derived::rangeError);
    return Derived(static_cast<U32>(((U64{1} << count) - 1) << first));
  }
  static constexpr Derived of(unsigned bank) { return run(bank, 1); }

  constexpr bool empty() const { return this->value() == 0; }
  constexpr U32 numBanks() const { return std::popcount(this->value()); }
  constexpr bool has(unsigned bank) const { return bank < maxSize && (bits() >> bank & 1) != 0; }
  constexpr bool contains(Derived banks) const { return (bits() & banks.bits()) == banks.bits(); }
  constexpr bool intersects(Derived banks) const { return (bits() & banks.bits()) != 0; }
  constexpr Derived without(Derived banks) const { return Derived(bits() & ~banks.bits()); }

  friend constexpr Derived operator&(Derived a, Derived b) { return Derived(a.bits() & b.bits()); }
  friend constexpr Derived operator|(Derived a, Derived b) { return Derived(a.bits() | b.bits()); }
  constexpr Derived& operator&=(Derived banks) { return self() = self() & banks; }
  constexpr Derived& operator|=(Derived banks) { return self() = self() | banks; }

  constexpr Iterator begin() const { return Iterator(bits()); }
  static constexpr std::default_sentinel_t end() { return {}; }

 private:
  static constexpr unsigned maxSize = 32;

  constexpr U32 bits() const { return this->value(); }
  constexpr Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace Hardware
