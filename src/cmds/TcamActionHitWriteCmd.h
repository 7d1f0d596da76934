#pragma once

#include "cmds/HitTableType.h"
#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// Loads the rows of banks of one action-hit table, on the FAPs of its mask, from host memory by
// DMA. The allocation machine points it at the TCAM manager's zero-filled data buffer to clear
// the rows of the banks that it resets: in the arrayed table a run of banks of 0 to 11, and in a
// numbered table its one bank, as bank 0 of one.
class TcamActionHitWriteCmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamActionHitWriteCmd>;
  using _Type = Mox::TypeOf<TcamActionHitWriteCmd>;

  // Nothing is checked here; encoding refuses an unknown table, and a run that does not end inside
  // the table.
  TcamActionHitWriteCmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
                        HitTableType tableType, U32 bank, U32 numBanks, U32 dmaaddress)
      : PeloSchanCmdlet(fapmaskIn, peloStatus),
        tableType_(tableType),
        bank_(bank),
        numBanks_(numBanks),
        dmaaddress_(dmaaddress) {}

  HitTableType tableType() const { return tableType_; }
  U32 bank() const { return bank_; }
  U32 numBanks() const { return numBanks_; }
  // The bus address of the rows, one after another.
  U32 dmaaddress() const { return dmaaddress_; }

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  HitTableType tableType_;
  U32 bank_;
  U32 numBanks_;
  U32 dmaaddress_;
};

Mox::Ptr<TcamActionHitWriteCmd> tcamActionHitWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
    HitTableType tableType, U32 bank, U32 numBanks, U32 dmaaddress);

}  // namespace Hardware::Pelo::AradTcam
