#pragma once

#include "cmds/TcamWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Pelo::AradTcam {

// Writes the bank block owner register of one FAP with the owner bits that the local status holds
// for it: two bits for each bank, which say which lookup stage owns the bank. The database is
// carried, and not used.
class TcamBankBlockOwnerWriteCmd : public TcamWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamBankBlockOwnerWriteCmd>;
  using _Type = Mox::TypeOf<TcamBankBlockOwnerWriteCmd>;

  using TcamWriteCmd::TcamWriteCmd;

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamBankBlockOwnerWriteCmd> tcamBankBlockOwnerWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus);

}  // namespace Hardware::Pelo::AradTcam
