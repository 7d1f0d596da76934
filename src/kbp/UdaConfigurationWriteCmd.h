#pragma once

#include "kbp/ElkWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// Sets every bit of the UDA block enable of the KBP.
class UdaConfigurationWriteCmd : public ElkWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<UdaConfigurationWriteCmd>;
  using _Type = Mox::TypeOf<UdaConfigurationWriteCmd>;

  using ElkWriteCmd::ElkWriteCmd;

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<UdaConfigurationWriteCmd> udaConfigurationWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus);

}  // namespace Hardware::Kbp
