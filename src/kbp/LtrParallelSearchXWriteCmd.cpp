#include "kbp/LtrParallelSearchXWriteCmd.h"

#include <utility>

#include "kbp/ElkFrame.h"
#include "mox/Exception.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

constexpr unsigned banksPerRegister = 4;
constexpr unsigned bitsPerBank = 16;

// A bank's sixteen bits hold its KPU's two-bit number eight times over.
U64 kpuRepeated(Kpu kpu) {
  MOX_ASSERT_AS(kpu.value() < Kpu::numUnits, "0 && \"Unexpected Kpu\"");
  return kpu.value() * U64{0x5555};
}

constexpr char const* regNumError =
    "LtrParallelSearchXWriteCmd::regNum < 0 or > LtrParallelSearchXWriteCmd::maxReg not allowed";

}  // namespace

LtrParallelSearchXWriteCmd::LtrParallelSearchXWriteCmd(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
    Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus, Mox::Ptr<LtrInfo const> ltrInfo,
    U8 regNum)
    : LtrWriteCmd(fapmaskIn, std::move(peloStatus), fapId, std::move(localStatus),
                  std::move(ltrInfo)),
      regNum_(checkedArgument(regNum, maxReg, regNumError)) {}

void LtrParallelSearchXWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                                 U8 /*coreId*/) const {
  U64 const word =
      firstHolderWord(regNum_ * banksPerRegister, banksPerRegister, bitsPerBank, kpuRepeated);
  ElkFrame<KbpLtrParallelSearchX> frame(*this, cmdlet, chipType, ltrAddressOffset(), regNum_);
  frame.reg().parallelSearchSelectIs(word);
  frame.close("LtrParallelSearchXWriteCmd", {"LtrParallelSelect", regNum_}, " reg:", regNum_,
              " parallelSearchSelect:0x", Mox::hex(word));
}

Mox::Ptr<LtrParallelSearchXWriteCmd> ltrParallelSearchXWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, U8 regNum) {
  return Mox::make<LtrParallelSearchXWriteCmd>(fapmaskIn, peloStatus, fapId, localStatus, ltrInfo,
                                               regNum);
}

}  // namespace Hardware::Kbp
