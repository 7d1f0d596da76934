/*
 * Checks the bank map value types: combining them with bit operators, counting their banks, and
 * printing and parsing them as plain numbers.
 */
#include <string>

#include <gmock/gmock.h>

#include "support/Capture.h"
#include "types/BankMap.h"
#include "types/PeloTcamUtils.h"

namespace {

using Hardware::Kbp::UdaBankMap;
using Hardware::Pelo::AradTcam::AradBankMap;
using Hardware::Pelo::AradTcam::BankMap;
using Hardware::Pelo::AradTcam::countBanks;

TEST(BankMapTest, CombinesWithoutBounds) {
  // Combining changes the left operand in place and returns it, so one expression shows both.
  BankMap onChip(0xFFFF);
  EXPECT_EQ((onChip &= BankMap(0xF0)).value(), 0xF0U);
  BankMap lsn;
  EXPECT_EQ((lsn |= BankMap(0x7F)).value(), 0x7FU);
  EXPECT_EQ(BankMap(0xFFFFFFFF).value(), 0xFFFFFFFFU);
  EXPECT_EQ(BankMap(), BankMap(0));
}

TEST(BankMapTest, AUdaBankMapHoldsTheThirtyTwoUdaBanksOfAnLsnBank) {
  EXPECT_EQ(UdaBankMap().value(), 0U);
  EXPECT_EQ(UdaBankMap::maxBanks, 32);
  UdaBankMap inUse(0x3);
  // Bits 0 and 1 joined with bit 31 give 0x80000003; the mask 0xFFFFFFFE then clears bit 0 alone.
  inUse |= UdaBankMap(0x80000000);
  EXPECT_EQ(inUse.value(), 0x80000003U);
  inUse &= UdaBankMap(0xFFFFFFFE);
  EXPECT_EQ(inUse.value(), 0x80000002U);
}

TEST(BankMapTest, CountBanksCountsTheSetBits) {
  EXPECT_EQ(countBanks(AradBankMap()), 0U);
  EXPECT_EQ(countBanks(AradBankMap(0xFFFF)), 16U);
  EXPECT_EQ(countBanks(BankMap(0xFFFF)), 16U);
  EXPECT_EQ(countBanks(BankMap(0xFFFFFFFF)), 32U);
  // Seven hexadecimal digits of four set bits each make 28.
  EXPECT_EQ(countBanks(BankMap(0x0FFFFFFF)), 28U);
}

TEST(BankMapTest, PrintsAndParsesAsABareNumber) {
  EXPECT_EQ(Mox::valueToStrep(BankMap(0xF0)), "240");
  EXPECT_EQ(Mox::valueToStrep(UdaBankMap(0xFFFFFFFF)), "4294967295");
  EXPECT_EQ(Mox::strepToValue<BankMap>("4294967295"), BankMap(0xFFFFFFFF));
  EXPECT_EQ(Mox::strepToValue<UdaBankMap>("0x80000000"), UdaBankMap(0x80000000));
  // 4294967296 is 2 to the 32nd, one more than the map can hold, and is refused rather than
  // wrapped to 0.
  EXPECT_THAT([] { Mox::strepToValue<BankMap>("4294967296"); },
              RefusesWith("attribute value: number out of range"));
  EXPECT_THAT([] { Mox::strepToValue<UdaBankMap>("7 8"); },
              RefusesWith("junk at column 1 deserializing 7 8"));

  // Parsing from an iterator stops at the first character that is no part of the number and leaves
  // the iterator there, so a caller can read on from the comma.
  std::string const text = "12, 13";
  auto it = text.cbegin();
  EXPECT_EQ(BankMap(it, text.cend()), BankMap(12));
  EXPECT_EQ(std::string(it, text.cend()), ", 13");
}

}  // namespace
