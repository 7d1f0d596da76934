#pragma once

#include "cmds/TcamWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Pelo::AradTcam {

// Writes the parity machine configuration of one FAP: sweep the banks that the local status has
// allocated on it, at a fixed interval. Only the second chip group has the register. The database
// is carried, and not used.
class TcamParityMachineConfigurationWriteCmd : public TcamWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamParityMachineConfigurationWriteCmd>;
  using _Type = Mox::TypeOf<TcamParityMachineConfigurationWriteCmd>;

  using TcamWriteCmd::TcamWriteCmd;

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamParityMachineConfigurationWriteCmd> tcamParityMachineConfigurationWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus);

}  // namespace Hardware::Pelo::AradTcam
