/*
 * Checks a two-word register whose six fields keep their order on all supported chip types, while
 * the first three are 10 or 11 bits wide depending on the chip. One extra bit in each of them
 * shifts whatever follows, so the expected offsets are listed per chip set. The last test writes
 * the bank alone, by setter and by number, and follows the value into the words of the buffer.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamManager1.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamManager1;

Named<D> const src{12,
                   &D::tcamManagerSrcIs,
                   &D::tcamManagerSrc,
                   &D::tcamManagerSrcLen,
                   &D::isTcamManagerSrcValid,
                   &D::tcamManagerSrcOffset};
Named<D> const dst{8,
                   &D::tcamManagerDstIs,
                   &D::tcamManagerDst,
                   &D::tcamManagerDstLen,
                   &D::isTcamManagerDstValid,
                   &D::tcamManagerDstOffset};
// With 11-bit fields this covers bits 22 to 32, so its top bit falls into the second word and a
// write needs 5 bytes. With 10-bit fields it ends at bit 29.
Named<D> const range{11,
                     &D::tcamManagerRangeIs,
                     &D::tcamManagerRange,
                     &D::tcamManagerRangeLen,
                     &D::isTcamManagerRangeValid,
                     &D::tcamManagerRangeOffset};
// Field numbers do not follow the bits: the bank has the lowest number of the six, but starts at
// bit 30 or 33.
Named<D> const bank{7,
                    &D::tcamManagerBankIs,
                    &D::tcamManagerBank,
                    &D::tcamManagerBankLen,
                    &D::isTcamManagerBankValid,
                    &D::tcamManagerBankOffset};
Named<D> const moveCouple{10,
                          &D::tcamManagerMoveCoupleIs,
                          &D::tcamManagerMoveCouple,
                          &D::tcamManagerMoveCoupleLen,
                          &D::isTcamManagerMoveCoupleValid,
                          &D::tcamManagerMoveCoupleOffset};
Named<D> const invalidate{9,
                          &D::tcamManagerInvalidateIs,
                          &D::tcamManagerInvalidate,
                          &D::tcamManagerInvalidateLen,
                          &D::isTcamManagerInvalidateValid,
                          &D::tcamManagerInvalidateOffset};

TEST(IhbTcamManager1Test, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips           entries arrays words first  last
      {{3, 4},           0,      1,     2,    0x301,  0x301},
      {{5, 7, 8, 9, 10}, 0,      1,     2,    0x521,  0x521},
  });
  // clang-format on
}

// Chip types 8 and 9 lay the fields out as 3 and 4 do, but refuse other variants as the rest of
// their group does.
TEST(IhbTcamManager1Test, Fields) {
  // clang-format off
  checkFields<D>({
      // chips       field       offset width bytes value check
      {{3, 4, 8, 9}, src,        0,     10,   2,    "tcamManagerSrc <= 0x3ff"},
      {{5, 7, 10},   src,        0,     11,   2,    "tcamManagerSrc <= 0x7ff"},
      {{3, 4, 8, 9}, dst,        10,    10,   3,    "tcamManagerDst <= 0x3ff"},
      {{5, 7, 10},   dst,        11,    11,   3,    "tcamManagerDst <= 0x7ff"},
      {{3, 4, 8, 9}, range,      20,    10,   4,    "tcamManagerRange <= 0x3ff"},
      {{5, 7, 10},   range,      22,    11,   5,    "tcamManagerRange <= 0x7ff"},
      {{3, 4, 8, 9}, bank,       30,    4,    5,    "tcamManagerBank <= 0xf"},
      {{5, 7, 10},   bank,       33,    4,    5,    "tcamManagerBank <= 0xf"},
      {{3, 4, 8, 9}, moveCouple, 34,    1,    5,    "tcamManagerMoveCouple <= 0x1"},
      {{5, 7, 10},   moveCouple, 37,    1,    5,    "tcamManagerMoveCouple <= 0x1"},
      {{3, 4, 8, 9}, invalidate, 35,    1,    5,    "tcamManagerInvalidate <= 0x1"},
      {{5, 7, 10},   invalidate, 38,    1,    5,    "tcamManagerInvalidate <= 0x1"},
  });
  // clang-format on
}

// Three fields of 10 bits, the 4-bit bank and two single bits make 36; with 11-bit fields the sum
// is 39.
TEST(IhbTcamManager1Test, AllFields) {
  checkAllFields<D>({{{3, 4, 8, 9}, 0x0000000fffffffff}, {{5, 7, 10}, 0x0000007fffffffff}}, 8);
}

TEST(IhbTcamManager1Test, Refusals) {
  checkRefusals<D>({src, dst, range, bank, moveCouple, invalidate}, {0, 2, 6, 11, 259});
}

// What the parity scan writes: the bank to scan next, the other fields 0.
TEST(IhbTcamManager1Test, BankSelection) {
  struct Case {
    U32 chipType;
    Words words;
  };
  // On chip type 3 the bank spans both words: 15 from bit 30 leaves 0xc0000000 in the first and
  // 0x3 in the second. On chip type 5 it starts at bit 33, so 15 << 1 = 0x1e lies in the second
  // word alone.
  for (Case const& c : std::vector<Case>{{3, {0xc0000000, 0x3}}, {5, {0, 0x1e}}}) {
    Entry entry;
    D view = on<D>(c.chipType, entry.bytes.data(), 8);
    view.tcamManagerBankIs(15);
    EXPECT_EQ(entry.words(), c.words);
    // 16 fits a byte but not the four bits of the bank, so the setter's range check still applies
    // to a write by number.
    EXPECT_THAT([&] { view.setField64(7, 16); }, FailsAssertion("tcamManagerBank <= 0xf"));
    // The value is cut to its low byte before the range check: 0x100 passes as 0 and clears the
    // bank set above.
    view.setField64(7, 0x100);
    EXPECT_EQ(entry.words(), Words{});
  }
}

}  // namespace
