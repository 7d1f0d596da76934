/*
 * Checks the layout of registers written through views over a byte buffer, and the addresses at
 * which the chips have them. A table of fields drives one test: it fills a field with ones,
 * compares the whole buffer and, where the field is narrower than its setter, tries a value one
 * too large. A table of registers drives another, which asks a view without a buffer for its
 * address. The single tests cover rewriting a field, a buffer that is too short, a chip or an
 * element that does not exist, and the byte next to a header field.
 */
#include <array>
#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "pelo/IlkDataHeader.h"
#include "pelo/KbpRegisters.h"
#include "support/Capture.h"

namespace {

using namespace Hardware;
using Bytes = std::array<U8, 10>;

// Writes a field through its setter, in a view of `len` bytes.
template <class View, class Value>
auto setter(void (View::*set)(Value), U16 len = 10) {
  // A view is made for each call over the caller's bytes, and the value is narrowed to the
  // setter's own type. One more than the largest value of that type would arrive as 0, so a field
  // of full width has no refusal to test.
  return [set, len](Bytes& bytes, U64 value) {
    View view(ChipType::model5, bytes.data(), len, false, 0);
    (view.*set)(static_cast<Value>(value));
  };
}

// A field written with every bit of its width set, and the value of the register then.
struct FieldCase {
  std::string field;
  std::function<void(Bytes&, U64)> set;
  U64 allOnes;
  // Bytes left out of the initialiser are zero, so the comparison also catches a bit set outside
  // the field.
  Bytes value;
  std::string refusal;  // of one more; none where the field is as wide as its setter
};

class KbpFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(KbpFieldTest, AFieldHoldsEveryBitOfItsWidthAndNoMore) {
  FieldCase const& field = GetParam();
  Bytes bytes{};
  field.set(bytes, field.allOnes);
  // For startByte1, 0x7F has to give 0x00, 0xF8, 0x03: the seven bits 11 to 17, counted from the
  // lowest bit of the first byte.
  EXPECT_EQ(bytes, field.value);
  if (field.refusal.empty()) return;
  // A fresh buffer, so that the refused write can be seen to leave nothing behind, not even part
  // of the value.
  Bytes untouched{};
  EXPECT_THAT([&] { field.set(untouched, field.allOnes + 1); }, FailsAssertion(field.refusal));
  EXPECT_EQ(untouched, Bytes{});
}

using BlockN = KbpBlockNConfiguration;
using KeyConstruction0 = KbpLtrKpuNKeyConstruction0;

// Each row fixes a position as well as a width: blockWidth at 3 gives 0x06, which is bits 1 and 2,
// next to blockEnable in bit 0. A field that crosses a byte goes on from the lowest bit of the
// next one. The last argument turns the field into the test's name, so field names have to be
// unique and without punctuation.
INSTANTIATE_TEST_SUITE_P(
    Fields, KbpFieldTest,
    testing::Values(
        FieldCase{"lptControlPerSuperblock",
                  setter(&KbpLowPowerModeControl::lptControlPerSuperblockIs),
                  0xFFFFFFFF,
                  {0xFF, 0xFF, 0xFF, 0xFF}},
        FieldCase{
            "udaBlockEnable", setter(&KbpUdaConfiguration::udaBlockEnableIs), 0xFFFF, {0xFF, 0xFF}},
        FieldCase{"blockEnable", setter(&BlockN::blockEnableIs), 1, {0x01}, "blockEnable <= 0x1"},
        FieldCase{"blockWidth", setter(&BlockN::blockWidthIs), 3, {0x06}, "blockWidth <= 0x3"},
        FieldCase{"shiftDirection",
                  setter(&BlockN::shiftDirectionIs),
                  1,
                  {0x08},
                  "shiftDirection <= 0x1"},
        FieldCase{"shiftCount", setter(&BlockN::shiftCountIs), 0xF, {0xF0}, "shiftCount <= 0xf"},
        FieldCase{"baseAddress", setter(&BlockN::baseAddressIs), 0xFFFF, {0x00, 0xFF, 0xFF}},
        FieldCase{"blockSelect",
                  setter(&KbpLtrBlockSelectX::blockSelectIs),
                  ~U64{0},
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        FieldCase{"superblockKeySelect",
                  setter(&KbpLtrSuperblockKpuSelect::superblockKeySelectIs),
                  ~U64{0},
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        FieldCase{"parallelSearchSelect",
                  setter(&KbpLtrParallelSearchX::parallelSearchSelectIs),
                  ~U64{0},
                  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        FieldCase{"rangeAInsertStartByteKey3",
                  setter(&KbpLtrRangeInsertion0::rangeAInsertStartByteKey3Is),
                  0x7F,
                  {0x00, 0x00, 0xE0, 0x0F},
                  "rangeAInsertStartByteKey3 <= 0x7f"},
        FieldCase{"rangeBInsertStartByteKey3",
                  setter(&KbpLtrRangeInsertion0::rangeBInsertStartByteKey3Is),
                  0x7F,
                  {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE},
                  "rangeBInsertStartByteKey3 <= 0x7f"},
        FieldCase{"rangeDInsertStartByteKey0",
                  setter(&KbpLtrRangeInsertion1::rangeDInsertStartByteKey0Is),
                  0x7F,
                  {0x00, 0x00, 0x00, 0xF0, 0x07},
                  "rangeDInsertStartByteKey0 <= 0x7f"},
        FieldCase{"numSearchResults",
                  setter(&KbpLtrExtendedCapability0::numSearchResultsIs),
                  3,
                  {0x03},
                  "numSearchResults <= 0x3"},
        FieldCase{"blockMaskSelect3",
                  setter(&KbpLtrExtendedCapability0::blockMaskSelect3Is),
                  7,
                  {0x00, 0x38},
                  "blockMaskSelect3 <= 0x7"},
        FieldCase{"resultControl3",
                  setter(&KbpLtrOpcodeExtension::resultControl3Is),
                  3,
                  {0xC0},
                  "resultControl3 <= 0x3"},
        FieldCase{"startByte1",
                  setter(&KeyConstruction0::startByte1Is),
                  0x7F,
                  {0x00, 0xF8, 0x03},
                  "startByte1 <= 0x7f"},
        FieldCase{"numBytes2",
                  setter(&KeyConstruction0::numBytes2Is),
                  0xF,
                  {0x00, 0x00, 0x00, 0xE0, 0x01},
                  "numBytes2 <= 0xf"},
        FieldCase{"deviceAddress",
                  setter(&IlkDataHeader::deviceAddressIs, 4),
                  0xFFFFFF,
                  {0xFF, 0xFF, 0xFF},
                  "deviceAddress <= 0xffffff"}),
    [](auto const& info) { return info.param.field; });

TEST(KbpRegistersTest, FieldsOfOneRegisterAreSetOneAfterTheOther) {
  Bytes bytes{};
  KeyConstruction0 view(ChipType::model5, bytes.data(), 10, false, 0);
  view.startByte0Is(26);
  view.numBytes0Is(15);
  view.startByte2Is(58);
  // Writing 3 over 15 must clear bits as well as set them. numBytes0 starts at bit 7, so 15 fills
  // bits 7 to 10 and 3 leaves just 7 and 8: the second byte goes from 0x07 to 0x01. The 26 in the
  // lowest seven bits and the 58 from bit 22 on must come through unchanged.
  view.numBytes0Is(3);
  EXPECT_EQ(bytes, (Bytes{0x9A, 0x01, 0x80, 0x0E}));
}

TEST(KbpRegistersTest, AFieldBeyondTheBufferIsNotWritten) {
  Bytes bytes{};
  // The field is 64 bits wide and 7 bytes hold 56, so the check has to fail before a byte is
  // touched.
  EXPECT_THAT([&] { setter(&KbpLtrBlockSelectX::blockSelectIs, 7)(bytes, 1); },
              FailsAssertion("U64{offset} + width <= U64{len} * byteBits"));
  EXPECT_EQ(bytes, Bytes{});
}

struct AddressCase {
  std::string what;
  std::function<bool(ChipType, U32&, U8&, U8&)> address;
  ChipType chipType;
  U32 kbpAddr;
  U8 dstBlk;
};

class KbpAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(KbpAddressTest, ARegisterHasItsDeviceAddressBehindTheKbpBlockOfTheChip) {
  U32 address = 0;
  // Starts at a value that is not expected, so the 0 checked below must have been written by the
  // call.
  U8 src = 0xEE;
  U8 dst = 0;
  ASSERT_TRUE(GetParam().address(GetParam().chipType, address, src, dst));
  EXPECT_EQ(address, GetParam().kbpAddr);
  EXPECT_EQ(src, 0);
  EXPECT_EQ(dst, GetParam().dstBlk);
}

template <class View>
auto addressOf(U16 index = 0) {
  return [index](ChipType chipType, U32& address, U8& src, U8& dst) {
    // The address comes from the chip and the element, not from register contents, so the view
    // gets a null buffer of length 0.
    return View(chipType, nullptr, 0, false, 0).getSchanAddress(address, src, dst, 0, 0, index);
  };
}

// Elements of one register follow each other in steps of 1: index 0 of the block select is at
// 0x8000 and index 3 at 0x8003. In these rows the destination block goes with the chip and not the
// register: model5 has 67 throughout, model3 57 and model10 74.
INSTANTIATE_TEST_SUITE_P(
    Registers, KbpAddressTest,
    testing::Values(AddressCase{"LowPowerModeControl", addressOf<KbpLowPowerModeControl>(),
                                ChipType::model3, 0x10, 57},
                    AddressCase{"UdaConfiguration", addressOf<KbpUdaConfiguration>(),
                                ChipType::model4, 0x11, 57},
                    AddressCase{"BlockNConfiguration", addressOf<BlockN>(), ChipType::model5,
                                0x1000, 67},
                    AddressCase{"LtrBlockSelect0", addressOf<KbpLtrBlockSelectX>(),
                                ChipType::model9, 0x8000, 67},
                    AddressCase{"LtrBlockSelect3", addressOf<KbpLtrBlockSelectX>(3),
                                ChipType::model10, 0x8003, 74},
                    AddressCase{"LtrSuperblockKpuSelect", addressOf<KbpLtrSuperblockKpuSelect>(),
                                ChipType::model7, 0x8004, 67},
                    AddressCase{"LtrParallelSearch7", addressOf<KbpLtrParallelSearchX>(7),
                                ChipType::model8, 0x800F, 67},
                    AddressCase{"LtrRangeInsertion0", addressOf<KbpLtrRangeInsertion0>(),
                                ChipType::model5, 0x8010, 67},
                    AddressCase{"LtrRangeInsertion1", addressOf<KbpLtrRangeInsertion1>(),
                                ChipType::model5, 0x8011, 67},
                    AddressCase{"LtrExtendedCapability0", addressOf<KbpLtrExtendedCapability0>(),
                                ChipType::model5, 0x8012, 67},
                    AddressCase{"LtrOpcodeExtension", addressOf<KbpLtrOpcodeExtension>(),
                                ChipType::model5, 0x8013, 67},
                    AddressCase{"LtrKpuNKeyConstruction0", addressOf<KeyConstruction0>(),
                                ChipType::model5, 0x8020, 67},
                    AddressCase{"LtrKpuNKeyConstruction1", addressOf<KbpLtrKpuNKeyConstruction1>(),
                                ChipType::model5, 0x8021, 67}),
    [](auto const& info) { return info.param.what; });

TEST(KbpRegistersTest, AChipWithoutAKbpGivesNoAddress) {
  U32 address = 7;
  U8 src = 7;
  U8 dst = 7;
  for (ChipType const chipType : {ChipType::unknown, static_cast<ChipType>(6)}) {
    EXPECT_FALSE(addressOf<KbpLowPowerModeControl>()(chipType, address, src, dst));
  }
  // All three outputs must be left as they were: 7 three times is 21.
  EXPECT_EQ(address + src + dst, 21U);
}

TEST(KbpRegistersTest, AnElementThatTheRegisterLacksIsOurMistake) {
  U32 address = 0;
  U8 src = 0;
  U8 dst = 0;
  // Index 3 of this register has an address in the table above, and 4 is the first refused; the
  // opcode extension has a single element, so there 1 is already too many.
  EXPECT_THAT([&] { addressOf<KbpLtrBlockSelectX>(4)(ChipType::model5, address, src, dst); },
              FailsAssertion("arrayIndex < row.elements"));
  EXPECT_THAT([&] { addressOf<KbpLtrOpcodeExtension>(1)(ChipType::model5, address, src, dst); },
              FailsAssertion("arrayIndex < row.elements"));
}

TEST(KbpRegistersTest, TheIlkHeaderIsOneWordOnEveryChip) {
  EXPECT_EQ(IlkDataHeader::regWidth(ChipType::model3, 0), 1);
  EXPECT_EQ(IlkDataHeader::regWidth(ChipType::unknown, 0), 1);
  // The last byte lies outside the 24-bit field and must keep its 0xAB. The address goes in lowest
  // byte first, 0x10027 as 0x27, 0x00, 0x01.
  std::array<U8, 4> bytes{0, 0, 0, 0xAB};
  IlkDataHeader header(ChipType::model10, bytes.data(), 4, false, 0);
  header.deviceAddressIs(0x10027);
  EXPECT_EQ(bytes, (std::array<U8, 4>{0x27, 0x00, 0x01, 0xAB}));
  EXPECT_EQ(header.deviceAddress(), 0x10027U);
}

}  // namespace
