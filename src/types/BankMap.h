#pragma once

#include "mox/Reflected.h"
#include "pelo/BankSet.h"
#include "pelo/KbpTypes.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// Banks of one FAP, of whichever kind. The type has no bound: each resource has its maxBankMap.
class BankMap : public BankSet<BankMap, U32> {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<BankMap>;
  using _Type = Mox::TypeOf<BankMap>;

  using BankSet::BankSet;

  // Widens the map of one kind of bank.
  template <class Narrow, class Rep>
  constexpr explicit BankMap(BankSet<Narrow, Rep> banks) : BankSet(banks.value()) {}
};

// Every bank of each kind.
inline constexpr BankMap allAradTcamBanks = BankMap::run(0, Constants::numTcamBanks);
inline constexpr BankMap allKbpTcamBanks = BankMap::run(0, Kbp::TcamBank::numAllocatable);
inline constexpr BankMap allKbpLsnBanks = BankMap::run(0, Kbp::LsnBank::numAllocatable);

}  // namespace Hardware::Pelo::AradTcam

namespace Hardware::Kbp {

// The UDA banks in use inside one LSN bank, by their offset there.
class UdaBankMap : public BankSet<UdaBankMap, U32> {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<UdaBankMap>;
  using _Type = Mox::TypeOf<UdaBankMap>;

  static constexpr U8 maxBanks = 32;

  using BankSet::BankSet;
};

}  // namespace Hardware::Kbp
