#pragma once

#include "mox/PtrInterface.h"
#include "mox/Reflected.h"
#include "pelo/FapId.h"
#include "types/BankMap.h"

namespace Hardware::Pelo::AradTcam {

// A resource machine's working copy of the free banks of its kind on one FAP, for the decision
// under way: the machine loads it from its resource status when a decision starts, and publishes
// it when the decision ends. The machine owns one for each FAP 0 to 95.
class ResourceSmFapData : public Mox::PtrInterface {
 public:
  explicit ResourceSmFapData(FapId fapId) : fapId_(fapId) {}

  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<ResourceSmFapData>;
  using _Type = Mox::TypeOf<ResourceSmFapData>;

  FapId fapId() const { return fapId_; }

  BankMap freeBanks() const { return freeBanks_; }
  // Nobody is told.
  virtual void freeBanksIs(BankMap banks) { freeBanks_ = banks; }

 private:
  FapId fapId_;
  BankMap freeBanks_;
};

}  // namespace Hardware::Pelo::AradTcam
