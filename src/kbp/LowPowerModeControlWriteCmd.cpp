/*
 * Encodes a single register write that sets the per-superblock low-power control to 0, and makes
 * the command for a FAP mask.
 */
#include "kbp/LowPowerModeControlWriteCmd.h"

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {

void LowPowerModeControlWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet,
                                                  ChipType chipType, U8 /*coreId*/) const {
  ElkFrame<KbpLowPowerModeControl> frame(*this, cmdlet, chipType);
  // The value is set before `close`, which ends the frame and names the command and register.
  frame.reg().lptControlPerSuperblockIs(0);
  frame.close("LowPowerModeControlWriteCmd", {"LowPowerModeControl"});
}

Mox::Ptr<LowPowerModeControlWriteCmd> lowPowerModeControlWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus) {
  return Mox::make<LowPowerModeControlWriteCmd>(fapmaskIn, peloStatus);
}

}  // namespace Hardware::Kbp
