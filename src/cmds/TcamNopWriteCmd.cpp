#include "cmds/TcamNopWriteCmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The header goes to no block and carries no data; the address word stays 0.
constexpr U32 nopBlock = 0;
constexpr U32 nopDataBytes = 0;

}  // namespace

U32 TcamNopWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "TcamNopWriteCmd::", "dwc_write");
  return cmdletFrameWords;
}

void TcamNopWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType /*chipType*/,
                                      U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamNopWriteCmd::", "fillSchanCmdlet");
  clearCmdlet(cmdlet, *this);
  fillCmdletHeader(cmdlet, Cmdpipe::SchanOpcode::nop, noSourceBlock, nopBlock, nopDataBytes);
}

Mox::Ptr<TcamNopWriteCmd> tcamNopWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                 Mox::Ptr<Status const> const& peloStatus) {
  return Mox::make<TcamNopWriteCmd>(fapmaskIn, peloStatus);
}

}  // namespace Hardware::Pelo::AradTcam
