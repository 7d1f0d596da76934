/*
 * Checks a two-word register that chip types 5 and 7 to 10 have at one address: a 32-bit interval
 * fills word 0 and a 16-bit bank bitmap the low half of word 1. The layout goes through the shared
 * table helpers, which are told that the variant is ignored. The last two tests call the
 * descriptor directly.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/PpdbATcamParityMachineConfiguration.h"

namespace {

using namespace RegsTest;
using D = Hardware::PpdbATcamParityMachineConfiguration;

Named<D> const interval{15,
                        &D::tcamParitySweepIntervalIs,
                        &D::tcamParitySweepInterval,
                        &D::tcamParitySweepIntervalLen,
                        &D::isTcamParitySweepIntervalValid,
                        &D::tcamParitySweepIntervalOffset};
Named<D> const banks{14,
                     &D::tcamParityBankBitmapIs,
                     &D::tcamParityBankBitmap,
                     &D::tcamParityBankBitmapLen,
                     &D::isTcamParityBankBitmapValid,
                     &D::tcamParityBankBitmapOffset};

Chips const group2 = {5, 7, 8, 9, 10};
bool const ignoresVariant = true;

TEST(PpdbATcamParityMachineConfigurationTest, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips entries arrays words first  last
      {group2, 0,      1,     2,    0x52a,  0x52a},
  });
  // clang-format on
}

TEST(PpdbATcamParityMachineConfigurationTest, Fields) {
  // clang-format off
  checkFields<D>(
      {
          // chips field     offset width bytes
          {group2, interval, 0,     32,   4},
          {group2, banks,    32,    16,   6},
      },
      ignoresVariant);
  // clang-format on
}

TEST(PpdbATcamParityMachineConfigurationTest, AllFields) {
  // 32 + 16 bits give 48, hence twelve hex digits of ones.
  checkAllFields<D>({{group2, 0x0000ffffffffffff}}, 8, ignoresVariant);
}

TEST(PpdbATcamParityMachineConfigurationTest, Refusals) {
  checkRefusals<D>({interval, banks}, {0, 2, 3, 4, 6, 11, 259}, ignoresVariant);
}

// No operation looks at the variant.
TEST(PpdbATcamParityMachineConfigurationTest, AnyVariant) {
  EXPECT_EQ(D::width(7, 3), 2);
  EXPECT_EQ(D::regWidth(9, 255), 2);
  EXPECT_EQ(D::arrayElements(5, 1), 1);
  U32 address = 0;
  // `src` starts at 1 and is expected to be 0, so the call has to write it and cannot just leave
  // it alone.
  U8 src = 1;
  U8 dst = 0;
  EXPECT_TRUE(D::getSchanAddress(10, 3, address, src, dst, 0, 0, 0));
  EXPECT_EQ(address, 0x52a);
  EXPECT_EQ(dst, 70);
  EXPECT_EQ(src, 0);
}

// The command's write, and values cut to the field types by number.
TEST(PpdbATcamParityMachineConfigurationTest, Configuration) {
  Entry entry;
  D view = on<D>(7, entry.bytes.data(), 8, 3);
  view.tcamParitySweepIntervalIs(255);
  view.tcamParityBankBitmapIs(0xfff0);
  EXPECT_EQ(entry.words(), (Words{0xff, 0xfff0}));
  // Field 14 is the bitmap: 0x3'0001 cut to 16 bits is 1, in word 1. Field 15 is the interval:
  // 0x1'0000'0002 cut to 32 bits is 2, in word 0.
  view.setField64(14, 0x3'0001);
  view.setField64(15, 0x1'0000'0002);
  EXPECT_EQ(entry.words(), (Words{0x2, 0x1}));
}

}  // namespace
