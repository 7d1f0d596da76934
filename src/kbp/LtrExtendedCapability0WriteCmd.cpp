/*
 * Encodes a fixed setting for one logical table: a single search result and the same block mask
 * select in all four positions. The table decides the register's address and has no influence on
 * the values, so a change of its databases does not call for this write again.
 */
#include "kbp/LtrExtendedCapability0WriteCmd.h"

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

constexpr U8 oneSearchResult = 0;
constexpr U8 allBlockMasks = 7;

}  // namespace

void LtrExtendedCapability0WriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet,
                                                     ChipType chipType, U8 /*coreId*/) const {
  ElkFrame<KbpLtrExtendedCapability0> frame(*this, cmdlet, chipType, ltrAddressOffset());
  KbpLtrExtendedCapability0& reg = frame.reg();
  reg.numSearchResultsIs(oneSearchResult);
  // The four selects are separate fields, so each needs its own setter call.
  reg.blockMaskSelect0Is(allBlockMasks);
  reg.blockMaskSelect1Is(allBlockMasks);
  reg.blockMaskSelect2Is(allBlockMasks);
  reg.blockMaskSelect3Is(allBlockMasks);
  frame.close("LtrExtendedCapability0WriteCmd", {"LtrExtendedCapability0"});
}

Mox::Ptr<LtrExtendedCapability0WriteCmd> ltrExtendedCapability0WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo) {
  return Mox::make<LtrExtendedCapability0WriteCmd>(fapmaskIn, peloStatus, fapId, localStatus,
                                                   ltrInfo);
}

}  // namespace Hardware::Kbp
