/*
 * Checks nine hit tables that share one 8-bit field but differ in address, size and supported
 * chips. One set of templates serves them all: hitOf binds the accessors of a class, and checkHit
 * runs the field checks with them. The sizes and addresses are given per table. The last tests use
 * a table through its base class and write the field by number into a filled buffer.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamActionHitIndication.h"

namespace {

using namespace RegsTest;

// Pointers to members belong to one class, so each table needs its own Named built from its own
// accessors. The field number 2 is the same for all of them.
template <class D>
Named<D> hitOf() {
  return {2, &D::hitIs, &D::hit, &D::hitLen, &D::isHitValid, &D::hitOffset};
}

// The one field of all nine tables.
template <class D>
void checkHit(Chips const& chips, Chips const& unsupported) {
  // The field lies at bit 0 and is 8 bits wide; one byte holds it.
  checkFields<D>({{chips, hitOf<D>(), 0, 8, 1}});
  // The mask 0xff has only the field's bits; the 4 is one whole word, although the field itself
  // needs a single byte.
  checkAllFields<D>({{chips, 0xff}}, 4);
  checkRefusals<D>({hitOf<D>()}, unsupported);
}

Chips const allChips = {3, 4, 5, 7, 8, 9, 10};
Chips const group2 = {5, 7, 8, 9, 10};

TEST(IhbTcamActionHitIndicationTest, ArrayedTable) {
  using D = Hardware::IhbTcamActionHitIndication;
  // clang-format off
  checkSizes<D>({
      // chips     entries arrays words entry 0     last entry of array 23
      {{3, 4},     128,    24,    1,    0x1ad0000,  0x1ad0bff},
      {{8, 9},     128,    24,    1,    0x1d300000, 0x1d300bff},
      {{5, 7, 10}, 256,    24,    1,    0x1d300000, 0x1d3017ff},
  });
  // clang-format on
  checkHit<D>(allChips, {0, 2, 6, 11, 259});
}

// Arrays lie back to back.
TEST(IhbTcamActionHitIndicationTest, ArrayedAddresses) {
  using D = Hardware::IhbTcamActionHitIndication;
  struct Case {
    U32 chipType;
    U32 entry;
    U16 array;
    U32 address;
    U8 block;
  };
  // The address is base + array * entries + entry, and the factor depends on the chip type. Entry
  // 5 of array 2 is 2 * 128 + 5 = 0x105 past the base on chip type 3, but 2 * 256 + 5 = 0x205 on
  // chip type 7. Chip type 10 shares its base address with 5, 7 and 9 and differs from them in the
  // block.
  for (Case const& c : std::vector<Case>{
           {3, 5, 2, 0x1ad0105, 53},
           {7, 5, 2, 0x1d300205, 63},
           {9, 127, 23, 0x1d300bff, 63},
           {10, 255, 23, 0x1d3017ff, 70},
           {5, 128, 0, 0x1d300080, 63},
       }) {
    U32 address = 0;
    U8 src = 0;
    U8 dst = 0;
    EXPECT_TRUE(D::getSchanAddress(c.chipType, 0, address, src, dst, 0, c.entry, c.array));
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(dst, c.block);
  }
}

// On the second chip group the eight tables follow each other 16 addresses apart, so the last
// entry of one borders the first of the next: 0x1eb0018f, then 0x1eb00190. On chip types 3 and 4
// they are 0x10000 apart.
TEST(IhbTcamActionHitIndicationTest, NumberedTables) {
  // clang-format off
  // chips              entries arrays words entry 0 entry 15
  checkSizes<Hardware::IhbTcamActionHitIndication24>({
      {{3, 4},            16, 1, 1, 0x1c50000,  0x1c5000f},
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb00180, 0x1eb0018f}});
  checkSizes<Hardware::IhbTcamActionHitIndication25>({
      {{3, 4},            16, 1, 1, 0x1c60000,  0x1c6000f},
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb00190, 0x1eb0019f}});
  checkSizes<Hardware::IhbTcamActionHitIndication26>({
      {{3, 4},            16, 1, 1, 0x1c70000,  0x1c7000f},
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb001a0, 0x1eb001af}});
  checkSizes<Hardware::IhbTcamActionHitIndication27>({
      {{3, 4},            16, 1, 1, 0x1c80000,  0x1c8000f},
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb001b0, 0x1eb001bf}});
  checkSizes<Hardware::IhbTcamActionHitIndication28>({
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb001c0, 0x1eb001cf}});
  checkSizes<Hardware::IhbTcamActionHitIndication29>({
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb001d0, 0x1eb001df}});
  checkSizes<Hardware::IhbTcamActionHitIndication30>({
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb001e0, 0x1eb001ef}});
  checkSizes<Hardware::IhbTcamActionHitIndication31>({
      {{5, 7, 8, 9, 10},  16, 1, 1, 0x1eb001f0, 0x1eb001ff}});
  // clang-format on
  checkHit<Hardware::IhbTcamActionHitIndication24>(allChips, {0, 2, 6, 11, 259});
  checkHit<Hardware::IhbTcamActionHitIndication25>(allChips, {0, 2, 6, 11, 259});
  checkHit<Hardware::IhbTcamActionHitIndication26>(allChips, {0, 2, 6, 11, 259});
  checkHit<Hardware::IhbTcamActionHitIndication27>(allChips, {0, 2, 6, 11, 259});
  // Tables 28 to 31 exist on the second group only, so 3 and 4 move to the unsupported chips here.
  checkHit<Hardware::IhbTcamActionHitIndication28>(group2, {0, 2, 3, 4, 6, 11, 259});
  checkHit<Hardware::IhbTcamActionHitIndication29>(group2, {0, 2, 3, 4, 6, 11, 259});
  checkHit<Hardware::IhbTcamActionHitIndication30>(group2, {0, 2, 3, 4, 6, 11, 259});
  checkHit<Hardware::IhbTcamActionHitIndication31>(group2, {0, 2, 3, 4, 6, 11, 259});
}

// The command that resets hit entries sizes its transfer through the base class, over no buffer.
TEST(IhbTcamActionHitIndicationTest, SizedThroughTheBase) {
  // Address, entries and width come from the chip type alone, which is why a null buffer is enough
  // for them.
  Chipkit::BcmAsicBase* const table =
      new Hardware::IhbTcamActionHitIndication(Hardware::ChipType::model7, nullptr, 1, false, 0);
  U32 address = 0;
  U8 src = 0;
  U8 dst = 0;
  EXPECT_TRUE(table->getSchanAddress(address, src, dst, 0, 0, 0));
  EXPECT_EQ(address, 0x1d300000);
  EXPECT_EQ(table->entries(), 256);
  EXPECT_EQ(table->width(), 1);
  EXPECT_TRUE(table->isTable());
  // A view without a buffer has no bytes, whatever its length says.
  auto* const hits = static_cast<Hardware::IhbTcamActionHitIndication*>(table);
  // The length given was 1, so the failure of `len_ >= 1` comes from the null buffer. `hits` names
  // the same object as `table`, which is deleted once, below.
  EXPECT_THAT([&] { hits->hitIs(1); }, FailsAssertion("len_ >= 1"));
  delete table;
}

TEST(IhbTcamActionHitIndicationTest, HitKeepsTheLowByte) {
  Entry entry;
  entry.bytes = {0x78, 0x56, 0x34, 0x12};
  Hardware::IhbTcamActionHitIndication26 view =
      on<Hardware::IhbTcamActionHitIndication26>(4, entry.bytes.data(), 4);
  EXPECT_EQ(view.hit(), 0x78);
  EXPECT_EQ(view.getAllFields(), 0x78);
  // 0x1ff is cut to 0xff without a failure, and the three bytes above the field keep their
  // 0x123456.
  view.setField64(2, 0x1ff);
  EXPECT_EQ(entry.words(), (Words{0x123456ff}));
}

}  // namespace
