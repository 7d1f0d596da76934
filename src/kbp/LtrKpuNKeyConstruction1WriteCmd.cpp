#include "kbp/LtrKpuNKeyConstruction1WriteCmd.h"

#include <utility>

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

constexpr char const* kpuError =
    "LtrKpuNKeyConstruction1WriteCmd::kpu < 0 or > LtrKpuNKeyConstruction1WriteCmd::maxKpu not "
    "allowed";

}  // namespace

LtrKpuNKeyConstruction1WriteCmd::LtrKpuNKeyConstruction1WriteCmd(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
    Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus, Mox::Ptr<LtrInfo const> ltrInfo,
    Kpu kpu)
    : LtrWriteCmd(fapmaskIn, std::move(peloStatus), fapId, std::move(localStatus),
                  std::move(ltrInfo)),
      kpu_(checkedKpu(kpu, kpuError)) {}

void LtrKpuNKeyConstruction1WriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet,
                                                      ChipType chipType, U8 /*coreId*/) const {
  ElkFrame<KbpLtrKpuNKeyConstruction1> frame(*this, cmdlet, chipType, kpuAddressOffset(kpu_));
  frame.close("LtrKpuNKeyConstruction1WriteCmd", {"LtrKpu", kpu_.value(), "KeyConstruction1"},
              " kpu:", kpu_);
}

Mox::Ptr<LtrKpuNKeyConstruction1WriteCmd> ltrKpuNKeyConstruction1WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, Kpu kpu) {
  return Mox::make<LtrKpuNKeyConstruction1WriteCmd>(fapmaskIn, peloStatus, fapId, localStatus,
                                                    ltrInfo, kpu);
}

}  // namespace Hardware::Kbp
