/*
 * Encodes a register write that sets one field: WriteFrame prepares the cmdlet for the chip type,
 * and the trigger is then set through its view. The command carries no bank, so the write of
 * register 1 has to reach the FAP first.
 */
#include "cmds/TcamManager0Cmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamManager0.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr U8 trigger = 1;

}  // namespace

U32 TcamManager0Cmd::dwc_write() const { return cmdletWordsOf<IhbTcamManager0>(); }

void TcamManager0Cmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                      U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamManager0Cmd::", "fillSchanCmdlet");
  WriteFrame<IhbTcamManager0> frame(*this, cmdlet, chipType, Cmdpipe::SchanOpcode::registerWrite);
  MOX_TRACE(valuesLevel, "TcamManager0Cmd::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(frame.address()));
  // The value line above shows the address alone, since the trigger is the same constant in each
  // command.
  frame.view().tcamManagerTriggerIs(trigger);
}

Mox::Ptr<TcamManager0Cmd> tcamManager0CmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                 Mox::Ptr<Status const> const& peloStatus) {
  return Mox::make<TcamManager0Cmd>(fapmaskIn, peloStatus);
}

}  // namespace Hardware::Pelo::AradTcam
