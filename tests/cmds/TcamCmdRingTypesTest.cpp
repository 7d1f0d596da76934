#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "cmds/CmdsFixture.h"

namespace CmdsTest {
namespace {

using testing::ElementsAreArray;

constexpr U32 dmaAddress = 0x12340000;

using Cmd = Mox::Ptr<Cmdpipe::SchanCmd>;

// A command that fails the assertion `condition` on each of the chip types, and encodes nothing.
struct Refusal {
  Cmd cmd;
  Chips chips;
  std::string condition;
};

void expectRefusals(std::vector<Refusal> const& refusals) {
  for (auto const& [cmd, chips, condition] : refusals) {
    for (U32 const chipType : chips) {
      SCOPED_TRACE(testing::Message() << condition << " on chip type " << chipType);
      EXPECT_THAT([&] { encode(*cmd, chipType); }, FailsAssertion(condition));
    }
  }
}

// One command of each class, for FAP 3.
class TcamCmdRingTypesTest : public Fap3Fixture {
 protected:
  Cmd const accessProfile =
      tcamAccessProfileWriteCmdFactory(mask, platform, db5, fap(3), localStatus, db5Info);
  Cmd const pdProfile =
      tcamPdProfileWriteCmdFactory(mask, platform, db5, fap(3), localStatus, db5Info);
  Cmd const bankBlockOwner =
      tcamBankBlockOwnerWriteCmdFactory(mask, platform, db5, fap(3), localStatus);
  Cmd const parityMachine =
      tcamParityMachineConfigurationWriteCmdFactory(mask, platform, db5, fap(3), localStatus);
  Cmd const resetBlock = tcamResetBlockWriteCmdFactory(mask, platform, 0x2A5);
  Cmd const manager0 = tcamManager0CmdFactory(mask, platform);
  Cmd const manager1 = tcamManager1CmdFactory(mask, platform, 5);
  Cmd const nop = tcamNopWriteCmdFactory(mask, platform);
  Cmd const queryFailure = tcamQueryFailureCmdFactory(mask, platform);
  Cmd const initAccessProfile = tcamInitWriteCmdFactory(
      mask, platform, TcamInitWriteCmd::accessProfileTable, 1, dmaAddress, 47);
  Cmd const initPdProfile =
      tcamInitWriteCmdFactory(mask, platform, TcamInitWriteCmd::pdProfileTable, 1, dmaAddress, 47);
  Cmd const hitBanks4To7 = tcamActionHitWriteCmdFactory(
      mask, platform, HitTableType::TableIhbTcamActionHitIndication, 4, 4, dmaAddress);
  Cmd const hitTable24 = tcamActionHitWriteCmdFactory(
      mask, platform, HitTableType::TableIhbTcamActionHitIndication_24, 0, 1, dmaAddress);
  Cmd const hitTable28 = tcamActionHitWriteCmdFactory(
      mask, platform, HitTableType::TableIhbTcamActionHitIndication_28, 0, 1, dmaAddress);
};

// Word 0 is the header: the opcode in bits 26 to 31, the destination block in bits 19 to 25 (53 on
// chip types 3 and 4, 63 on 5, 7, 8 and 9, 70 on 10) and the data bytes in bits 0 to 11.
TEST_F(TcamCmdRingTypesTest, TheProfileWritesOnEachLayout) {
  // clang-format off
  // Chip types 3 and 4 place the key size, the and-bits and the or-bits 4 bits lower.
  expectCmdlets(*accessProfile, {
      {{3, 4},       {0x25A80008, 0x019D001A, 0xAC000033, 0x0000002D}},
      {{5, 7, 8, 9}, {0x25F80008, 0x1C10001A, 0x0C000033, 0x000002DA}},
      {{10},         {0x26300008, 0x1C10001A, 0x0C000033, 0x000002DA}},
  });
  expectCmdlets(*pdProfile, {
      {{3, 4},       {0x25A80004, 0x019E001A, 0x2005}},
      {{5, 7, 8, 9}, {0x25F80004, 0x1C20001A, 0x2005}},
      {{10},         {0x26300004, 0x1C20001A, 0x2005}},
  });
  // clang-format on
}

TEST_F(TcamCmdRingTypesTest, TheRegisterWritesOnEachLayout) {
  // clang-format off
  expectCmdlets(*bankBlockOwner, {
      {{3, 4},       {0x35A80004, 0x304, 0x0123ABCD}},
      {{5, 7, 8, 9}, {0x35F80004, 0x524, 0x0123ABCD}},
      {{10},         {0x36300004, 0x524, 0x0123ABCD}},
  });
  // A sweep interval of 255, and the allocated banks.
  expectCmdlets(*parityMachine, {
      {{5, 7, 8, 9}, {0x35F80008, 0x52A, 0xFF, 0xF}},
      {{10},         {0x36300008, 0x52A, 0xFF, 0xF}},
  });
  expectCmdlets(*resetBlock, {
      {{3, 4},       {0x35A80004, 0x303, 0x2A5}},
      {{5, 7, 8, 9}, {0x35F80004, 0x523, 0x2A5}},
      {{10},         {0x36300004, 0x523, 0x2A5}},
  });
  expectCmdlets(*tcamResetBlockWriteCmdFactory(mask, platform, 0), {
      {{3},          {0x35A80004, 0x303, 0}},
  });
  expectCmdlets(*manager0, {
      {{3, 4},       {0x35A80004, 0x300, 1}},
      {{5, 7, 8, 9}, {0x35F80004, 0x520, 1}},
      {{10},         {0x36300004, 0x520, 1}},
  });
  // Bank 5 is bits 30 and 32 of the register on chip types 3, 4, 8 and 9, bits 33 and 35 on the
  // others; bank 15 is bits 30 to 33, or 33 to 36.
  expectCmdlets(*manager1, {
      {{3, 4},       {0x35A80008, 0x301, 0x40000000, 0x1}},
      {{8, 9},       {0x35F80008, 0x521, 0x40000000, 0x1}},
      {{5, 7},       {0x35F80008, 0x521, 0,          0xA}},
      {{10},         {0x36300008, 0x521, 0,          0xA}},
  });
  expectCmdlets(*tcamManager1CmdFactory(mask, platform, 15), {
      {{3},          {0x35A80008, 0x301, 0xC0000000, 0x3}},
      {{9},          {0x35F80008, 0x521, 0xC0000000, 0x3}},
      {{7},          {0x35F80008, 0x521, 0,          0x1E}},
  });
  // clang-format on
}

TEST_F(TcamCmdRingTypesTest, TheReadAndTheNopOnEachLayout) {
  // clang-format off
  // A header with word 1 zero, for any chip type.
  expectCmdlets(*nop, {
      {{3, 4, 5, 6, 7, 8, 9, 10, 0}, {0xEC000000, 0}},
  });
  // The header and the address: the answer has no place in the cmdlet.
  expectCmdlets(*queryFailure, {
      {{3, 4},       {0x2DA80000, 0x30F}},
      {{5, 7, 8, 9}, {0x2DF80000, 0x530}},
      {{10},         {0x2E300000, 0x530}},
  });
  // clang-format on
}

TEST_F(TcamCmdRingTypesTest, TheDmaWritesOnEachLayout) {
  // clang-format off
  // Behind the address: the bus address of the entries, the bytes of one and their number.
  expectCmdlets(*initAccessProfile, {
      {{3, 4},       {0x19A80000, 0x019D0001, dmaAddress, 8, 47}},
      {{5, 7, 8, 9}, {0x19F80000, 0x1C100001, dmaAddress, 8, 47}},
      {{10},         {0x1A300000, 0x1C100001, dmaAddress, 8, 47}},
  });
  expectCmdlets(*initPdProfile, {
      {{3, 4},       {0x19A80000, 0x019E0001, dmaAddress, 4, 47}},
      {{5, 7, 8, 9}, {0x19F80000, 0x1C200001, dmaAddress, 4, 47}},
      {{10},         {0x1A300000, 0x1C200001, dmaAddress, 4, 47}},
  });
  // Banks 4 to 7 are arrays 8 to 15: of 128 rows on chip types 3, 4, 8 and 9, of 256 on the others.
  expectCmdlets(*hitBanks4To7, {
      {{3, 4},       {0x19A80000, 0x01AD0400, dmaAddress, 4, 0x400}},
      {{8, 9},       {0x19F80000, 0x1D300400, dmaAddress, 4, 0x400}},
      {{5, 7},       {0x19F80000, 0x1D300800, dmaAddress, 4, 0x800}},
      {{10},         {0x1A300000, 0x1D300800, dmaAddress, 4, 0x800}},
  });
  expectCmdlets(*tcamActionHitWriteCmdFactory(
                    mask, platform, HitTableType::TableIhbTcamActionHitIndication, 11, 1, 0x40), {
      {{3},          {0x19A80000, 0x01AD0B00, 0x40, 4, 0x100}},
  });
  expectCmdlets(*hitTable24, {
      {{3, 4},       {0x19A80000, 0x01C50000, dmaAddress, 4, 16}},
      {{5, 7, 8, 9}, {0x19F80000, 0x1EB00180, dmaAddress, 4, 16}},
      {{10},         {0x1A300000, 0x1EB00180, dmaAddress, 4, 16}},
  });
  expectCmdlets(*hitTable28, {
      {{5, 7, 8, 9}, {0x19F80000, 0x1EB001C0, dmaAddress, 4, 16}},
      {{10},         {0x1A300000, 0x1EB001C0, dmaAddress, 4, 16}},
  });
  // clang-format on
}

// Each hit table type clears the rows of its own table: bank 0 of the arrayed table is arrays 0
// and 1, and a numbered table is one bank's 16 rows. The first chip group lacks tables 28 to 31.
TEST_F(TcamCmdRingTypesTest, EachHitTableTypeWritesItsOwnTable) {
  struct Row {
    U32 tableType;
    U32 addressOn3;  // 0 where chip type 3 lacks the table
    U32 rowsOn3;
    U32 addressOn10;
    U32 rowsOn10;
  };
  // clang-format off
  std::vector<Row> const rows = {
      // type  chip type 3          chip type 10
      {0,      0x01AD0000, 0x100,   0x1D300000, 0x200},
      {1,      0x01C50000, 16,      0x1EB00180, 16},
      {2,      0x01C60000, 16,      0x1EB00190, 16},
      {3,      0x01C70000, 16,      0x1EB001A0, 16},
      {4,      0x01C80000, 16,      0x1EB001B0, 16},
      {5,      0,          0,       0x1EB001C0, 16},
      {6,      0,          0,       0x1EB001D0, 16},
      {7,      0,          0,       0x1EB001E0, 16},
      {8,      0,          0,       0x1EB001F0, 16},
  };
  // clang-format on
  for (Row const& row : rows) {
    SCOPED_TRACE(testing::Message() << "table type " << row.tableType);
    Cmd const cmd = tcamActionHitWriteCmdFactory(
        mask, platform, static_cast<HitTableType>(row.tableType), 0, 1, dmaAddress);
    expectCmdlets(*cmd, {{{10}, {0x1A300000, row.addressOn10, dmaAddress, 4, row.rowsOn10}}});
    if (row.addressOn3 == 0) {
      expectRefusals({{cmd, {3}, "asicBase->getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"}});
    } else {
      expectCmdlets(*cmd, {{{3}, {0x19A80000, row.addressOn3, dmaAddress, 4, row.rowsOn3}}});
    }
  }
}

TEST_F(TcamCmdRingTypesTest, TheLengthsDoNotDependOnTheChipType) {
  struct Lengths {
    Cmd cmd;
    U32 cmdletWords;
    U32 answerWords;
  };
  for (auto const& [cmd, cmdletWords, answerWords] : std::vector<Lengths>{
           {accessProfile, 4, 0},
           {pdProfile, 3, 0},
           {bankBlockOwner, 3, 0},
           {parityMachine, 4, 0},
           {resetBlock, 3, 0},
           {manager0, 3, 0},
           {manager1, 4, 0},
           {nop, 2, 0},
           {queryFailure, 2, 2},  // the register has 3 or 4 words
           {initAccessProfile, 5, 0},
           {hitBanks4To7, 5, 0},
       }) {
    EXPECT_EQ(cmd->dwc_write(), cmdletWords);
    EXPECT_EQ(cmd->dwc_read(), answerWords);
  }
}

// The register's width, asked for first, has no answer for a chip type without the register.
TEST_F(TcamCmdRingTypesTest, AChipTypeWithoutTheRegisterOrTableGetsNoCmdlet) {
  std::string const profileCheck =
      "asicBase->getSchanAddress( schanAddr, srcBlk, dstBlk, 0, index() )";
  std::string const hitCheck = "asicBase->getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )";
  expectRefusals({
      {accessProfile, {0, 6, 11, 300}, "0"},
      {pdProfile, {0, 6, 11}, "0"},
      {bankBlockOwner, {0, 6, 11}, "0"},
      {parityMachine, {3, 4, 6, 11}, "0"},
      {resetBlock, {0, 6, 11}, "0"},
      {manager0, {0, 6, 11}, "0"},
      {manager1, {0, 6, 11}, "0"},
      {queryFailure,
       {0, 6, 11},
       "ihbTcamQueryFailure.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )"},
      {initAccessProfile, {0, 6, 11}, profileCheck},
      {initPdProfile, {0, 6, 11}, profileCheck},
      {hitBanks4To7, {0, 6, 11}, hitCheck},
      {hitTable24, {0, 6, 11}, hitCheck},
      {hitTable28, {3, 4, 6}, hitCheck},
  });
}

// The descriptors refuse a value that is wider than its field on the chip type; the commands
// refuse a table that they do not know, and a run of entries that does not end inside its table.
TEST_F(TcamCmdRingTypesTest, AValueThatTheFieldOrTheTableCannotHoldIsRefused) {
  granted(fap(3), db(6), 0x4000);  // bank 14, which chip types 3 and 4 lack
  Mox::Ptr<TcamDbInfo const> const db6Info = dbInfo(db(6), {.profileIndex = 1});
  record(fap(4)).bankOwnerBitmapIs(0x30000000);
  auto const profile = [&](DbProperties const& properties, U8 index = 0) {
    Mox::Ptr<TcamAccessProfileWriteCmd> const cmd = tcamAccessProfileWriteCmdFactory(
        mask, platform, db5, fap(3), localStatus, dbInfo(db5, properties));
    cmd->profileIndexIs(DbProfileIndex(index));
    return cmd;
  };
  auto const init = [&](U32 tableType, U32 index, U32 count) {
    return tcamInitWriteCmdFactory(mask, platform, tableType, index, dmaAddress, count);
  };
  auto const hit = [&](U32 tableType, U32 bank, U32 numBanks) {
    return tcamActionHitWriteCmdFactory(mask, platform, static_cast<HitTableType>(tableType), bank,
                                        numBanks, dmaAddress);
  };
  std::string const outsideTable = "firstRow + count <= table.rows()";
  expectRefusals({
      {tcamAccessProfileWriteCmdFactory(mask, platform, db(6), fap(3), localStatus, db6Info),
       {3, 4},
       "actionBitmap <= 0xfffffff"},
      {tcamPdProfileWriteCmdFactory(mask, platform, db(6), fap(3), localStatus, db6Info),
       {3, 4},
       "bitmap <= 0x3fff"},
      {profile({.keySize = static_cast<DbKeySize>(4)}), {3, 10}, "keySize <= 0x3"},
      {profile({.keySize = static_cast<DbKeySize>(0x103)}),
       {10},
       "number <= std::numeric_limits<U8>::max()"},
      {profile({.andBits = 0x10}), {3, 10}, "_and <= 0xf"},
      {profile({.orBits = 0x10}), {3, 10}, "_or <= 0xf"},
      {profile({.profileIndex = 47}, 48), {3, 10}, "tableEntry < 48"},
      {profile({.profileIndex = 48}), {10}, "tableEntry < 48"},
      {tcamBankBlockOwnerWriteCmdFactory(mask, platform, db5, fap(4), localStatus),
       {3, 4},
       "tcamBankBlockOwner <= 0xfffffff"},
      {tcamResetBlockWriteCmdFactory(mask, platform, 0x4000),
       {3, 4},
       "tcamResetBlockBitmap <= 0x3fff"},
      {tcamManager1CmdFactory(mask, platform, 16), {3, 5, 10}, "tcamManagerBank <= 0xf"},
      {init(1, 0, 1), {3, 10}, "0"},
      {init(TcamInitWriteCmd::pdProfileTable, 48, 0), {3, 10}, "tableEntry < 48"},
      {init(TcamInitWriteCmd::accessProfileTable, 40, 9), {3, 10}, outsideTable},
      {init(TcamInitWriteCmd::pdProfileTable, 1, 0xFFFFFFFF), {3}, outsideTable},
      {hit(9, 0, 1), {3, 10}, "0"},
      {hit(0, 11, 2), {3, 10}, outsideTable},
      {hit(0, 0xFFFFFFFF, 1), {3}, outsideTable},
      {hit(1, 1, 1), {3, 10}, outsideTable},
      {hit(8, 0, 2), {10}, outsideTable},
  });
  EXPECT_THAT(encode(*tcamResetBlockWriteCmdFactory(mask, platform, 0x4000), 5),
              ElementsAreArray({0x35F80004, 0x523, 0x4000}));
}

// The entry to each operation at level 8, the values written at level 2. Lines of some commands
// keep their own spelling, and a number behind the first hexadecimal one is hexadecimal too.
TEST_F(TcamCmdRingTypesTest, TraceLines) {
  struct Lines {
    Cmd cmd;
    U32 chipType;
    std::vector<std::string> entries;
    std::vector<std::string> values;
  };
  // clang-format off
  std::vector<Lines> const commands = {
      {accessProfile, 3, {
           "TcamAccessProfileWriteCmd::dwc_write",
           "TcamAccessProfileWriteCmd::fillSchanCmdlet",
           "TcamAccessProfileWriteCmd::dwc_write"}, {
           "TcamAccessProfileWriteCmd::fillSchanCmdlet db: 5 grantBitmap: 0x2005 primaryDb: 18 "
           "keySize: 2 nextProfileFor320bitKey: 0",
           "TcamAccessProfileWriteCmd::fillSchanCmdlet fapmask: {3} address: 0x19d001a index: 1a "
           "bitmap: 0xc000033 keySize: 2 orBits: 5 andBits: b"}},
      {pdProfile, 10, {
           "TcamPdProfileWriteCmd::dwc_write",
           "TcamPdProfileWriteCmd::fillSchanCmdlet",
           "TcamPdProfileWriteCmd::dwc_write"}, {
           "TcamPdProfileWriteCmd::fillSchanCmdlet address: 0x1c20001a bitmap: 0x2005"}},
      {bankBlockOwner, 5, {
           "TcamBankBlockOwnerWriteCmd::dwc_write",
           "TcamBankBlockOwnerWriteCmd::fillSchanCmdletchipType: 5, coreId: 2",
           "TcamBankBlockOwnerWriteCmd::dwc_write"}, {
           "TcamBankBlockOwnerWriteCmd::fillSchanCmdlet address: 0x524 bitmap: 0x123abcd"}},
      {parityMachine, 5, {
           "PpdbATcamParityMachineConfigurationWriteCmd::dwc_write",
           "PpdbATcamParityMachineConfigruationWriteCmd::fillSchanCmdlet",
           "PpdbATcamParityMachineConfigurationWriteCmd::dwc_write"}, {
           "PpdbATcamParityMachineConfigurationWriteCmd::fillSchanCmdlet address: 0x52a "
           "bitmap: 0xffff0"}},
      {resetBlock, 3, {
           "TcamResetBlockWriteCmd::dwc_write",
           "TcamResetBlockWriteCmd::fillSchanCmdlet",
           "TcamResetBlockWriteCmd::dwc_write"}, {
           "TcamResetBlockWriteCmd::fillSchanCmdlet address: 0x303 bitmap: 0x2a5"}},
      {manager0, 3, {
           "TcamManager0Cmd::fillSchanCmdlet"}, {
           "TcamManager0Cmd::fillSchanCmdlet address: 0x300"}},
      {tcamManager1CmdFactory(mask, platform, 15), 3, {
           "TcamManager1Cmd::fillSchanCmdlet"}, {
           "TcamManager1Cmd::fillSchanCmdlet address: 0x301 bank: f"}},
      {nop, 3, {
           "TcamNopWriteCmd::dwc_write",
           "TcamNopWriteCmd::fillSchanCmdlet",
           "TcamNopWriteCmd::dwc_write"}, {}},
      {queryFailure, 3, {
           "TcamQueryFailureCmd::fillSchanCmdlet"}, {
           "TcamQueryFailure::fillSchanCmdlet address: 0x30f"}},
      {initAccessProfile, 5, {
           "TcamInitWriteCmd::dwc_write",
           "TcamInitWriteCmd::fillSchanCmdlet"}, {
           "TcamInitWriteCmd::fillSchanCmdlet address: 0x1c100001 entrySize: 0x8 count: 0x2f"}},
      {hitBanks4To7, 5, {
           "TcamActionHitWriteCmd::dwc_write",
           "TcamActionHitWriteCmd::fillSchanCmdlet",
           "TcamActionHitWriteCmd::dwc_write"}, {
           "TcamActionHitWriteCmd::fillSchanCmdlet address: 0x1d300800 entrySize: 0x4 "
           "count: 0x800"}},
  };
  // clang-format on
  auto const linesAt = [](unsigned level, Lines const& command) {
    TraceCapture capture({level});
    encode(*command.cmd, command.chipType, 2);
    return capture.take();
  };
  for (Lines const& command : commands) {
    SCOPED_TRACE(command.entries.back());
    EXPECT_THAT(linesAt(8, command), ElementsAreArray(command.entries));
    EXPECT_THAT(linesAt(2, command), ElementsAreArray(command.values));
  }
}

}  // namespace
}  // namespace CmdsTest
