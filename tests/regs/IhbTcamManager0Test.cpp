#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamManager0.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamManager0;

Named<D> const trigger{13,
                       &D::tcamManagerTriggerIs,
                       &D::tcamManagerTrigger,
                       &D::tcamManagerTriggerLen,
                       &D::isTcamManagerTriggerValid,
                       &D::tcamManagerTriggerOffset};

TEST(IhbTcamManager0Test, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips           entries arrays words first  last
      {{3, 4},           0,      1,     1,    0x300,  0x300},
      {{5, 7, 8, 9, 10}, 0,      1,     1,    0x520,  0x520},
  });
  // clang-format on
}

TEST(IhbTcamManager0Test, Fields) {
  // clang-format off
  checkFields<D>({
      // chips                 field    offset width bytes value check
      {{3, 4, 5, 7, 8, 9, 10}, trigger, 0,     1,    1,    "tcamManagerTrigger <= 0x1"},
  });
  // clang-format on
}

TEST(IhbTcamManager0Test, AllFields) { checkAllFields<D>({{{3, 4, 5, 7, 8, 9, 10}, 0x1}}, 4); }

TEST(IhbTcamManager0Test, Refusals) { checkRefusals<D>({trigger}, {0, 2, 6, 11, 259}); }

// setField64 hands the setter only the low 8 bits.
TEST(IhbTcamManager0Test, TriggerByNumberKeepsTheLowByte) {
  Entry entry;
  D view = on<D>(3, entry.bytes.data(), 1);
  EXPECT_FALSE(view.isTable());
  view.setField64(13, 0x100);
  EXPECT_EQ(entry.words(), Words{});
  view.setField64(13, 0x101);
  EXPECT_EQ(entry.words(), (Words{1}));
}

}  // namespace
