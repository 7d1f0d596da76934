#include "cmds/TcamParityMachineConfigurationWriteCmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/PpdbATcamParityMachineConfiguration.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The sweep interval that every FAP is configured with.
constexpr U32 paritySweepInterval = 255;
constexpr U32 parityBankBits = 0xFFFF;

}  // namespace

// The first chip group lacks the register; its width is the second group's.
U32 TcamParityMachineConfigurationWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "PpdbATcamParityMachineConfigurationWriteCmd::", "dwc_write");
  return cmdletWordsOf<PpdbATcamParityMachineConfiguration>(ChipType::model5);
}

// The entry line spells the class name otherwise than the value line does; the value line shows
// the unallocated banks, of which the register gets the complement.
void TcamParityMachineConfigurationWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet,
                                                             ChipType chipType,
                                                             U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "PpdbATcamParityMachineConfigruationWriteCmd::", "fillSchanCmdlet");
  WriteFrame<PpdbATcamParityMachineConfiguration> frame(*this, cmdlet, chipType,
                                                        Cmdpipe::SchanOpcode::registerWrite);
  BankMap const unallocated = fapAradTcamStatus()->unallocatedBanks();
  auto const allocated = static_cast<U16>(~unallocated.value() & parityBankBits);
  MOX_TRACE(valuesLevel, "PpdbATcamParityMachineConfigurationWriteCmd::", "fillSchanCmdlet",
            " address: 0x", Mox::hex(frame.address()), " bitmap: 0x", Mox::hex(unallocated));
  frame.view().tcamParitySweepIntervalIs(paritySweepInterval);
  frame.view().tcamParityBankBitmapIs(allocated);
}

Mox::Ptr<TcamParityMachineConfigurationWriteCmd> tcamParityMachineConfigurationWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus) {
  return Mox::make<TcamParityMachineConfigurationWriteCmd>(fapmaskIn, peloStatus, db, fapId,
                                                           localStatus);
}

}  // namespace Hardware::Pelo::AradTcam
