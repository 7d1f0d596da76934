#pragma once

#include "mox/PtrInterface.h"
#include "mox/Reflected.h"
#include "pelo/FapId.h"
#include "pelo/KbpTypes.h"

namespace Hardware::Kbp {

// The KBP TCAM machine's working copy of the free LSN banks of one FAP, for the decision under
// way: loaded from the LSN status when a decision starts, published when it grants. The machine
// owns one for each FAP 0 to 95.
class FapKbpTcamSmData : public Mox::PtrInterface {
 public:
  explicit FapKbpTcamSmData(Pelo::FapId fapId) : fapId_(fapId) {}

  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<FapKbpTcamSmData>;
  using _Type = Mox::TypeOf<FapKbpTcamSmData>;

  Pelo::FapId fapId() const { return fapId_; }

  LsnBankMap lsnUnallocatedBanks() const { return lsnUnallocatedBanks_; }
  // Nobody is told.
  void lsnUnallocatedBanksIs(LsnBankMap banks) { lsnUnallocatedBanks_ = banks; }

 private:
  Pelo::FapId fapId_;
  LsnBankMap lsnUnallocatedBanks_;
};

}  // namespace Hardware::Kbp
