/*
 * Checks one register whose fields keep their widths on all supported chips but differ between two
 * chip groups in presence and order. The constants carry each field's number and accessors into
 * the shared checks for sizes, offsets, masks and unsupported chip types, where the expected
 * values stand as literals. Two further tests go beyond those rows: one compares raw buffer bytes
 * for fields at or near a word's edge, the other compares the exact text of a trace and of an
 * assertion message.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamQueryFailure.h"

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamQueryFailure;
using Hardware::Raw128;

// The order is number, setter, getter, width, validity, offset. Accessors of sibling fields have
// matching types, so a pointer taken from egq1 by mistake would still compile here; the offsets
// and check texts in the rows below tell the siblings apart.
Named<D> const egq0{16,
                    &D::tcamQueryFailureEgqDbProfile0Is,
                    &D::tcamQueryFailureEgqDbProfile0,
                    &D::tcamQueryFailureEgqDbProfile0Len,
                    &D::isTcamQueryFailureEgqDbProfile0Valid,
                    &D::tcamQueryFailureEgqDbProfile0Offset};
Named<D> const egq1{17,
                    &D::tcamQueryFailureEgqDbProfile1Is,
                    &D::tcamQueryFailureEgqDbProfile1,
                    &D::tcamQueryFailureEgqDbProfile1Len,
                    &D::isTcamQueryFailureEgqDbProfile1Valid,
                    &D::tcamQueryFailureEgqDbProfile1Offset};
// Chip types 3 and 4 have this single field, the other group has flp0 and flp1 instead. It shares
// bits 52 to 57 with flp0, so the chip type decides which name is valid for them.
Named<D> const flp{18,
                   &D::tcamQueryFailureFlpDbProfileIs,
                   &D::tcamQueryFailureFlpDbProfile,
                   &D::tcamQueryFailureFlpDbProfileLen,
                   &D::isTcamQueryFailureFlpDbProfileValid,
                   &D::tcamQueryFailureFlpDbProfileOffset};
Named<D> const flp0{19,
                    &D::tcamQueryFailureFlpDbProfile0Is,
                    &D::tcamQueryFailureFlpDbProfile0,
                    &D::tcamQueryFailureFlpDbProfile0Len,
                    &D::isTcamQueryFailureFlpDbProfile0Valid,
                    &D::tcamQueryFailureFlpDbProfile0Offset};
Named<D> const flp1{20,
                    &D::tcamQueryFailureFlpDbProfile1Is,
                    &D::tcamQueryFailureFlpDbProfile1,
                    &D::tcamQueryFailureFlpDbProfile1Len,
                    &D::isTcamQueryFailureFlpDbProfile1Valid,
                    &D::tcamQueryFailureFlpDbProfile1Offset};
// The pair follows egq1 on the first group, at bits 82 and 88, but comes straight after flp1 on
// the second, at 64 and 70. A bit position found on one group therefore says nothing about the
// other.
Named<D> const oam0{21,
                    &D::tcamQueryFailureOamDbProfile0Is,
                    &D::tcamQueryFailureOamDbProfile0,
                    &D::tcamQueryFailureOamDbProfile0Len,
                    &D::isTcamQueryFailureOamDbProfile0Valid,
                    &D::tcamQueryFailureOamDbProfile0Offset};
Named<D> const oam1{22,
                    &D::tcamQueryFailureOamDbProfile1Is,
                    &D::tcamQueryFailureOamDbProfile1,
                    &D::tcamQueryFailureOamDbProfile1Len,
                    &D::isTcamQueryFailureOamDbProfile1Valid,
                    &D::tcamQueryFailureOamDbProfile1Offset};
// The eight pmf fields are packed six bits apart from bit 4, alike on both groups: pmf5 starts at
// 4 + 5 * 6 = 34.
Named<D> const pmf0{23,
                    &D::tcamQueryFailurePmfDbProfile0Is,
                    &D::tcamQueryFailurePmfDbProfile0,
                    &D::tcamQueryFailurePmfDbProfile0Len,
                    &D::isTcamQueryFailurePmfDbProfile0Valid,
                    &D::tcamQueryFailurePmfDbProfile0Offset};
Named<D> const pmf1{24,
                    &D::tcamQueryFailurePmfDbProfile1Is,
                    &D::tcamQueryFailurePmfDbProfile1,
                    &D::tcamQueryFailurePmfDbProfile1Len,
                    &D::isTcamQueryFailurePmfDbProfile1Valid,
                    &D::tcamQueryFailurePmfDbProfile1Offset};
Named<D> const pmf2{25,
                    &D::tcamQueryFailurePmfDbProfile2Is,
                    &D::tcamQueryFailurePmfDbProfile2,
                    &D::tcamQueryFailurePmfDbProfile2Len,
                    &D::isTcamQueryFailurePmfDbProfile2Valid,
                    &D::tcamQueryFailurePmfDbProfile2Offset};
Named<D> const pmf3{26,
                    &D::tcamQueryFailurePmfDbProfile3Is,
                    &D::tcamQueryFailurePmfDbProfile3,
                    &D::tcamQueryFailurePmfDbProfile3Len,
                    &D::isTcamQueryFailurePmfDbProfile3Valid,
                    &D::tcamQueryFailurePmfDbProfile3Offset};
Named<D> const pmf4{27,
                    &D::tcamQueryFailurePmfDbProfile4Is,
                    &D::tcamQueryFailurePmfDbProfile4,
                    &D::tcamQueryFailurePmfDbProfile4Len,
                    &D::isTcamQueryFailurePmfDbProfile4Valid,
                    &D::tcamQueryFailurePmfDbProfile4Offset};
Named<D> const pmf5{28,
                    &D::tcamQueryFailurePmfDbProfile5Is,
                    &D::tcamQueryFailurePmfDbProfile5,
                    &D::tcamQueryFailurePmfDbProfile5Len,
                    &D::isTcamQueryFailurePmfDbProfile5Valid,
                    &D::tcamQueryFailurePmfDbProfile5Offset};
Named<D> const pmf6{29,
                    &D::tcamQueryFailurePmfDbProfile6Is,
                    &D::tcamQueryFailurePmfDbProfile6,
                    &D::tcamQueryFailurePmfDbProfile6Len,
                    &D::isTcamQueryFailurePmfDbProfile6Valid,
                    &D::tcamQueryFailurePmfDbProfile6Offset};
Named<D> const pmf7{30,
                    &D::tcamQueryFailurePmfDbProfile7Is,
                    &D::tcamQueryFailurePmfDbProfile7,
                    &D::tcamQueryFailurePmfDbProfile7Len,
                    &D::isTcamQueryFailurePmfDbProfile7Valid,
                    &D::tcamQueryFailurePmfDbProfile7Offset};
Named<D> const reason{32,
                      &D::tcamQueryFailureReasonIs,
                      &D::tcamQueryFailureReason,
                      &D::tcamQueryFailureReasonLen,
                      &D::isTcamQueryFailureReasonValid,
                      &D::tcamQueryFailureReasonOffset};
// Bit 0 goes by this name on chip types 3 and 4 and by that of validFailure on the others. Neither
// name is valid on both groups, so code that serves both has to choose the accessor by chip type.
Named<D> const valid{33,
                     &D::tcamQueryFailureValidIs,
                     &D::tcamQueryFailureValid,
                     &D::tcamQueryFailureValidLen,
                     &D::isTcamQueryFailureValidValid,
                     &D::tcamQueryFailureValidOffset};
// On the first group this starts at bit 58, right after the single flp field; on the second it
// starts at 76, behind flp1 and the oam pair.
Named<D> const vtt0{34,
                    &D::tcamQueryFailureVttDbProfile0Is,
                    &D::tcamQueryFailureVttDbProfile0,
                    &D::tcamQueryFailureVttDbProfile0Len,
                    &D::isTcamQueryFailureVttDbProfile0Valid,
                    &D::tcamQueryFailureVttDbProfile0Offset};
Named<D> const vtt1{35,
                    &D::tcamQueryFailureVttDbProfile1Is,
                    &D::tcamQueryFailureVttDbProfile1,
                    &D::tcamQueryFailureVttDbProfile1Len,
                    &D::isTcamQueryFailureVttDbProfile1Valid,
                    &D::tcamQueryFailureVttDbProfile1Offset};
Named<D> const validFailure{36,
                            &D::tcamQueryValidFailureIs,
                            &D::tcamQueryValidFailure,
                            &D::tcamQueryValidFailureLen,
                            &D::isTcamQueryValidFailureValid,
                            &D::tcamQueryValidFailureOffset};

// The groups do not overlap, and `both` repeats their members. A chip type added to one group has
// to be added to `both` as well, or the rows of the common fields would pass it by.
Chips const group1 = {3, 4};
Chips const group2 = {5, 7, 8, 9, 10};
Chips const both = {3, 4, 5, 7, 8, 9, 10};

// The first group uses 94 bits and fits three words; the second uses 100 and needs a fourth. The 0
// under entries marks a register, which has a single address, so first and last are equal.
TEST(IhbTcamQueryFailureTest, SizesAndAddresses) {
  // clang-format off
  checkSizes<D>({
      // chips entries arrays words first  last
      {group1, 0,      1,     3,    0x30f,  0x30f},
      {group2, 0,      1,     4,    0x530,  0x530},
  });
  // clang-format on
}

// A row that stops after the field marks chips that lack it. The bytes column is offset plus
// width, rounded up to whole bytes: flp1 ends after exactly 64 bits and needs 8, while egq1 on the
// second group ends after 94 + 6 = 100 bits and needs 13. A buffer long enough for the low fields
// can thus be too short for the high ones.
TEST(IhbTcamQueryFailureTest, Fields) {
  // clang-format off
  checkFields<D>({
      // chips field         offset width bytes value check
      {group1, valid,        0,     1,    1,    "tcamQueryFailureValid <= 0x1"},
      {group2, valid},
      {group1, validFailure},
      {group2, validFailure, 0,     1,    1,    "tcamQueryValidFailure <= 0x1"},
      {both,   reason,       1,     3,    1,    "tcamQueryFailureReason <= 0x7"},
      {both,   pmf0,         4,     6,    2,    "tcamQueryFailurePmfDbProfile0 <= 0x3f"},
      {both,   pmf1,         10,    6,    2,    "tcamQueryFailurePmfDbProfile1 <= 0x3f"},
      {both,   pmf2,         16,    6,    3,    "tcamQueryFailurePmfDbProfile2 <= 0x3f"},
      {both,   pmf3,         22,    6,    4,    "tcamQueryFailurePmfDbProfile3 <= 0x3f"},
      {both,   pmf4,         28,    6,    5,    "tcamQueryFailurePmfDbProfile4 <= 0x3f"},
      {both,   pmf5,         34,    6,    5,    "tcamQueryFailurePmfDbProfile5 <= 0x3f"},
      {both,   pmf6,         40,    6,    6,    "tcamQueryFailurePmfDbProfile6 <= 0x3f"},
      {both,   pmf7,         46,    6,    7,    "tcamQueryFailurePmfDbProfile7 <= 0x3f"},
      {group1, flp,          52,    6,    8,    "tcamQueryFailureFlpDbProfile <= 0x3f"},
      {group2, flp},
      {group1, flp0},
      {group2, flp0,         52,    6,    8,    "tcamQueryFailureFlpDbProfile0 <= 0x3f"},
      {group1, flp1},
      {group2, flp1,         58,    6,    8,    "tcamQueryFailureFlpDbProfile1 <= 0x3f"},
      {group1, vtt0,         58,    6,    8,    "tcamQueryFailureVttDbProfile0 <= 0x3f"},
      {group2, vtt0,         76,    6,    11,   "tcamQueryFailureVttDbProfile0 <= 0x3f"},
      {group1, vtt1,         64,    6,    9,    "tcamQueryFailureVttDbProfile1 <= 0x3f"},
      {group2, vtt1,         82,    6,    11,   "tcamQueryFailureVttDbProfile1 <= 0x3f"},
      {group1, egq0,         70,    6,    10,   "tcamQueryFailureEgqDbProfile0 <= 0x3f"},
      {group2, egq0,         88,    6,    12,   "tcamQueryFailureEgqDbProfile0 <= 0x3f"},
      {group1, egq1,         76,    6,    11,   "tcamQueryFailureEgqDbProfile1 <= 0x3f"},
      {group2, egq1,         94,    6,    13,   "tcamQueryFailureEgqDbProfile1 <= 0x3f"},
      {group1, oam0,         82,    6,    11,   "tcamQueryFailureOamDbProfile0 <= 0x3f"},
      {group2, oam0,         64,    6,    9,    "tcamQueryFailureOamDbProfile0 <= 0x3f"},
      {group1, oam1,         88,    6,    12,   "tcamQueryFailureOamDbProfile1 <= 0x3f"},
      {group2, oam1,         70,    6,    10,   "tcamQueryFailureOamDbProfile1 <= 0x3f"},
  });
  // clang-format on
}

// The value of all fields is always four words, even where the register has three.
TEST(IhbTcamQueryFailureTest, AllFields) {
  // The first group has 1 + 3 + 15 * 6 = 94 bits, which leaves 30 for the third word (0x3fffffff)
  // and none for the fourth. The second has one six-bit field more, so 100 bits reach four bits
  // into the fourth word (0xf). The 16 is the size of four words in bytes, for the three-word
  // register too.
  checkAllFields<D>(
      {
          {group1, Raw128{{0xffffffff, 0xffffffff, 0x3fffffff, 0}}},
          {group2, Raw128{{0xffffffff, 0xffffffff, 0xffffffff, 0xf}}},
      },
      16);
}

TEST(IhbTcamQueryFailureTest, Refusals) {
  // The list names all twenty constants, including those that only one group has. Nothing derives
  // it from the rows above, so a new field has to be added here by hand. 259 is there because its
  // low byte is 3, a supported chip type.
  checkRefusals<D>({egq0, egq1, flp,  flp0, flp1, oam0,   oam1,  pmf0, pmf1, pmf2,
                    pmf3, pmf4, pmf5, pmf6, pmf7, reason, valid, vtt0, vtt1, validFailure},
                   {0, 2, 6, 11, 259});
}

// Fields that cross a word, in buffer bytes.
TEST(IhbTcamQueryFailureTest, FieldsAcrossWords) {
  // `byte` is the buffer index at which `bytes` begins; whatever lies outside them is expected to
  // stay 0.
  struct Case {
    U32 chipType;
    Named<D> field;
    U32 byte;
    std::vector<U8> bytes;
  };
  // pmf4 starts at bit 28, so its six bits fill the upper half of byte 3 (0xf0) and two bits of
  // byte 4 (0x03), alike on both groups. egq1 on chip type 5 starts at bit 94: two bits in byte 11
  // (0xc0), four in byte 12 (0x0f). oam1 on chip type 3 starts at 88 = 11 * 8 and stays within the
  // last byte of the third word.
  for (Case const& c : std::vector<Case>{
           {3, pmf4, 3, {0xf0, 0x03}},
           {9, pmf4, 3, {0xf0, 0x03}},
           {5, egq1, 11, {0xc0, 0x0f}},
           {3, oam1, 11, {0x3f}},
       }) {
    Entry entry;
    D view = on<D>(c.chipType, entry.bytes.data(), 16);
    // 0x3f is the largest value of a six-bit field, so every bit of the field shows in the bytes.
    c.field.set(view, 0x3f);
    Entry expected;
    std::copy(c.bytes.begin(), c.bytes.end(), expected.bytes.begin() + c.byte);
    // Comparing the whole buffer, and not just the listed bytes, also shows a stray write next to
    // the field.
    EXPECT_EQ(entry.bytes, expected.bytes) << "chip type " << c.chipType;
  }
}

// The value of all fields is named by the framework's 128-bit type.
TEST(IhbTcamQueryFailureTest, TracesAndFailuresNameTheRegister) {
  Entry entry;
  // The capture has to exist before the call whose trace it collects.
  TraceCapture trace({8}, "PeloTcamMetaInfo");
  on<D>(3, entry.bytes.data(), 16, 2).getAllFields();
  // ElementsAre takes exactly one line, so a second trace from the same call would fail the test
  // as well. The chip type and variant in the text are those given to the view.
  EXPECT_THAT(
      trace.take(),
      testing::ElementsAre("Raw128 Hardware::IhbTcamQueryFailure::getAllFields() const chipType: 3 "
                           "variant: 2"));
  // A register has no entries to count, so the static entries() fails instead of returning 0.
  // StrEq compares the whole message: a change to the signature, the assertion text or the leading
  // name breaks this test.
  EXPECT_THAT([] { D::entries(3, 0); },
              testing::ThrowsMessage<Mox::AssertionFailure>(testing::StrEq(
                  "PeloTcamMetaInfo: static U32 Hardware::IhbTcamQueryFailure::entries(U32, U8): "
                  "Assertion `0 && \"Number of entries does not make sense for registers\"' "
                  "failed.")));
}

}  // namespace
