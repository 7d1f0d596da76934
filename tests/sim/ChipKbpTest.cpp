/*
 * Checks how a simulated chip carries out KBP writes: it unpacks the device address and value from
 * a fixed cmdlet layout and keeps them apart from the ordinary entries. `write8013()` builds one
 * good cmdlet, and the refusal cases each spoil one thing about it or about the chip type.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "sim/Chip.h"

namespace {

using Hardware::ChipType;
using Sim::Chip;
using testing::HasSubstr;
using KbpValue = Chip::KbpValue;
using Words = Chip::Words;

// A KBP write through block 67, the KBP block of chip type 5.
constexpr U32 kbpWrite = 0x5A180040;

// The write of {0x1234, 0x0011223344556677} to device address 0x8013: the value in bytes 58 to 67
// and the ILKN header in bytes 68 to 71, both most significant byte first.
Words write8013() {
  // The header and word 1 are followed by 64 bytes of data, 16 words, which makes 18.
  Words cmdlet(18, 0);
  cmdlet[0] = kbpWrite;
  cmdlet[1] = 0xFD;
  // The words hold bytes in little-endian order, so 0x34120000 puts 0x12 in byte 58 and 0x34 in
  // byte 59. Likewise 0x13800000 below puts 0x80 and 0x13 in bytes 70 and 71, giving 0x8013.
  cmdlet[14] = 0x34120000;
  cmdlet[15] = 0x33221100;
  cmdlet[16] = 0x77665544;
  cmdlet[17] = 0x13800000;
  return cmdlet;
}

TEST(ChipKbpTest, TheKbpKeepsEachRegisterWriteByDeviceAddress) {
  Chip chip(ChipType::model5);
  chip.cmdletIs(write8013(), {});
  EXPECT_EQ(chip.kbpRegister(0x8013), (KbpValue{0x1234, 0x0011223344556677}));
  EXPECT_EQ(chip.kbpRegister(0x8012), std::nullopt);
  EXPECT_EQ(chip.entry(67, 0), Words());

  Words again = write8013();
  // Bytes 64 to 67 become 00 00 00 01, so the low half of the value reads 0x00000001.
  again[16] = 0x01000000;
  again[17] = 0x12800000;  // 0x8012
  chip.cmdletIs(again, {});
  chip.cmdletIs(write8013(), {});
  EXPECT_EQ(chip.kbpRegister(0x8012), (KbpValue{0x1234, 0x0011223300000001}));
  EXPECT_EQ(chip.kbpRegister(0x8013), (KbpValue{0x1234, 0x0011223344556677}));
}

struct KbpRefusal {
  std::string what;
  ChipType chipType;
  std::size_t word;
  U32 value;
  std::string text;
};

class ChipKbpRefusalTest : public testing::TestWithParam<KbpRefusal> {};

TEST_P(ChipKbpRefusalTest, AWriteThatTheKbpCannotTakeIsRefusedAndChangesNothing) {
  Chip chip(GetParam().chipType);
  Words cmdlet = write8013();
  // An index past the last word asks for a shorter cmdlet instead of a changed word: the case with
  // 18 drops word 17 and leaves 17 words.
  if (GetParam().word < cmdlet.size()) {
    cmdlet[GetParam().word] = GetParam().value;
  } else {
    cmdlet.pop_back();
  }
  EXPECT_THAT([&] { chip.cmdletIs(cmdlet, {}); },
              testing::ThrowsMessage<Mox::RangeException>(HasSubstr(GetParam().text)));
  EXPECT_EQ(chip.kbpRegister(0x8013), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChipKbpRefusalTest,
    testing::Values(KbpRefusal{"ShortCmdlet", ChipType::model5, 18, 0,
                               "a KBP write of 64 bytes in a cmdlet of 17 words"},
                    KbpRefusal{"OtherLength", ChipType::model5, 0, 0x5A18003C,
                               "a KBP write of 60 bytes in a cmdlet of 18 words"},
                    KbpRefusal{"ChipWithoutKbp", ChipType::unknown, 0, kbpWrite,
                               "a KBP write to a chip of type 0, which has no KBP"},
                    KbpRefusal{"BlockOfAnotherChipType", ChipType::model5, 0, 0x59C80040,
                               "a KBP write to block 57"},
                    KbpRefusal{"OtherSecondWord", ChipType::model5, 1, 0xFC,
                               "a KBP write with 0xfc in word 1"}),
    [](auto const& info) { return info.param.what; });

}  // namespace
