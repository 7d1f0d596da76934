/*
 * Checks the simulated chip's memory as seen through cmdlets: writes are kept by block and
 * address, reads answer from them, and DMA writes copy entries from a host buffer. The fixture
 * holds one chip of type 5 and wraps the two ways of calling `cmdletIs`, with and without room for
 * an answer. The parameterised cases feed cmdlets that must throw and leave the chip as it was.
 */
#include <string>

#include <gmock/gmock.h>

#include "bufpin/Bufpin.h"
#include "sim/Chip.h"

namespace {

using Hardware::ChipType;
using Sim::Chip;
using testing::HasSubstr;
using testing::IsEmpty;
using Words = Chip::Words;

// Headers of block 53: a register write, a table write and a read, the first two of 8 bytes.
constexpr U32 registerWrite = 0x35A80008;
constexpr U32 tableWrite = 0x25A80008;
// The length bits are zero here; the size of the answer buffer sets how much is read.
constexpr U32 registerRead = 0x2DA80000;
// A DMA table write into block 63.
constexpr U32 dmaWrite = 0x19F80000;

class ChipTest : public testing::Test {
 protected:
  void carryOut(Words const& cmdlet) { chip.cmdletIs(cmdlet, {}); }
  Words read(U32 address, std::size_t words) {
    // The filler makes words that the chip does not write stand out, so a zero in an answer was
    // put there by the chip.
    Words answer(words, 0xEEEEEEEE);
    chip.cmdletIs(Words{registerRead, address}, answer);
    return answer;
  }

  Chip chip{ChipType::model5};
};

TEST_F(ChipTest, WritesAreKeptByBlockAndAddressAndReadsAnswerWithThem) {
  carryOut({registerWrite, 0x530, 0x11, 0x22});
  carryOut({tableWrite, 0x19D0001, 0x33, 0x44, 0xFFFF});  // a word beyond the data length
  carryOut({0x35F80004, 0x530, 0x55});                    // the same address in block 63
  carryOut({0xEC000000, 0});                              // nop

  EXPECT_EQ(chip.entry(53, 0x530), (Words{0x11, 0x22}));
  EXPECT_EQ(chip.entry(53, 0x19D0001), (Words{0x33, 0x44}));
  EXPECT_EQ(chip.entry(63, 0x530), Words{0x55});
  EXPECT_THAT(chip.entry(53, 0x531), IsEmpty());

  // A read longer than the stored entry is filled up with zeros, a shorter one is cut, and an
  // address never written reads as zeros.
  EXPECT_EQ(read(0x530, 3), (Words{0x11, 0x22, 0}));
  EXPECT_EQ(read(0x530, 1), Words{0x11});
  EXPECT_EQ(read(0x999, 2), (Words{0, 0}));

  carryOut({registerWrite, 0x530, 0x66, 0x77});
  EXPECT_EQ(read(0x530, 2), (Words{0x66, 0x77}));
}

TEST_F(ChipTest, ADmaWriteCopiesItsEntriesFromHostMemory) {
  U32 const busAddress = bufpin_alloc_func("ChipTest-dma", 64, "ChipTest");
  auto* const host = reinterpret_cast<U32*>(bufpin_map("ChipTest-dma", 1, 0, 0));
  for (U32 word = 0; word < 16; ++word) host[word] = 0xA0 + word;

  // After the header come the first address, the bus address, the bytes per entry and the number
  // of entries. Offset 8 is host word 2, so three entries of two words take 0xA2 to 0xA7, and the
  // third lands at 0x1C100003.
  carryOut({dmaWrite, 0x1C100001, busAddress + 8, 8, 3});
  // Offset 40 plus 6 entries of 4 bytes is 64, exactly the buffer's size; the last entry is host
  // word 15, 0xAF.
  carryOut({dmaWrite, 0x1D300000, busAddress + 40, 4, 6});  // to the buffer's last byte

  EXPECT_EQ(chip.entry(63, 0x1C100001), (Words{0xA2, 0xA3}));
  EXPECT_EQ(chip.entry(63, 0x1C100003), (Words{0xA6, 0xA7}));
  EXPECT_THAT(chip.entry(63, 0x1C100004), IsEmpty());
  EXPECT_EQ(chip.entry(63, 0x1D300005), Words{0xAF});
}

struct Refusal {
  std::string what;
  Words cmdlet;
  std::string text;
};

// `ChipTest` already derives from `testing::Test`, so the parameter comes in through the interface
// class and not through `TestWithParam`, which would add a second `Test` base.
class ChipRefusalTest : public ChipTest, public testing::WithParamInterface<Refusal> {};

TEST_P(ChipRefusalTest, ACmdletThatTheChipCannotCarryOutIsRefusedAndChangesNothing) {
  U32 const busAddress = bufpin_alloc_func("ChipTest-bounds", 64, "ChipTest");
  Words cmdlet = GetParam().cmdlet;
  // The bus address is known only at run time, so the DMA cases give word 2 as an offset into the
  // buffer. The sum wraps at 32 bits: 0xFFFFFFFC ends up 4 bytes before the buffer.
  if (cmdlet.size() > 2 && cmdlet[0] == dmaWrite) cmdlet[2] += busAddress;

  EXPECT_THAT([&] { carryOut(cmdlet); },
              testing::ThrowsMessage<Mox::RangeException>(HasSubstr(GetParam().text)));
  EXPECT_THAT(chip.entry(53, 0x10), IsEmpty());
  EXPECT_THAT(chip.entry(63, 0x10), IsEmpty());
}

// `DmaPastTheBuffer` would end at 48 + 3 * 8 = 72, beyond the 64 bytes. In the last case 0x10000 *
// 0x10000 is 2^32, which a 32-bit product would turn into 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChipRefusalTest,
    testing::Values(
        Refusal{"Empty", {}, "an empty cmdlet"},
        Refusal{"UnknownOpcode", {0x78880040, 0xFD}, "opcode 30 is not simulated"},
        Refusal{
            "ShortWrite", {registerWrite, 0x10, 1}, "a write of 8 bytes in a cmdlet of 3 words"},
        Refusal{"ReadWithoutAddress", {registerRead}, "a read in a cmdlet of 1 words"},
        Refusal{"ShortDma", {dmaWrite, 0x10, 0, 4}, "a DMA write in a cmdlet of 4 words"},
        Refusal{"DmaEntriesOfNoBytes", {dmaWrite, 0x10, 0, 0, 1}, "DMA entries of 0 bytes"},
        Refusal{"DmaEntriesOfPartWords", {dmaWrite, 0x10, 0, 6, 1}, "DMA entries of 6 bytes"},
        Refusal{"DmaPastTheBuffer", {dmaWrite, 0x10, 48, 8, 3}, "outside every DMA buffer"},
        Refusal{
            "DmaBeforeTheBuffer", {dmaWrite, 0x10, 0xFFFFFFFC, 4, 2}, "outside every DMA buffer"},
        Refusal{"DmaOfMoreThanFourGigabytes",
                {dmaWrite, 0x10, 0, 0x10000, 0x10000},
                "a DMA write of 4294967296 bytes"}),
    [](auto const& info) { return info.param.what; });

}  // namespace
