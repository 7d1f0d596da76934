/*
 * Checks where the fields of a two-word table entry lie on each supported chip type, against
 * literal offsets, widths and masks. The constants tie a field's number to its accessors, so that
 * the shared checks can drive the fields alike. The last test fills one buffer field by field and
 * compares whole words, which shows a setter that disturbs its neighbours.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamAccessProfileTable.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamAccessProfileTable;

Named<D> const actionBitmap{0,
                            &D::actionBitmapIs,
                            &D::actionBitmap,
                            &D::actionBitmapLen,
                            &D::isActionBitmapValid,
                            &D::actionBitmapOffset};
Named<D> const keySize{
    4, &D::keySizeIs, &D::keySize, &D::keySizeLen, &D::isKeySizeValid, &D::keySizeOffset};
Named<D> const isDirect{
    3, &D::isDirectIs, &D::isDirect, &D::isDirectLen, &D::isIsDirectValid, &D::isDirectOffset};
// `and` and `or` are operator tokens in C++, hence the underscores. The leading number is no bit
// position: _or is number 39, yet starts at bit 35 on chip types 3 and 4.
Named<D> const and_{38, &D::_andIs, &D::_and, &D::_andLen, &D::is_andValid, &D::_andOffset};
Named<D> const or_{39, &D::_orIs, &D::_or, &D::_orLen, &D::is_orValid, &D::_orOffset};
Named<D> const phase{5, &D::phaseIs, &D::phase, &D::phaseLen, &D::isPhaseValid, &D::phaseOffset};

TEST(IhbTcamAccessProfileTableTest, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips           entries arrays words entry 0     entry 47
      {{3, 4},           48,     1,     2,    0x19d0000,  0x19d002f},
      {{5, 7, 8, 9, 10}, 48,     1,     2,    0x1c100000, 0x1c10002f},
  });
  // clang-format on
}

// The bytes column is offset plus width, rounded up to whole bytes: _or at 39 ends after 43 bits
// and needs 6. A row that stops after the field marks chips without it.
TEST(IhbTcamAccessProfileTableTest, Fields) {
  // clang-format off
  checkFields<D>({
      // chips           field         offset width bytes value check
      {{3, 4},           actionBitmap, 0,     28,   4,    "actionBitmap <= 0xfffffff"},
      {{5, 7, 8, 9, 10}, actionBitmap, 0,     32,   4},
      {{3, 4},           keySize,      28,    2,    4,    "keySize <= 0x3"},
      {{5, 7, 8, 9, 10}, keySize,      32,    2,    5,    "keySize <= 0x3"},
      {{3, 4},           isDirect,     30,    1,    4,    "isDirect <= 0x1"},
      {{5, 7, 8, 9, 10}, isDirect,     34,    1,    5,    "isDirect <= 0x1"},
      {{3, 4},           and_,         31,    4,    5,    "_and <= 0xf"},
      {{5, 7, 8, 9, 10}, and_,         35,    4,    5,    "_and <= 0xf"},
      {{3, 4},           or_,          35,    4,    5,    "_or <= 0xf"},
      {{5, 7, 8, 9, 10}, or_,          39,    4,    6,    "_or <= 0xf"},
      {{8, 9},           phase,        43,    1,    6,    "phase <= 0x1"},
      {{3, 4, 5, 7, 10}, phase},
  });
  // clang-format on
}

TEST(IhbTcamAccessProfileTableTest, AllFields) {
  // The fields leave no gaps: 28 + 2 + 1 + 4 + 4 gives 39 bits, the wider bitmap makes 43, and
  // phase makes 44.
  checkAllFields<D>(
      {
          {{3, 4}, 0x0000007fffffffff},
          {{5, 7, 10}, 0x000007ffffffffff},
          {{8, 9}, 0x00000fffffffffff},
      },
      8);
}

TEST(IhbTcamAccessProfileTableTest, Refusals) {
  checkRefusals<D>({actionBitmap, keySize, isDirect, and_, or_, phase}, {0, 2, 6, 11, 259});
}

// An entry as the profile write fills it, field after field over a cleared buffer.
TEST(IhbTcamAccessProfileTableTest, EntryOfAProfileWrite) {
  struct Case {
    U32 chipType;
    Words profile;
    Words direct;
  };
  for (Case const& c : std::vector<Case>{
           {3, {0xb000000f, 0x00000052}, {0xf000000f, 0x00000052}},
           {5, {0x0000000f, 0x0000052b}, {0x0000000f, 0x0000052f}},
       }) {
    Entry entry;
    D view = on<D>(c.chipType, entry.bytes.data(), 8);
    view.actionBitmapIs(0xf);
    view.keySizeIs(3);
    view._andIs(0x5);
    view._orIs(0xa);
    EXPECT_EQ(entry.words(), c.profile);
    EXPECT_EQ(view.actionBitmap(), 0xf);
    EXPECT_EQ(view.keySize(), 3);
    EXPECT_EQ(view._and(), 0x5);
    EXPECT_EQ(view._or(), 0xa);
    // This sets bit 30 on chip type 3 (0xb0000000 becomes 0xf0000000) and bit 34 on chip type 5
    // (0x52b becomes 0x52f).
    view.isDirectIs(1);
    EXPECT_EQ(entry.words(), c.direct);
  }
}

}  // namespace
