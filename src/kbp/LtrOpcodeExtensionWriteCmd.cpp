#include "kbp/LtrOpcodeExtensionWriteCmd.h"

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

// What each result's control does is the device's; these are the values it is given.
constexpr U8 firstResultControl = 0;
constexpr U8 otherResultControl = 3;

}  // namespace

void LtrOpcodeExtensionWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                                 U8 /*coreId*/) const {
  ElkFrame<KbpLtrOpcodeExtension> frame(*this, cmdlet, chipType, ltrAddressOffset());
  KbpLtrOpcodeExtension& reg = frame.reg();
  reg.resultControl0Is(firstResultControl);
  reg.resultControl1Is(otherResultControl);
  reg.resultControl2Is(otherResultControl);
  reg.resultControl3Is(otherResultControl);
  frame.close("LtrOpcodeExtensionWriteCmd", {"LtrOpcodeExtension"});
}

Mox::Ptr<LtrOpcodeExtensionWriteCmd> ltrOpcodeExtensionWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo) {
  return Mox::make<LtrOpcodeExtensionWriteCmd>(fapmaskIn, peloStatus, fapId, localStatus, ltrInfo);
}

}  // namespace Hardware::Kbp
