/*
 * Encodes one register write whose only field set here is the command's bank bitmap. The bitmap is
 * fixed when the command is made, so a reset takes two commands in order, one with the banks and
 * one with 0.
 */
#include "cmds/TcamResetBlockWriteCmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamResetBlock.h"

namespace Hardware::Pelo::AradTcam {

U32 TcamResetBlockWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "TcamResetBlockWriteCmd::", "dwc_write");
  return cmdletWordsOf<IhbTcamResetBlock>();
}

void TcamResetBlockWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                             U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamResetBlockWriteCmd::", "fillSchanCmdlet");
  WriteFrame<IhbTcamResetBlock> frame(*this, cmdlet, chipType, Cmdpipe::SchanOpcode::registerWrite);
  MOX_TRACE(valuesLevel, "TcamResetBlockWriteCmd::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(frame.address()), " bitmap: 0x", Mox::hex(bitmap()));
  // The bitmap goes in as given, with no check against the chip type's banks: 0x0005 names banks 0
  // and 2.
  frame.view().tcamResetBlockBitmapIs(bitmap());
}

Mox::Ptr<TcamResetBlockWriteCmd> tcamResetBlockWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, U16 bitmap) {
  return Mox::make<TcamResetBlockWriteCmd>(fapmaskIn, peloStatus, bitmap);
}

}  // namespace Hardware::Pelo::AradTcam
