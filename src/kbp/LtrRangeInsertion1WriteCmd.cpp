#include "kbp/LtrRangeInsertion1WriteCmd.h"

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

// A start byte past every key: no range insertion.
constexpr U8 noRangeInsertion = 0x7F;

}  // namespace

void LtrRangeInsertion1WriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                                 U8 /*coreId*/) const {
  ElkFrame<KbpLtrRangeInsertion1> frame(*this, cmdlet, chipType, ltrAddressOffset());
  KbpLtrRangeInsertion1& reg = frame.reg();
  reg.rangeCInsertStartByteKey0Is(noRangeInsertion);
  reg.rangeCInsertStartByteKey1Is(noRangeInsertion);
  reg.rangeCInsertStartByteKey2Is(noRangeInsertion);
  reg.rangeCInsertStartByteKey3Is(noRangeInsertion);
  reg.rangeDInsertStartByteKey0Is(noRangeInsertion);
  reg.rangeDInsertStartByteKey1Is(noRangeInsertion);
  reg.rangeDInsertStartByteKey2Is(noRangeInsertion);
  reg.rangeDInsertStartByteKey3Is(noRangeInsertion);
  frame.close("LtrRangeInsertion1WriteCmd", {"LtrRangeInsertion1"});
}

Mox::Ptr<LtrRangeInsertion1WriteCmd> ltrRangeInsertion1WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo) {
  return Mox::make<LtrRangeInsertion1WriteCmd>(fapmaskIn, peloStatus, fapId, localStatus, ltrInfo);
}

}  // namespace Hardware::Kbp
