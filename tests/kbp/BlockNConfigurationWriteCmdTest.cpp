/*
 * Checks the register write that configures one block of a KBP TCAM bank. A test sets up database
 * information per slice and, where needed, a UDA record per bank, then makes the command and
 * compares the encoded address and value. The key size comes from the UDA record if that has a
 * width, else from the database information of the first FAP in the mask. Both are read at
 * encoding, while the bank and block numbers are checked as soon as the command is made.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "kbp/BlockNConfigurationWriteCmd.h"
#include "kbp/KbpCmdFixture.h"

namespace KbpTest {
namespace {

using testing::ElementsAre;

// One block of a bank, the UDA bank behind the bank if it has one, and what the block's register
// then holds, at its address.
struct BlockCase {
  std::string what;
  U8 tcamBank;
  // Counts within the bank, from 0 to 7. The trace shows the number across all banks, bank * 8 +
  // block: block 5 of bank 3 is 29.
  U8 bankBlock;
  DbKeySize keySize;
  std::optional<U16> udaBank;
  // Ends up in bit 0 of the value: the disabled 320-bit case ends in 4, where an enabled one ends
  // in 5.
  bool enable;
  // 0x1000 + the block's number across all banks * 32, so block 29 is at 0x1000 + 0x3A0 = 0x13A0.
  U32 address;
  // The base address starts at bit 8, above the width and enable bits. UDA bank 40 and block 5
  // with 160-bit keys give 40 * 32 + 5 * 8 = 1320 = 0x528, hence 0x52803; with 320-bit keys 40 *
  // 32 + 5 * 4 = 1300 = 0x514, hence 0x51405.
  KbpValue value;
  // The trace line from the address digits on. Its baseAddr is the register's base address times
  // 512: 0x528 becomes 0xa5000.
  std::string trace;
};

class BlockTest : public KbpCmdFixture, public testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, ABlockIsEnabledWithItsWidthAndWhereItsResultsLieInTheUdaMemory) {
  BlockCase const& block = GetParam();
  dbInfo("slice1", db(5), block.keySize);
  // Without a record the write is still encoded, with UDA bank 0 as the base.
  if (block.udaBank) uda(block.tcamBank, db(5), *block.udaBank);
  auto const cmd =
      blockNConfigurationWriteCmdFactory(faps({0}), platform, db(5), localStatus, tcamStatus,
                                         TcamBank(block.tcamBank), block.bankBlock, block.enable);
  // Has to exist before the encoding below, which emits the line.
  TraceCapture trace({2});
  EXPECT_EQ(written(*cmd, block.address), block.value);
  EXPECT_THAT(trace.take(),
              ElementsAre("# BlockNConfigurationWriteCmd fapmask:{0} address:0x" + block.trace));
}

// The base address is the UDA bank * 32 + the block * 8 for 160-bit keys, whose banks each have
// two UDA banks, and the UDA bank * 32 + the block * 4 for 320-bit keys.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockTest,
                         testing::Values(BlockCase{"Bank3Block5",
                                                   3,
                                                   5,
                                                   DbKeySize::udaPair,
                                                   40,
                                                   true,
                                                   0x13A0,
                                                   {0, 0x52803},
                                                   "13a0 block:29 uda:40 baseAddr:0xa5000"},
                                         BlockCase{"Bank3Block5Of320BitKeys",
                                                   3,
                                                   5,
                                                   DbKeySize::bits320,
                                                   40,
                                                   true,
                                                   0x13A0,
                                                   {0, 0x51405},
                                                   "13a0 block:29 uda:40 baseAddr:0xa2800"},
                                         BlockCase{"BankWithoutUdaInformation",
                                                   0,
                                                   0,
                                                   DbKeySize::udaPair,
                                                   std::nullopt,
                                                   true,
                                                   0x1000,
                                                   {0, 0x3},
                                                   "1000 block:0 uda:0 baseAddr:0x0"},
                                         BlockCase{"LastBlockDisabled",
                                                   31,
                                                   7,
                                                   DbKeySize::bits320,
                                                   247,
                                                   false,
                                                   0x2FE0,
                                                   {0, 0x1EFC04},
                                                   "2fe0 block:255 uda:247 baseAddr:0x3df800"}),
                         [](auto const& info) { return info.param.what; });

using BlockNConfigurationWriteCmdTest = KbpCmdFixture;

TEST_F(BlockNConfigurationWriteCmdTest, TheFirstFapOfTheMaskDecidesTheKeySize) {
  dbInfo("slice1", db(5), DbKeySize::udaPair);
  dbInfo("slice2", db(5), DbKeySize::bits320);
  // This record carries no width, so the information decides. The same bank and block then give
  // different values for the two masks.
  uda(3, db(5), 40);
  auto const onFaps = [&](Cmdpipe::Fapmask const& mask) {
    return blockNConfigurationWriteCmdFactory(mask, platform, db(5), localStatus, tcamStatus,
                                              TcamBank(3), 5, true);
  };
  // FAP 1 takes its information from slice1 and FAP 2 from slice2. FAP 2 is in both masks but
  // decides only where it comes first.
  EXPECT_EQ(written(*onFaps(faps({1, 2})), 0x13A0), (KbpValue{0, 0x52803}));
  EXPECT_EQ(written(*onFaps(faps({2, 3})), 0x13A0), (KbpValue{0, 0x51405}));
}

// Records are kept per bank number, for every FAP that holds it: the block is as wide as the UDA
// banks that its record was made with, whatever the information of the first FAP says. A record
// written without a width leaves it to the information.
TEST_F(BlockNConfigurationWriteCmdTest, TheRecordsWidthDecidesTheKeySize) {
  dbInfo("slice1", db(5), DbKeySize::udaPair);
  // The last argument is the width: one UDA bank for the TCAM bank, as 320-bit keys have, which
  // contradicts the information set above.
  tcamStatus->udaInfoIs(KbpTcamUdaInfo(db(5), 1, TcamBank(3), UdaBank(40)), 1);
  auto const block = blockNConfigurationWriteCmdFactory(faps({0}), platform, db(5), localStatus,
                                                        tcamStatus, TcamBank(3), 5, true);
  EXPECT_EQ(written(*block, 0x13A0), (KbpValue{0, 0x51405}));
  // Replaces the record by one without a width, so the same command now follows the information:
  // 41 * 32 + 5 * 8 = 1352 = 0x548 with 160-bit keys.
  uda(3, db(5), 41);
  EXPECT_EQ(written(*block, 0x13A0), (KbpValue{0, 0x54803}));
}

TEST_F(BlockNConfigurationWriteCmdTest, ABlockBeyondTheLastBankIsRefused) {
  // Only makes the command and never encodes it, so the refusals come from its creation. Block 7
  // and bank 31, the last valid ones, are covered by the LastBlockDisabled case.
  auto const block = [&](U8 tcamBank, U8 bankBlock) {
    blockNConfigurationWriteCmdFactory(faps({0}), platform, db(5), localStatus, tcamStatus,
                                       TcamBank(tcamBank), bankBlock, true);
  };
  EXPECT_THAT([&] { block(0, 8); },
              RefusesWith("BlockNConfigurationWriteCmd::bankBlock < 0 or > "
                          "BlockNConfigurationWriteCmd::maxBankBlock not allowed"));
  EXPECT_THAT([&] { block(32, 0); },
              RefusesWith("BlockNConfigurationWriteCmd::tcamBank < 0 or > "
                          "BlockNConfigurationWriteCmd::maxTcamBank not allowed"));
}

// The information can change between the queueing of a write and its encoding.
TEST_F(BlockNConfigurationWriteCmdTest, AKeySizeThatIsGoneOrUnknownRefusesTheCmdlet) {
  dbInfo("slice1", db(5), static_cast<DbKeySize>(2));
  auto const blockOf = [&](Database database) {
    return blockNConfigurationWriteCmdFactory(faps({0}), platform, database, localStatus,
                                              tcamStatus, TcamBank(0), 0, true);
  };
  // The assignments below take place only if encode returns, so the final comparison shows that
  // neither refusal handed back any words.
  Words untouched(19, unwritten);
  EXPECT_THAT([&] { untouched = encode(*blockOf(db(5))); },
              RefusesWith("db 5 has key size 2, which the KBP cannot hold"));
  EXPECT_THAT([&] { untouched = encode(*blockOf(db(6))); },
              RefusesWith("no database information for db 6 on fap 0"));
  EXPECT_EQ(untouched, Words(19, unwritten));
}

}  // namespace
}  // namespace KbpTest
