#include "kbp/LtrRangeInsertion0WriteCmd.h"

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

// A start byte past every key: no range insertion.
constexpr U8 noRangeInsertion = 0x7F;

}  // namespace

void LtrRangeInsertion0WriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                                 U8 /*coreId*/) const {
  ElkFrame<KbpLtrRangeInsertion0> frame(*this, cmdlet, chipType, ltrAddressOffset());
  KbpLtrRangeInsertion0& reg = frame.reg();
  reg.rangeAInsertStartByteKey0Is(noRangeInsertion);
  reg.rangeAInsertStartByteKey1Is(noRangeInsertion);
  reg.rangeAInsertStartByteKey2Is(noRangeInsertion);
  reg.rangeAInsertStartByteKey3Is(noRangeInsertion);
  reg.rangeBInsertStartByteKey0Is(noRangeInsertion);
  reg.rangeBInsertStartByteKey1Is(noRangeInsertion);
  reg.rangeBInsertStartByteKey2Is(noRangeInsertion);
  reg.rangeBInsertStartByteKey3Is(noRangeInsertion);
  frame.close("LtrRangeInsertion0WriteCmd", {"LtrRangeInsertion0"});
}

Mox::Ptr<LtrRangeInsertion0WriteCmd> ltrRangeInsertion0WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo) {
  return Mox::make<LtrRangeInsertion0WriteCmd>(fapmaskIn, peloStatus, fapId, localStatus, ltrInfo);
}

}  // namespace Hardware::Kbp
