/*
 * Checks the register's size, address, single field and refusals by handing expected tables to the
 * shared helpers, which reach the field through the member pointers gathered in `banks`. Chip
 * types 3 and 4 have 14 bitmap bits with a limit check; types 5 and 7 to 10 have 16.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamResetBlock.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamResetBlock;

Named<D> const banks{37,
                     &D::tcamResetBlockBitmapIs,
                     &D::tcamResetBlockBitmap,
                     &D::tcamResetBlockBitmapLen,
                     &D::isTcamResetBlockBitmapValid,
                     &D::tcamResetBlockBitmapOffset};

TEST(IhbTcamResetBlockTest, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips           entries arrays words first  last
      {{3, 4},           0,      1,     1,    0x303,  0x303},
      {{5, 7, 8, 9, 10}, 0,      1,     1,    0x523,  0x523},
  });
  // clang-format on
}

TEST(IhbTcamResetBlockTest, Fields) {
  // clang-format off
  checkFields<D>({
      // chips           field  offset width bytes value check
      {{3, 4},           banks, 0,     14,   2,    "tcamResetBlockBitmap <= 0x3fff"},
      {{5, 7, 8, 9, 10}, banks, 0,     16,   2},
  });
  // clang-format on
}

TEST(IhbTcamResetBlockTest, AllFields) {
  checkAllFields<D>({{{3, 4}, 0x3fff}, {{5, 7, 8, 9, 10}, 0xffff}}, 4);
}

// 259 is 256 + 3, so a chip type cut to eight bits would pass for type 3.
TEST(IhbTcamResetBlockTest, Refusals) { checkRefusals<D>({banks}, {0, 2, 6, 11, 259}); }

}  // namespace
