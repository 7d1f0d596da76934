#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// Result control 0 set to 0, result controls 1 to 3 set to 3.
class LtrOpcodeExtensionWriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrOpcodeExtensionWriteCmd>;
  using _Type = Mox::TypeOf<LtrOpcodeExtensionWriteCmd>;

  using LtrWriteCmd::LtrWriteCmd;

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<LtrOpcodeExtensionWriteCmd> ltrOpcodeExtensionWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo);

}  // namespace Hardware::Kbp
