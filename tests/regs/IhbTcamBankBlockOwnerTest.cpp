/*
 * Checks a one-word register with a single field at bit 0, which is 28 bits wide on chip types 3
 * and 4 and 32 on the others.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamBankBlockOwner.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamBankBlockOwner;

Named<D> const owner{6,
                     &D::tcamBankBlockOwnerIs,
                     &D::tcamBankBlockOwner,
                     &D::tcamBankBlockOwnerLen,
                     &D::isTcamBankBlockOwnerValid,
                     &D::tcamBankBlockOwnerOffset};

// The 0 under entries marks a register: it has one address, so first and last are equal.
TEST(IhbTcamBankBlockOwnerTest, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips           entries arrays words first  last
      {{3, 4},           0,      1,     1,    0x304,  0x304},
      {{5, 7, 8, 9, 10}, 0,      1,     1,    0x524,  0x524},
  });
  // clang-format on
}

// Only the 28-bit form names a range check; the 32-bit form fills the word and leaves no bits to
// refuse.
TEST(IhbTcamBankBlockOwnerTest, Fields) {
  // clang-format off
  checkFields<D>({
      // chips           field  offset width bytes value check
      {{3, 4},           owner, 0,     28,   4,    "tcamBankBlockOwner <= 0xfffffff"},
      {{5, 7, 8, 9, 10}, owner, 0,     32,   4},
  });
  // clang-format on
}

TEST(IhbTcamBankBlockOwnerTest, AllFields) {
  checkAllFields<D>({{{3, 4}, 0xfffffff}, {{5, 7, 8, 9, 10}, 0xffffffff}}, 4);
}

TEST(IhbTcamBankBlockOwnerTest, Refusals) { checkRefusals<D>({owner}, {0, 2, 6, 11, 259}); }

}  // namespace
