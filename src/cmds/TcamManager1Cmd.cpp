#include "cmds/TcamManager1Cmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamManager1.h"

namespace Hardware::Pelo::AradTcam {

U32 TcamManager1Cmd::dwc_write() const { return cmdletWordsOf<IhbTcamManager1>(); }

// Unlike the other register writes, this one traces what it has set. The bank follows the address
// in hexadecimal too.
void TcamManager1Cmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                      U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamManager1Cmd::", "fillSchanCmdlet");
  WriteFrame<IhbTcamManager1> frame(*this, cmdlet, chipType, Cmdpipe::SchanOpcode::registerWrite);
  frame.view().tcamManagerBankIs(bank());
  MOX_TRACE(valuesLevel, "TcamManager1Cmd::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(frame.address()), " bank: ", Mox::hex(bank()));
}

Mox::Ptr<TcamManager1Cmd> tcamManager1CmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                 Mox::Ptr<Status const> const& peloStatus,
                                                 U8 bank) {
  return Mox::make<TcamManager1Cmd>(fapmaskIn, peloStatus, bank);
}

}  // namespace Hardware::Pelo::AradTcam
