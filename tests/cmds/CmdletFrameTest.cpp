/*
 * Pins two guards of the frame that register commands share: the check text that addressCheck()
 * derives from a register's layout, and the assertion that a value fits the length a command
 * announced. The first compares strings only; the second runs a deliberately short command
 * straight into a local buffer, with no ring involved.
 */
#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "cmds/CmdletFrame.h"
#include "cmds/CmdsFixture.h"
#include "regs/IhbTcamAccessProfileTable.h"
#include "regs/IhbTcamBankBlockOwner.h"
#include "regs/IhbTcamManager0.h"
#include "regs/IhbTcamManager1.h"
#include "regs/IhbTcamPdProfileTable.h"
#include "regs/IhbTcamQueryFailure.h"
#include "regs/IhbTcamResetBlock.h"
#include "regs/PpdbATcamParityMachineConfiguration.h"

namespace CmdsTest {
namespace {

// What a command quotes when its register's descriptor gives no address.
TEST(CmdletFrameTest, TheAddressCheckQuotesTheEncoder) {
  // The two tables are addressed by entry, so their text ends in index.value(); the single
  // registers end in a literal 0. Each string must match to the character, spaces included.
  std::vector<std::pair<Hardware::Regs::Layout const*, std::string>> const checks = {
      {&Hardware::IhbTcamAccessProfileTable::layout,
       "ihbTcamAccessProfileTable.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, index.value() )"},
      {&Hardware::IhbTcamPdProfileTable::layout,
       "ihbTcamPdProfileTable.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, index.value() )"},
      {&Hardware::IhbTcamBankBlockOwner::layout,
       "ihbTcamBankBlockOwner.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"},
      {&Hardware::PpdbATcamParityMachineConfiguration::layout,
       "ppdbATcamParityMachineConfiguration.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"},
      {&Hardware::IhbTcamResetBlock::layout,
       "ihbTcamResetBlock.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"},
      {&Hardware::IhbTcamManager0::layout,
       "ihbTcamManager0.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"},
      {&Hardware::IhbTcamManager1::layout,
       "ihbTcamManager1.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"},
      {&Hardware::IhbTcamQueryFailure::layout,
       "ihbTcamQueryFailure.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"},
  };
  for (auto const& [layout, check] : checks) EXPECT_EQ(addressCheck(*layout), check);
}

// A command whose length leaves no room for its register's value.
class ShortWrite : public PeloSchanCmdlet {
 public:
  using PeloSchanCmdlet::PeloSchanCmdlet;

  // One word too few: the cmdlet has two words ahead of the value, and the value itself needs two,
  // so three words hold only half of it.
  U32 dwc_write() const override { return 3; }
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 /*coreId*/) const override {
    WriteFrame<Hardware::IhbTcamManager1> frame(*this, cmdlet, chipType,
                                                Cmdpipe::SchanOpcode::registerWrite);
    frame.view().tcamManagerBankIs(1);
  }
};

TEST(CmdletFrameTest, TheDataMustFitTheLengthThatTheRingMadeRoomFor) {
  ShortWrite const cmd(faps({0}), nullptr);
  std::array<U32, 4> cmdlet{};
  // The buffer has one word more than dwc_write() announces, and the marker fill makes a stray
  // write there visible even if it stored 0.
  cmdlet.fill(unwritten);
  EXPECT_THAT([&] { cmd.fillSchanCmdlet(cmdlet.data(), ChipType::model3, 0); },
              FailsAssertion("dataWord + dataBytes_ / wordBytes <= cmdletWords"));
  // Index 3 is the first word past the announced three; the marker still there shows that the
  // assertion came before any write beyond the length.
  EXPECT_EQ(cmdlet[3], unwritten);
}

}  // namespace
}  // namespace CmdsTest
