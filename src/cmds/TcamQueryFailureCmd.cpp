#include "cmds/TcamQueryFailureCmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamQueryFailure.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr U32 answerWords = 2;
constexpr U32 readDataBytes = 0;  // a read carries no data

}  // namespace

U32 TcamQueryFailureCmd::dwc_write() const { return cmdletFrameWords; }

U32 TcamQueryFailureCmd::dwc_read() const { return answerWords; }

void TcamQueryFailureCmd::readRespFromBuf(FapId /*fap*/,
                                          Cmdpipe::SchanCmdletBuf const* /*answer*/) {}

// Writes the header and the address alone, and leaves the rest of the buffer as it was. The value
// line names the class without its last word.
void TcamQueryFailureCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                          U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamQueryFailureCmd::", "fillSchanCmdlet");
  IhbTcamQueryFailure const ihbTcamQueryFailure(chipType, nullptr, 0, viewFlag, viewVariant);
  std::optional<SchanTarget> const target = schanTargetOf(ihbTcamQueryFailure, 0);
  MOX_ASSERT_AS(target, addressCheck(IhbTcamQueryFailure::layout));
  fillCmdletHeader(cmdlet, Cmdpipe::SchanOpcode::registerRead, noSourceBlock,
                   target->destinationBlock, readDataBytes);
  cmdlet[addressWord] = target->address;
  MOX_TRACE(valuesLevel, "TcamQueryFailure::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(target->address));
}

Mox::Ptr<TcamQueryFailureCmd> tcamQueryFailureCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                         Mox::Ptr<Status const> const& peloStatus) {
  return Mox::make<TcamQueryFailureCmd>(fapmaskIn, peloStatus);
}

}  // namespace Hardware::Pelo::AradTcam
