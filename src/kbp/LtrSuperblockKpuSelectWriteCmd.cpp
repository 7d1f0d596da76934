#include "kbp/LtrSuperblockKpuSelectWriteCmd.h"

#include "kbp/ElkFrame.h"
#include "mox/Exception.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

constexpr unsigned bitsPerBank = 2;

}  // namespace

void LtrSuperblockKpuSelectWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet,
                                                     ChipType chipType, U8 /*coreId*/) const {
  U64 word = 0;
  for (KpuBanks const& holder : kpuBanks()) {
    MOX_ASSERT(holder.kpu.value() < Kpu::numUnits);
    for (unsigned const bank : holder.banks) word |= U64{holder.kpu.value()} << bank * bitsPerBank;
  }
  ElkFrame<KbpLtrSuperblockKpuSelect> frame(*this, cmdlet, chipType, ltrAddressOffset());
  frame.reg().superblockKeySelectIs(word);
  frame.close("LtrSuperblockKpuSelectWriteCmd", {"LtrSuperblockKpuSelect"}, " sbKeySelect:0x",
              Mox::hex(word));
}

Mox::Ptr<LtrSuperblockKpuSelectWriteCmd> ltrSuperblockKpuSelectWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo) {
  return Mox::make<LtrSuperblockKpuSelectWriteCmd>(fapmaskIn, peloStatus, fapId, localStatus,
                                                   ltrInfo);
}

}  // namespace Hardware::Kbp
