#include "kbp/UdaConfigurationWriteCmd.h"

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

constexpr U16 allUdaBlocks = 0xFFFF;

}  // namespace

void UdaConfigurationWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                               U8 /*coreId*/) const {
  ElkFrame<KbpUdaConfiguration> frame(*this, cmdlet, chipType);
  frame.reg().udaBlockEnableIs(allUdaBlocks);
  frame.close("UdaConfigurationWriteCmd", {"UdaConfiguration"});
}

Mox::Ptr<UdaConfigurationWriteCmd> udaConfigurationWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus) {
  return Mox::make<UdaConfigurationWriteCmd>(fapmaskIn, peloStatus);
}

}  // namespace Hardware::Kbp
