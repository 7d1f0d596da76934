#include "kbp/BlockNConfigurationWriteCmd.h"

#include <utility>

#include "kbp/ElkFrame.h"
#include "kbp/KeyLayout.h"
#include "mox/Exception.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

// The base address counts the UDA memory in units of this.
constexpr unsigned baseAddressShift = 9;

constexpr char const* tcamBankError =
    "BlockNConfigurationWriteCmd::tcamBank < 0 or > BlockNConfigurationWriteCmd::maxTcamBank not "
    "allowed";
constexpr char const* bankBlockError =
    "BlockNConfigurationWriteCmd::bankBlock < 0 or > BlockNConfigurationWriteCmd::maxBankBlock "
    "not allowed";

}  // namespace

BlockNConfigurationWriteCmd::BlockNConfigurationWriteCmd(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> peloStatus,
    Pelo::AradTcam::Database db, Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
    Mox::Ptr<TcamStatus const> tcamStatus, TcamBank tcamBank, U8 bankBlock, bool enable)
    : ElkWriteCmd(fapmaskIn, std::move(peloStatus)),
      db_(db),
      localStatus_(std::move(localStatus)),
      tcamStatus_(std::move(tcamStatus)),
      tcamBank_(checkedArgument(tcamBank.value(), maxTcamBank, tcamBankError)),
      bankBlock_(checkedArgument(bankBlock, maxBankBlock, bankBlockError)),
      enable_(enable) {}

void BlockNConfigurationWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet,
                                                  ChipType chipType, U8 /*coreId*/) const {
  MOX_ASSERT(localStatus_ && tcamStatus_);
  KeyLayout const& key = layoutAtEncoding();
  ElkFrame<KbpBlockNConfiguration> frame(*this, cmdlet, chipType, block() * blockOffset);
  KbpBlockNConfiguration& reg = frame.reg();
  reg.blockEnableIs(enable_ ? 1 : 0);
  reg.shiftDirectionIs(0);
  reg.shiftCountIs(0);
  UdaBank const uda = tcamStatus_->udaInfo(tcamBank_).uda();
  U32 const base = (U32{uda.value()} << udaBankShift) + (U32{bankBlock_} << key.blockShift);
  reg.blockWidthIs(key.blockWidth);
  reg.baseAddressIs(static_cast<U16>(base >> baseAddressShift));
  frame.close("BlockNConfigurationWriteCmd", {"Block", block(), "Configuration"},
              " block:", block(), " uda:", uda, " baseAddr:0x", Mox::hex(base));
}

// The UDA record's width, where the bank has a record that has one: records are kept per bank
// number, for every FAP that holds it, and the slice of the first FAP may describe the database
// with another key size.
KeyLayout const& BlockNConfigurationWriteCmd::layoutAtEncoding() const {
  U8 const* const width = tcamStatus_->udaWidth().find(tcamBank_);
  KeyLayout const* const layout = width ? keyLayoutOfUdaBanks(*width) : nullptr;
  return layout ? *layout : keyLayoutAtEncoding(*localStatus_, firstFap(), db_);
}

Mox::Ptr<BlockNConfigurationWriteCmd> blockNConfigurationWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::AradTcam::Database db, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<TcamStatus const> const& tcamStatus, TcamBank tcamBank, U8 bankBlock, bool enable) {
  return Mox::make<BlockNConfigurationWriteCmd>(fapmaskIn, peloStatus, db, localStatus, tcamStatus,
                                                tcamBank, bankBlock, enable);
}

}  // namespace Hardware::Kbp
