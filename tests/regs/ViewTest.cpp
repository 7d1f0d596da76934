/*
 * Checks what an accessor does to the caller's buffer and in what order it refuses a call. Views
 * are laid over a local entry, or over no buffer where the operation does not read one, and the
 * outcome is seen in the failed condition or in the entry's words.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamAccessProfileTable.h"
#include "regs/View.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamAccessProfileTable;

// The checks come in one order: chip type, variant, buffer length, value.
TEST(ViewTest, ChecksInOrder) {
  Entry entry;
  D const noPhase = on<D>(5, entry.bytes.data(), 0, 1);
  // Each call breaks several rules, and the message shows which check ran first. Going down, one
  // mistake is mended at a time: a chip type with the field, then variant 0, then six bytes, until
  // just the value 2 is wrong.
  EXPECT_THAT([&] { on<D>(5, entry.bytes.data(), 0, 1).phaseIs(2); }, FailsAssertion("0"));
  EXPECT_THAT([&] { noPhase.phaseOffset(); }, FailsAssertion("0"));
  EXPECT_THAT([&] { on<D>(8, entry.bytes.data(), 0, 1).phaseIs(2); },
              FailsAssertion("variant_ == 0"));
  EXPECT_THAT([&] { on<D>(8, entry.bytes.data(), 5, 0).phaseIs(2); }, FailsAssertion("len_ >= 6"));
  EXPECT_THAT([&] { on<D>(8, entry.bytes.data(), 6, 0).phaseIs(2); },
              FailsAssertion("phase <= 0x1"));
  EXPECT_EQ(entry.words(), Words{});
}

// A by-number operation looks at the number before anything else.
TEST(ViewTest, ForeignNumberFirst) {
  D const view = on<D>(6, nullptr, 0, 1);
  EXPECT_THAT([&] { view.fieldWidth(31); }, FailsAssertion("false"));
  // Field 4 belongs to this table but chip type 6 does not have it, so its width is 0; neither
  // variant 1 nor the null buffer matters.
  EXPECT_EQ(view.fieldWidth(4), 0);
  EXPECT_EQ(on<D>(8, nullptr).fieldWidth(5), 1);
  EXPECT_EQ(on<D>(3, nullptr).fieldWidth(5), 0);
}

TEST(ViewTest, SettersLeaveOtherBits) {
  Entry entry = Entry::ones();
  D view = on<D>(7, entry.bytes.data(), 8);
  view._orIs(0xf);
  // 0x5 lands at bit 3 of word 1: its zero bits clear bits 4 and 6, turning 0xff into 0xaf.
  view._andIs(0x5);
  EXPECT_EQ(view._or(), 0xf);
  EXPECT_EQ(entry.words(), (Words{0xffffffff, 0xffffffaf, 0xffffffff, 0xffffffff}));
  view.actionBitmapIs(0);
  EXPECT_EQ(entry.words(), (Words{0, 0xffffffaf, 0xffffffff, 0xffffffff}));
}

// setField64 cuts the value to the field's type before the setter checks it.
TEST(ViewTest, SetField64CutsToTheValueType) {
  Entry entry;
  D view = on<D>(4, entry.bytes.data(), 8);
  view.setField64(4, 0x103);
  EXPECT_EQ(view.keySize(), 3);
  view.setField64(0, 0x1'0000'0005);
  EXPECT_EQ(view.actionBitmap(), 5);
  // This value survives the cut to 32 bits and is one above the 28-bit limit.
  EXPECT_THAT([&] { view.setField64(0, 0x1000'0000); },
              FailsAssertion("actionBitmap <= 0xfffffff"));
  EXPECT_EQ(view.getField64(4), 3);
}

TEST(ViewTest, FullWidthFieldTakesAnyValue) {
  Entry entry;
  D view = on<D>(10, entry.bytes.data(), 8);
  view.actionBitmapIs(0xffffffff);
  EXPECT_EQ(entry.words(), (Words{0xffffffff}));
}

}  // namespace
