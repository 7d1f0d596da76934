/*
 * Checks the register writes that program a logical table: which banks it searches, on which KPU,
 * and where each KPU's key lies in the search key. A case stores grants or database information,
 * makes a write command from a factory and compares the word encoded for its address. Commands
 * read that state when they are encoded, so the tests also change it after a command is made.
 * Register and KPU numbers, by contrast, are checked when the command is made.
 */
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "kbp/KbpCmdFixture.h"
#include "kbp/LtrBlockSelectXWriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction1WriteCmd.h"
#include "kbp/LtrParallelSearchXWriteCmd.h"
#include "kbp/LtrSuperblockKpuSelectWriteCmd.h"

namespace KbpTest {
namespace {

struct Grant {
  U32 fapId;
  U32 database;
  U32 kbpTcamBanks;
};

using Make = std::function<Mox::Ptr<Cmdpipe::SchanCmd>(KbpCmdFixture&, Mox::Ptr<LtrInfo> const&)>;

// Puts off making the command until the test has its fixture and table, as the cases are built
// before either exists. The closure holds copies of the factory, the FAP number and the extra
// arguments, since it outlives this call.
template <class Factory, class... Extra>
Make write(Factory factory, U32 fapId, Extra... extra) {
  return [=](KbpCmdFixture& f, Mox::Ptr<LtrInfo> const& table) {
    return f.ltr(factory, FapId(fapId), table, extra...);
  };
}

// Logical table 0 searches database 35 on KPU 0, 7 on KPU 1, 8 on KPU 2 and 9 on KPU 3; database
// 99 is none of its. A write of the table from these grants, and the word that it selects.
struct SelectCase {
  std::string what;
  std::vector<Grant> grants;
  Make make;
  // Table 0 has its block selects from 0x8000, the superblock select at 0x8004 and its parallel
  // searches from 0x8008, so parallel search 2 lies at 0x800A.
  U32 address;
  // Block select r covers banks 8r to 8r + 7 with one byte each, all ones when the bank is
  // searched. For r = 1, bank 8 (0x100) fills the lowest byte and bank 15 (0x8000) the highest,
  // while bank 9 stays 0 because only database 99 holds it.
  U64 word;
};

class SelectTest : public KbpCmdFixture, public testing::WithParamInterface<SelectCase> {};

// The grants are stored first and the table is made from the same four databases for each case, so
// the cases differ only in grants, command and FAP.
TEST_P(SelectTest, EachBankIsSelectedForTheDatabasesOfTheTableThatHoldIt) {
  for (Grant const& g : GetParam().grants) grant(FapId(g.fapId), db(g.database), g.kbpTcamBanks);
  Mox::Ptr<LtrInfo> const table0 = table(0, {{0, 35}, {1, 7}, {2, 8}, {3, 9}});
  EXPECT_EQ(written(*GetParam().make(*this, table0), GetParam().address),
            (KbpValue{0, GetParam().word}));
}

// The all-FAP number as a plain U32, which the case tables hold and the tests turn into a FapId.
constexpr U32 all = 0x7FE;

// Parallel search r covers banks 4r to 4r + 3 with 16 bits each, the KPU number repeated in 2-bit
// fields: for r = 2, bank 8 on KPU 1 gives 0x5555 and bank 11 on KPU 3 gives 0xFFFF. Bank 9, held
// for KPUs 0 and 2, reads 0. The superblock word has one 2-bit field for a bank, so bank 27 on KPU
// 2 sets bit 55. There a bank held for KPUs 1 and 2 has both bits set: bank 4 gives 3 in bits 8
// and 9, which is 0x300.
INSTANTIATE_TEST_SUITE_P(
    Words, SelectTest,
    testing::Values(SelectCase{"BlockSelect1",
                               {{all, 7, 0x100}, {all, 9, 0x8000}, {all, 99, 0x200}},
                               write(ltrBlockSelectXWriteCmdFactory, all, U8{1}),
                               0x8001,
                               0xFF000000000000FF},
                    SelectCase{"BlockSelect3OfBanksHeldTwice",
                               {{all, 35, 0x01000000}, {all, 8, 0x09000000}},
                               write(ltrBlockSelectXWriteCmdFactory, all, U8{3}),
                               0x8003,
                               0xFF0000FF},
                    SelectCase{
                        "ParallelSearch2",
                        {{all, 7, 0x100}, {all, 9, 0x800}, {all, 35, 0x200}, {all, 8, 0x200}},
                        write(ltrParallelSearchXWriteCmdFactory, all, U8{2}),
                        0x800A,
                        0xFFFF000000005555},
                    SelectCase{"ParallelSearch6OfKpu2",
                               {{all, 8, 0x08000000}},
                               write(ltrParallelSearchXWriteCmdFactory, all, U8{6}),
                               0x800E,
                               0xAAAA000000000000},
                    SelectCase{"SuperblockOfKpu2",
                               {{all, 8, 0x08000001}},
                               write(ltrSuperblockKpuSelectWriteCmdFactory, all),
                               0x8004,
                               0x0080000000000002},
                    SelectCase{"SuperblockOfABankHeldTwice",
                               {{all, 7, 0x10}, {all, 8, 0x10}, {all, 99, 0x20}},
                               write(ltrSuperblockKpuSelectWriteCmdFactory, all),
                               0x8004,
                               0x300},
                    SelectCase{"AllFapsReadTheAllFapGrants",
                               {{all, 7, 0x1}, {3, 7, 0x2}},
                               write(ltrBlockSelectXWriteCmdFactory, all, U8{0}),
                               0x8000,
                               0xFF},
                    SelectCase{"AFapReadsItsOwnGrant",
                               {{all, 7, 0x1}, {3, 7, 0x2}},
                               write(ltrBlockSelectXWriteCmdFactory, 3, U8{0}),
                               0x8000,
                               0xFF00},
                    SelectCase{"AFapWithoutItsOwnReadsTheAllFapGrant",
                               {{all, 7, 0x1}, {3, 7, 0x2}},
                               write(ltrBlockSelectXWriteCmdFactory, 5, U8{0}),
                               0x8000,
                               0xFF}),
    [](auto const& info) { return info.param.what; });

// Database 7's grant, request 1 of acl, holds banks 0 to 2, and its programming was refused
// twice: the failure that answers it shows the banks that its published grant held, whose blocks
// the chips keep. The table searches those, or the all-FAP grant's where the failure shows none.
struct AnswerCase {
  std::string what;
  U32 fapId;
  // With 0 the lookup goes on to the all-FAP grant, whose bank 4 gives the byte at bits 32 to 39.
  U32 shownBanks;
  U64 word;
};

class AnsweredGrantTest : public KbpCmdFixture, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnsweredGrantTest, TheTableSearchesTheBanksThatTheFailureShows) {
  AnswerCase const& answer = GetParam();
  grant(FapId(all), db(7), 0x10);
  // Where the case's FAP is the all-FAP number, this replaces the grant of 0x10 above, so the
  // order of the two matters.
  grant(FapId(answer.fapId), db(7), 0x7);
  // The failure has the key of the grant just stored and takes its place. Bank 2, which only the
  // grant of 0x7 held, must therefore be missing from the word: 0x3 gives 0xFFFF and not 0xFFFFFF.
  grantStatus->grantIs(TcamGrant({FapId(answer.fapId), db(7)}, 1, "acl",
                                 TcamAllocationResult::noDbInfo, {}, TcamBankMap(answer.shownBanks),
                                 {}, OlmTcam::TcamKeyVersion(1)));
  Mox::Ptr<LtrInfo> const table0 = table(0, {{1, 7}});
  auto const cmd = ltr(ltrBlockSelectXWriteCmdFactory, FapId(answer.fapId), table0, U8{0});
  EXPECT_EQ(written(*cmd, 0x8000), (KbpValue{0, answer.word}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnsweredGrantTest,
    testing::Values(AnswerCase{"ItsPublishedBanks", 3, 0x3, 0xFFFF},
                    AnswerCase{"TheAllFapGrantsWhereItShowsNone", 3, 0x0, 0xFF00000000},
                    AnswerCase{"AnAllFapGrantsPublishedBanks", all, 0x1, 0xFF}),
    [](auto const& info) { return info.param.what; });

struct KeyInfo {
  U32 database;
  DbKeySize keySize;
};

// Where the key of a KPU lies in the search key, for logical table 5 with these databases by KPU
// and this information on slice 1: the segments (start, length less one) in the register.
struct KeyCase {
  std::string what;
  // A KPU that is not listed has no database: its own register is 0 and it takes no room in the
  // search key.
  std::vector<std::pair<U8, U32>> databases;
  // A database used on KPU 1, 2 or 3 needs its size here when a key at or behind it is encoded.
  // Database 35 on KPU 0 has none and still takes 6 bytes.
  std::vector<KeyInfo> infos;
  U8 kpu;
  U32 address;
  U64 segments;
};

class KeyTest : public KbpCmdFixture, public testing::WithParamInterface<KeyCase> {};

// A key starts where those of the lower KPUs end, counted in bytes, and is cut into segments of at
// most 16 bytes. For Kpu2Of320Bits the start is 6 + 20 = 26, and the 40 bytes become 16, 16 and 8,
// written as lengths 15, 15 and 7. A KPU with database 0 gets an empty register, but its key size
// still moves the keys behind it, so Kpu2AfterAKpuWithDatabase0 also starts at 26.
TEST_P(KeyTest, TheKeysOfTheKpusFollowOneAnotherInTheSearchKey) {
  KeyCase const& key = GetParam();
  for (KeyInfo const& info : key.infos) dbInfo("slice1", db(info.database), info.keySize);
  Mox::Ptr<LtrInfo> const table5 = ltrInfoFactory(LtrSet(5));
  for (auto const& [kpu, database] : key.databases) table5->dbIs(Kpu(kpu), db(database));
  auto const cmd = ltr(ltrKpuNKeyConstruction0WriteCmdFactory, allFaps, table5, Kpu(key.kpu));
  EXPECT_EQ(written(*cmd, key.address), (KbpValue{0, key.segments}));
}

// 160 bits are 20 bytes, or two segments; 320 bits are 40 bytes, or three. After the 6 bytes of
// KPU 0, three of the longer keys end at byte 126, so each start fits its 7 bits.
constexpr DbKeySize key160 = DbKeySize::udaPair;
constexpr DbKeySize key320 = DbKeySize::bits320;

// Segment k holds its start in bits 11k to 11k + 6 and its length less one in the 4 bits above.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    testing::Values(KeyCase{"Kpu0", {{0, 35}}, {}, 0, 0x8520, 0x280},  // (0, 5)
                    KeyCase{"Kpu1Of160Bits",
                            {{0, 35}, {1, 7}},
                            {{7, key160}},
                            1,
                            0x8522,
                            0xCB786},  // (6, 15) (22, 3)
                    KeyCase{"Kpu2Of320Bits",
                            {{0, 35}, {1, 7}, {2, 8}},
                            {{7, key160}, {8, key320}},
                            2,
                            0x8524,
                            0xEEBD579A},  // (26, 15) (42, 15) (58, 7)
                    KeyCase{"Kpu2WithoutKpu0",
                            {{1, 7}, {2, 8}},
                            {{7, key160}, {8, key320}},
                            2,
                            0x8524,
                            0xED3D2794},  // (20, 15) (36, 15) (52, 7)
                    KeyCase{"Kpu3AfterTwo320BitKeys",
                            {{0, 35}, {1, 7}, {2, 8}, {3, 9}},
                            {{7, key320}, {8, key320}, {9, key320}},
                            3,
                            0x8526,
                            0xFDBF37D6},  // (86, 15) (102, 15) (118, 7)
                    KeyCase{"KpuWithoutDatabase", {{0, 35}, {1, 7}}, {}, 3, 0x8526, 0},
                    KeyCase{"KpuWithDatabase0", {{0, 35}, {2, 0}}, {}, 2, 0x8524, 0},
                    KeyCase{"Kpu2AfterAKpuWithDatabase0",
                            {{0, 35}, {1, 0}, {2, 8}},
                            {{0, key160}, {8, key320}},
                            2,
                            0x8524,
                            0xEEBD579A}),  // (26, 15) (42, 15) (58, 7)
    [](auto const& info) { return info.param.what; });

using LtrWriteCmdTest = KbpCmdFixture;

// The longest key used here needs three segments, which the first register holds, so nothing is
// left for the second. The two registers of a KPU are neighbours, hence the step of 2 in the
// address.
TEST_F(LtrWriteCmdTest, TheSecondKeyConstructionOfAKpuIsZeroAndLiesAboveTheFirst) {
  Mox::Ptr<LtrInfo> const table5 = table(5, {{0, 35}});
  for (U32 const kpu : {0U, 1U, 2U, 3U}) {
    auto const cmd = ltr(ltrKpuNKeyConstruction1WriteCmdFactory, allFaps, table5, Kpu(kpu));
    EXPECT_EQ(written(*cmd, 0x8521U + 2U * kpu), KbpValue{}) << "KPU " << kpu;
  }
}

// The information can change between the queueing of a write and its encoding; a KPU without a
// key does not look at it.
TEST_F(LtrWriteCmdTest, AKeySizeThatIsGoneOrUnknownRefusesTheKeysBehindIt) {
  // A size that no key can have, stored at once, while database 7 is left without information
  // until later in the test.
  dbInfo("slice1", db(8), static_cast<DbKeySize>(2));
  Mox::Ptr<LtrInfo> const table5 = table(5, {{0, 35}, {1, 7}, {2, 8}});
  auto const key = [&](U8 kpu) {
    return ltr(ltrKpuNKeyConstruction0WriteCmdFactory, allFaps, table5, Kpu(kpu));
  };
  // The write is for all FAPs, yet the message names FAP 0.
  EXPECT_THAT([&] { encode(*key(1)); }, RefusesWith("no database information for db 7 on fap 0"));
  // KPU 3 has no database, so the missing size of 7 and the bad size of 8 before it do not matter.
  EXPECT_EQ(written(*key(3), 0x8526), KbpValue{});
  dbInfo("slice1", db(7), DbKeySize::udaPair);
  EXPECT_THAT([&] { encode(*key(2)); },
              RefusesWith("db 8 has key size 2, which the KBP cannot hold"));
  // The bad size of database 8 lies behind KPU 1 and KPU 0, so their keys can still be placed.
  EXPECT_EQ(written(*key(1), 0x8522), (KbpValue{0, 0xCB786}));
  EXPECT_EQ(written(*key(0), 0x8520), (KbpValue{0, 0x280}));
}

// The limits fit the layouts of the words: 4 block selects of 8 banks and 8 parallel searches of 4
// banks both span 32 banks. The highest number of each is tried before the first one refused. The
// table is empty and nothing is encoded, so the number alone causes the refusal.
TEST_F(LtrWriteCmdTest, ANumberBeyondTheRegistersOfATableIsRefused) {
  Mox::Ptr<LtrInfo> const table0 = table(0, {});
  EXPECT_EQ(ltr(ltrBlockSelectXWriteCmdFactory, allFaps, table0, U8{3})->regNum(), 3);
  EXPECT_EQ(ltr(ltrParallelSearchXWriteCmdFactory, allFaps, table0, U8{7})->regNum(), 7);
  EXPECT_EQ(ltr(ltrKpuNKeyConstruction0WriteCmdFactory, allFaps, table0, Kpu(3))->kpu(), Kpu(3));
  EXPECT_THAT([&] { ltr(ltrBlockSelectXWriteCmdFactory, allFaps, table0, U8{4}); },
              RefusesWith("LtrBlockSelectXWriteCmd::regNum < 0 or > "
                          "LtrBlockSelectXWriteCmd::maxReg not allowed"));
  EXPECT_THAT([&] { ltr(ltrParallelSearchXWriteCmdFactory, allFaps, table0, U8{8}); },
              RefusesWith("LtrParallelSearchXWriteCmd::regNum < 0 or > "
                          "LtrParallelSearchXWriteCmd::maxReg not allowed"));
  EXPECT_THAT([&] { ltr(ltrKpuNKeyConstruction0WriteCmdFactory, allFaps, table0, Kpu(4)); },
              RefusesWith("LtrKpuNKeyConstruction0WriteCmd::kpu < 0 or > "
                          "LtrKpuNKeyConstruction0WriteCmd::maxKpu not allowed"));
  EXPECT_THAT([&] { ltr(ltrKpuNKeyConstruction1WriteCmdFactory, allFaps, table0, Kpu(4)); },
              RefusesWith("LtrKpuNKeyConstruction1WriteCmd::kpu < 0 or > "
                          "LtrKpuNKeyConstruction1WriteCmd::maxKpu not allowed"));
}

// A write reads the grants when it is encoded, not when it is made.
TEST_F(LtrWriteCmdTest, AWriteMadeBeforeAGrantChangesWritesTheNewGrant) {
  grant(allFaps, db(7), 0x1);
  auto const cmd = ltr(ltrBlockSelectXWriteCmdFactory, allFaps, table(0, {{1, 7}}), U8{0});
  EXPECT_EQ(written(*cmd, 0x8000), (KbpValue{0, 0xFF}));
  grant(allFaps, db(7), 0x4);
  // Bank 2 is the third byte. The byte of bank 0 is gone, so the word is built afresh and not
  // added to the last one.
  EXPECT_EQ(written(*cmd, 0x8000), (KbpValue{0, 0xFF0000}));
}

}  // namespace
}  // namespace KbpTest
