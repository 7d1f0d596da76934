#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamPdProfileTable.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamPdProfileTable;

Named<D> const bitmap{
    1, &D::bitmapIs, &D::bitmap, &D::bitmapLen, &D::isBitmapValid, &D::bitmapOffset};

TEST(IhbTcamPdProfileTableTest, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips           entries arrays words entry 0     entry 47
      {{3, 4},           48,     1,     1,    0x19e0000,  0x19e002f},
      {{5, 7, 8, 9, 10}, 48,     1,     1,    0x1c200000, 0x1c20002f},
  });
  // clang-format on
}

TEST(IhbTcamPdProfileTableTest, Fields) {
  // clang-format off
  checkFields<D>({
      // chips           field   offset width bytes value check
      {{3, 4},           bitmap, 0,     14,   2,    "bitmap <= 0x3fff"},
      {{5, 7, 8, 9, 10}, bitmap, 0,     16,   2},
  });
  // clang-format on
}

TEST(IhbTcamPdProfileTableTest, AllFields) {
  checkAllFields<D>({{{3, 4}, 0x3fff}, {{5, 7, 8, 9, 10}, 0xffff}}, 4);
}

TEST(IhbTcamPdProfileTableTest, Refusals) { checkRefusals<D>({bitmap}, {0, 2, 6, 11, 259}); }

// The bank of bit 14 exists only on the second chip group.
TEST(IhbTcamPdProfileTableTest, Bank14) {
  Entry entry;
  D group1 = on<D>(4, entry.bytes.data(), 4);
  EXPECT_THAT([&] { group1.bitmapIs(0x4000); }, FailsAssertion("bitmap <= 0x3fff"));
  group1.setField64(1, 0x10000);
  EXPECT_EQ(entry.words(), Words{});
  D group2 = on<D>(5, entry.bytes.data(), 4);
  group2.bitmapIs(0x4000);
  EXPECT_EQ(entry.words(), (Words{0x4000}));
}

}  // namespace
