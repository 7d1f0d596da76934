/*
 * Encodes one of the registers that tell a logical table which TCAM blocks to search. The
 * constructor checks the register number once, and the encoding then uses it twice: to pick the
 * banks that the value covers and to pick the register that receives it. The value is worked out
 * when the cmdlet is filled, not when the command is made.
 */
#include "kbp/LtrBlockSelectXWriteCmd.h"

#include <utility>

#include "kbp/ElkFrame.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

// Eight banks of eight bits fill the 64-bit value exactly.
constexpr unsigned banksPerRegister = 8;
constexpr unsigned bitsPerBank = 8;

// Every block of a bank that a database of the table holds.
U64 allBlocks(Kpu /*kpu*/) { return 0xFF; }

constexpr char const* regNumError =
    "LtrBlockSelectXWriteCmd::regNum < 0 or > LtrBlockSelectXWriteCmd::maxReg not allowed";

}  // namespace

LtrBlockSelectXWriteCmd::LtrBlockSelectXWriteCmd(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
    Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus, Mox::Ptr<LtrInfo const> ltrInfo,
    U8 regNum)
    : LtrWriteCmd(fapmaskIn, std::move(peloStatus), fapId, std::move(localStatus),
                  std::move(ltrInfo)),
      regNum_(checkedArgument(regNum, maxReg, regNumError)) {}

void LtrBlockSelectXWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                              U8 /*coreId*/) const {
  // Register 2 starts at bank 2 * 8 = 16 and covers banks 16 to 23; registers 0 to 3 together
  // cover banks 0 to 31.
  U64 const word =
      firstHolderWord(regNum_ * banksPerRegister, banksPerRegister, bitsPerBank, allBlocks);
  ElkFrame<KbpLtrBlockSelectX> frame(*this, cmdlet, chipType, ltrAddressOffset(), regNum_);
  frame.reg().blockSelectIs(word);
  frame.close("LtrBlockSelectXWriteCmd", {"LtrBlockSelect", regNum_}, " reg:", regNum_,
              " blockSelect:0x", Mox::hex(word));
}

Mox::Ptr<LtrBlockSelectXWriteCmd> ltrBlockSelectXWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, U8 regNum) {
  return Mox::make<LtrBlockSelectXWriteCmd>(fapmaskIn, peloStatus, fapId, localStatus, ltrInfo,
                                            regNum);
}

}  // namespace Hardware::Kbp
