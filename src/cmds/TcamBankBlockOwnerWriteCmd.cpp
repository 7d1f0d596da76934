/*
 * Encodes a single register write that carries the owner bits of a FAP's banks together. The bits
 * are read from the local status when the cmdlet is filled, not when the command is made, so the
 * register gets what the status holds at that moment.
 */
#include "cmds/TcamBankBlockOwnerWriteCmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamBankBlockOwner.h"

namespace Hardware::Pelo::AradTcam {

U32 TcamBankBlockOwnerWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "TcamBankBlockOwnerWriteCmd::", "dwc_write");
  // Sized by the same register type that fillSchanCmdlet frames; the two have to change together.
  return cmdletWordsOf<IhbTcamBankBlockOwner>();
}

// The entry line runs the operation's name and the chip type together.
void TcamBankBlockOwnerWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                                 U8 coreId) const {
  MOX_TRACE(entryLevel, "TcamBankBlockOwnerWriteCmd::", "fillSchanCmdlet", "chipType: ", chipType,
            ", coreId: ", coreId);
  // Made first, since both the traced address and the view that takes the bitmap come from it.
  WriteFrame<IhbTcamBankBlockOwner> frame(*this, cmdlet, chipType,
                                          Cmdpipe::SchanOpcode::registerWrite);
  U32 const ownerBitmap = fapAradTcamStatus()->bankOwnerBitmap();
  MOX_TRACE(valuesLevel, "TcamBankBlockOwnerWriteCmd::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(frame.address()), " bitmap: 0x", Mox::hex(ownerBitmap));
  frame.view().tcamBankBlockOwnerIs(ownerBitmap);
}

Mox::Ptr<TcamBankBlockOwnerWriteCmd> tcamBankBlockOwnerWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus) {
  return Mox::make<TcamBankBlockOwnerWriteCmd>(fapmaskIn, peloStatus, db, fapId, localStatus);
}

}  // namespace Hardware::Pelo::AradTcam
