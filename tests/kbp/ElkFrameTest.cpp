/*
 * Checks the words that the KBP write commands put into a cmdlet, the value that the simulated
 * chip then holds, and the lines that encoding traces. A parameterised test makes a command on the
 * shared fixture, encodes it with tracing on, takes the lines, and only then has the chip carry it
 * out. Separate tests pin down the byte order, the independence of tracing from the words, the
 * short NOP, and the assertions for chip types without a KBP.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "kbp/BlockNConfigurationWriteCmd.h"
#include "kbp/ElkWriteCmd.h"
#include "kbp/KbpCmdFixture.h"
#include "kbp/LowPowerModeControlWriteCmd.h"
#include "kbp/LtrBlockSelectXWriteCmd.h"
#include "kbp/LtrExtendedCapability0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction1WriteCmd.h"
#include "kbp/LtrOpcodeExtensionWriteCmd.h"
#include "kbp/LtrParallelSearchXWriteCmd.h"
#include "kbp/LtrRangeInsertion0WriteCmd.h"
#include "kbp/LtrRangeInsertion1WriteCmd.h"
#include "kbp/LtrSuperblockKpuSelectWriteCmd.h"
#include "kbp/NopWriteCmd.h"
#include "kbp/UdaConfigurationWriteCmd.h"

namespace KbpTest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The header of a KBP write of 64 bytes through block 67, the KBP block of chip type 5.
constexpr U32 kbpWriteHeader = 0x5A180040;

// While it lives, level 2 of the facilities named is on, and the lines of every facility end up
// here as "facility: text".
class Lines {
 public:
  // The members are set up in the order of their declaration, so lines_ exists before the sink
  // that appends to it is installed. former_ takes the sink that was there before, to be put back
  // at the end.
  explicit Lines(std::vector<std::string> facilities)
      : facilities_(std::move(facilities)),
        former_(Mox::traceSinkIs([this](Mox::TraceLine const& line) {
          lines_.push_back(Mox::concat(line.facility, ": ", line.text));
        })) {
    for (std::string const& facility : facilities_) Mox::traceLevelIs(facility, 2, true);
  }
  // The sink holds this object's address, so a copy would receive no lines, and its destructor
  // would switch the levels off too early.
  Lines(Lines const&) = delete;
  ~Lines() {
    for (std::string const& facility : facilities_) Mox::traceLevelIs(facility, 2, false);
    // Without this the sink would go on writing through a dangling pointer after the object is
    // gone.
    Mox::traceSinkIs(former_);
  }

  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> facilities_;
  std::vector<std::string> lines_;
  Mox::TraceSink former_;
};

using Make = std::function<Mox::Ptr<Cmdpipe::SchanCmd>(FrameFixture&)>;

// A write of every kind, where it goes on the device, what it leaves there, and its two lines.
struct FrameCase {
  std::string what;
  // A function and not a command, because the table is built without a fixture, while the command
  // needs the one of the running test.
  Make make;
  U32 address;
  KbpValue value;
  std::string replay;
  std::string trace;
};

class FrameTest : public FrameFixture, public testing::WithParamInterface<FrameCase> {};

// The 18 words are the header, a fixed word and 64 bytes of data. The data end in the 10-byte
// value at bytes 58 to 67 and the 4-byte address at bytes 68 to 71, so bytes 8 to 57 have to be
// zero.
TEST_P(FrameTest, AWriteIsA72ByteCmdletWithItsValueAndAddressAtTheEnd) {
  Mox::Ptr<Cmdpipe::SchanCmd> const cmd = GetParam().make(*this);
  Lines lines({"KbpSchanCmd", "PeloTcam"});
  Words const cmdlet = encode(*cmd);

  EXPECT_EQ(cmd->dwc_write(), 18U);
  EXPECT_EQ(cmdlet[0], kbpWriteHeader);
  EXPECT_EQ(cmdlet[1], 0xFDU);
  EXPECT_THAT(Words(cmdlet.begin() + 2, cmdlet.begin() + 14), testing::Each(0U));
  EXPECT_EQ(cmdlet[14] & 0xFFFF, 0U);  // bytes 56 and 57
  EXPECT_EQ(cmdlet[18], unwritten);
  // One encode gives one line per facility, the PeloTcam line first. The lines have to be taken
  // before written() is called, which encodes the command again and would double them.
  EXPECT_THAT(lines.take(),
              ElementsAre("PeloTcam: " + GetParam().trace, "KbpSchanCmd: " + GetParam().replay));
  EXPECT_EQ(written(*cmd, GetParam().address), GetParam().value);
}

// The replay text splits the value into five groups of 16 bits, highest first: 0x00FFFFFFFFFFFFFF
// becomes 0x0000 0x00ff 0xffff 0xffff 0xffff.
INSTANTIATE_TEST_SUITE_P(
    EveryRegister, FrameTest,
    testing::Values(
        FrameCase{"LowPowerModeControl",
                  [](FrameFixture& f) {
                    return lowPowerModeControlWriteCmdFactory(faps({0}), f.platform);
                  },
                  0x10,
                  {},
                  "kbp 49:00.0 write 0 0x00000010 0x0000 0x0000 0x0000 0x0000 0x0000 # "
                  "LowPowerModeControl",
                  "# LowPowerModeControlWriteCmd fapmask:{0} address:0x10"},
        FrameCase{
            "UdaConfiguration",
            [](FrameFixture& f) { return udaConfigurationWriteCmdFactory(faps({0}), f.platform); },
            0x11,
            {0, 0xFFFF},
            "kbp 49:00.0 write 0 0x00000011 0x0000 0x0000 0x0000 0x0000 0xffff # "
            "UdaConfiguration",
            "# UdaConfigurationWriteCmd fapmask:{0} address:0x11"},
        FrameCase{"BlockNConfiguration",
                  [](FrameFixture& f) { return f.block29(); },
                  0x13A0,
                  {0, 0x52803},
                  "kbp 49:00.0 write 0 0x000013a0 0x0000 0x0000 0x0000 0x0005 0x2803 # "
                  "Block29Configuration",
                  "# BlockNConfigurationWriteCmd fapmask:{0} address:0x13a0 block:29 uda:40 "
                  "baseAddr:0xa5000"},
        FrameCase{"LtrBlockSelectX",
                  [](FrameFixture& f) {
                    // Table 5 starts at 0x8500, that is 0x8000 + 5 * 0x100. A bank has eight
                    // blocks with one bit each, so bank 0 fills bits 0 to 7 and bank 3 bits 24 to
                    // 31. Bank 21 would start at bit 168 and does not show in this register.
                    return f.ltr(ltrBlockSelectXWriteCmdFactory, allFaps, f.table5, U8{0});
                  },
                  0x8500,
                  {0, 0xFF0000FF},
                  "kbp 49:00.0 write 0 0x00008500 0x0000 0x0000 0x0000 0xff00 0x00ff # "
                  "LtrBlockSelect0",
                  "# LtrBlockSelectXWriteCmd fapmask:{0} address:0x8500 reg:0 "
                  "blockSelect:0xff0000ff"},
        FrameCase{"LtrSuperblockKpuSelect",
                  [](FrameFixture& f) {
                    // Two bits per bank: with KPU 1 on banks 0, 3 and 21, bits 0, 6 and 42 are
                    // set, and 0x1 + 0x40 + 0x40000000000 is 0x40000000041.
                    return f.ltr(ltrSuperblockKpuSelectWriteCmdFactory, allFaps, f.table5);
                  },
                  0x8504,
                  {0, 0x40000000041},
                  "kbp 49:00.0 write 0 0x00008504 0x0000 0x0000 0x0400 0x0000 0x0041 # "
                  "LtrSuperblockKpuSelect",
                  "# LtrSuperblockKpuSelectWriteCmd fapmask:{0} address:0x8504 "
                  "sbKeySelect:0x40000000041"},
        FrameCase{"LtrParallelSearchX",
                  [](FrameFixture& f) {
                    // Register 5 covers banks 20 to 23 with two bits per block, so a bank takes 16
                    // bits. Of the three granted banks only 21 falls into it, at bits 16 to 31,
                    // where eight pairs of 01 read 0x5555.
                    return f.ltr(ltrParallelSearchXWriteCmdFactory, allFaps, f.table5, U8{5});
                  },
                  0x850D,
                  {0, 0x55550000},
                  "kbp 49:00.0 write 0 0x0000850d 0x0000 0x0000 0x0000 0x5555 0x0000 # "
                  "LtrParallelSelect5",
                  "# LtrParallelSearchXWriteCmd fapmask:{0} address:0x850d reg:5 "
                  "parallelSearchSelect:0x55550000"},
        FrameCase{"LtrRangeInsertion0",
                  [](FrameFixture& f) {
                    return f.ltr(ltrRangeInsertion0WriteCmdFactory, allFaps, f.table5);
                  },
                  0x8510,
                  {0, 0x00FFFFFFFFFFFFFF},
                  "kbp 49:00.0 write 0 0x00008510 0x0000 0x00ff 0xffff 0xffff 0xffff # "
                  "LtrRangeInsertion0",
                  "# LtrRangeInsertion0WriteCmd fapmask:{0} address:0x8510"},
        FrameCase{"LtrRangeInsertion1",
                  [](FrameFixture& f) {
                    return f.ltr(ltrRangeInsertion1WriteCmdFactory, allFaps, f.table5);
                  },
                  0x8511,
                  {0, 0x00FFFFFFFFFFFFFF},
                  "kbp 49:00.0 write 0 0x00008511 0x0000 0x00ff 0xffff 0xffff 0xffff # "
                  "LtrRangeInsertion1",
                  "# LtrRangeInsertion1WriteCmd fapmask:{0} address:0x8511"},
        FrameCase{"LtrExtendedCapability0",
                  [](FrameFixture& f) {
                    return f.ltr(ltrExtendedCapability0WriteCmdFactory, allFaps, f.table5);
                  },
                  0x8512,
                  {0, 0x3FFC},
                  "kbp 49:00.0 write 0 0x00008512 0x0000 0x0000 0x0000 0x0000 0x3ffc # "
                  "LtrExtendedCapability0",
                  "# LtrExtendedCapability0WriteCmd fapmask:{0} address:0x8512"},
        FrameCase{"LtrKpuNKeyConstruction0",
                  [](FrameFixture& f) {
                    return f.ltr(ltrKpuNKeyConstruction0WriteCmdFactory, allFaps, f.table5, Kpu(1));
                  },
                  0x8522,
                  {0, 0xCB786},
                  "kbp 49:00.0 write 0 0x00008522 0x0000 0x0000 0x0000 0x000c 0xb786 # "
                  "LtrKpu1KeyConstruction0",
                  "# LtrKpuNKeyConstruction0WriteCmd fapmask:{0} address:0x8522 kpu:1"},
        FrameCase{"LtrKpuNKeyConstruction1",
                  [](FrameFixture& f) {
                    // The KPUs have two registers each from 0x8520 on, so register 1 of KPU 3 is
                    // at 0x8520 + 2 * 3 + 1 = 0x8527. Table 5 has no database on this KPU, and the
                    // expected value is zero.
                    return f.ltr(ltrKpuNKeyConstruction1WriteCmdFactory, allFaps, f.table5, Kpu(3));
                  },
                  0x8527,
                  {},
                  "kbp 49:00.0 write 0 0x00008527 0x0000 0x0000 0x0000 0x0000 0x0000 # "
                  "LtrKpu3KeyConstruction1",
                  "# LtrKpuNKeyConstruction1WriteCmd fapmask:{0} address:0x8527 kpu:3"},
        FrameCase{"LtrOpcodeExtension",
                  [](FrameFixture& f) {
                    return f.ltr(ltrOpcodeExtensionWriteCmdFactory, allFaps, f.table5);
                  },
                  0x8513,
                  {0, 0xFC},
                  "kbp 49:00.0 write 0 0x00008513 0x0000 0x0000 0x0000 0x0000 0x00fc # "
                  "LtrOpcodeExtension",
                  "# LtrOpcodeExtensionWriteCmd fapmask:{0} address:0x8513"}),
    [](auto const& info) { return info.param.what; });

using ElkFrameTest = FrameFixture;

// The value 0x00052803 ends in the bytes 00 05 28 03, and a word read from them with the lowest
// byte first is 0x03280500. In the same way the address bytes 00 00 13 a0 give 0xa0130000.
TEST_F(ElkFrameTest, TheValueAndTheHeaderGoOutMostSignificantByteFirst) {
  // 0x52803 at bytes 58 to 67 and the address 0x13a0 at bytes 68 to 71.
  EXPECT_EQ(encode(*block29()), (Words{kbpWriteHeader, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0x03280500, 0xA0130000, unwritten}));
}

// Calls the two steps on plain arrays, without a command. The line takes the first byte as the
// lowest, so the header 01 02 03 04 prints as 0x04030201, and the last two image bytes, 09 0a,
// come first as 0x0a09.
TEST(ElkWriteCmdTest, TheReplayLineReadsTheBytesBeforeTheyAreReversed) {
  std::array<U8, 4> header{0x01, 0x02, 0x03, 0x04};
  std::array<U8, 10> image{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
  TraceCapture replay({2}, "KbpSchanCmd");
  printWriteCmd(header.data(), image.data(), "Block13Configuration");
  EXPECT_THAT(replay.take(), ElementsAre("kbp 49:00.0 write 0 0x04030201 0x0a09 0x0807 0x0605 "
                                         "0x0403 0x0201 # Block13Configuration"));

  // Header and image are reversed in place, apart from each other. Printing has to come first:
  // after this call the header would read 0x01020304.
  doByteSwap(header.data(), image.data());
  EXPECT_EQ(header, (std::array<U8, 4>{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(image,
            (std::array<U8, 10>{0x0A, 0x09, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
}

TEST_F(ElkFrameTest, EachFacilityHasItsOwnLineAndNeitherChangesTheCmdlet) {
  Mox::Ptr<BlockNConfigurationWriteCmd> const cmd = block29();
  Words const quiet = encode(*cmd);
  std::string const replay =
      "KbpSchanCmd: kbp 49:00.0 write 0 0x000013a0 0x0000 0x0000 0x0000 0x0005 0x2803 # "
      "Block29Configuration";
  std::string const trace =
      "PeloTcam: # BlockNConfigurationWriteCmd fapmask:{0} address:0x13a0 block:29 uda:40 "
      "baseAddr:0xa5000";
  {
    // The block ends this Lines before the next one starts, which switches KbpSchanCmd off again;
    // otherwise its replay line would turn up among the PeloTcam lines.
    Lines lines({"KbpSchanCmd"});
    EXPECT_EQ(encode(*cmd), quiet);
    EXPECT_EQ(encode(*cmd), quiet);
    EXPECT_THAT(lines.take(), ElementsAre(replay, replay));
  }
  Lines lines({"PeloTcam"});
  EXPECT_EQ(encode(*cmd), quiet);
  EXPECT_THAT(lines.take(), ElementsAre(trace));
}

TEST_F(ElkFrameTest, ANopIsTwoWordsAndTracesNothing) {
  // Both facilities are on, so an empty list means that the NOP has no line, not that nobody
  // listened.
  Lines lines({"KbpSchanCmd", "PeloTcam"});
  Mox::Ptr<NopWriteCmd> const nop = nopWriteCmdFactory(faps({0, 1}), platform);
  EXPECT_EQ(nop->dwc_write(), 2U);
  EXPECT_EQ(encode(*nop), (Words{0xEC000000, 0, unwritten}));
  EXPECT_THAT(lines.take(), IsEmpty());
}

TEST_F(ElkFrameTest, AChipTypeWithoutAKbpIsOurMistake) {
  // The braces are a value-initialised ChipType, not the default argument model5. The matcher is
  // given the text of the asserted expression, so renaming a variable in it breaks this test.
  EXPECT_THAT([&] { encode(*lowPowerModeControlWriteCmdFactory(faps({0}), platform), {}); },
              FailsAssertion("kbpLowPowerModeControl.getSchanAddress( kbpAddr, srcBlk, dstBlk, 0, "
                             "0 )"));
  EXPECT_THAT(
      [&] {
        encode(*ltr(ltrParallelSearchXWriteCmdFactory, allFaps, table5, U8{1}), ChipType::unknown);
      },
      FailsAssertion("kbpLtrParallelSearchX.getSchanAddress( kbpAddr, srcBlk, dstBlk, 0, 0, "
                     "regNum() )"));
}

}  // namespace
}  // namespace KbpTest
