/*
 * Checks what the TCAM manager rebuilds at start(): the free banks and owner bitmap of a FAP, the
 * groups of databases that share banks, and the traces that report the replay. Grants have to be
 * published before start(), which replays them; the tests then read the records, or change the
 * information and look again.
 */
#include <unistd.h>

#include <filesystem>

#include <gmock/gmock.h>

#include "brisklog/Brisklog.h"
#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr Database db4 = db(4);
constexpr Database db5 = db(5);

class AradTcamReplayTest : public AllocFixture {
 protected:
  AradTcamReplayTest() {
    commonDbInfo(db4, {.ownerBits = 2});
    commonDbInfo(db5, {.ownerBits = 1});
  }
};

TEST_F(AradTcamReplayTest, WithoutPublishedGrantsEveryFapIsFree) {
  TraceCapture traces({1});
  start();
  auto const lines = traces.take();
  EXPECT_THAT(lines, Contains("AradTcam FapId: 0, banksUsed: 0x0, unallocatedBanks: 0xffff, "
                              "bankOwnerBitmap: 0x0"));
  EXPECT_EQ(freeBanks(fap(95)), 0xFFFFU);
  EXPECT_EQ(fapRecord(allFaps).unallocatedBanks(), BankMap(0xFFFF));
  EXPECT_TRUE(aradTcam->initialized());
}

TEST_F(AradTcamReplayTest, GrantsOnAFapCombineTheirBanksAndOwners) {
  published(fap(1), db4, 1, 0x1);
  published(fap(1), db5, 2, 0x2);
  published(allFaps, db(6), 3, 0x30);
  commonDbInfo(db(6), {.ownerBits = 3});
  start();
  // Database 4 holds bank 0, database 5 bank 1 and the all-FAP grant banks 4 and 5, so 0x33 is
  // taken. With two owner bits per bank they add 0x2, 0x4 and 0xF00, together 0xF06.
  EXPECT_EQ(freeBanks(fap(1)), 0xFFCCU);
  EXPECT_EQ(ownerBitmap(fap(1)), 0xF06U);
  EXPECT_EQ(freeBanks(fap(5)), 0xFFCFU);
  EXPECT_EQ(ownerBitmap(fap(5)), 0xF00U);
  // The replay takes the banks but records no database for them here.
  EXPECT_TRUE(fapRecord(fap(1)).bankDb().empty());
}

TEST_F(AradTcamReplayTest, AGrantOfAnotherKeyVersionLeavesItsBanksFree) {
  platform->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(8));
  published(fap(0), db4, 1, 0x1, "acl", 7);
  published(fap(1), db4, 2, 0x1, "acl", 8);
  TraceCapture traces({1});
  start();
  EXPECT_THAT(traces.take(), Contains("Ignoring previous grant for 4. TCAM key version 7 does not "
                                      "match the current version 8"));
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);
  EXPECT_EQ(freeBanks(fap(1)), 0xFFFEU);
}

// Its banks are the chips' layout whether or not the database is known. Its client has no
// directory, and so keeps it.
TEST_F(AradTcamReplayTest, AGrantWithoutInformationKeepsItsBanksAndGetsItsOwnersLater) {
  published(fap(2), db(7), 1, 0x3, "pbr");
  TraceCapture traces({0});
  start();
  EXPECT_THAT(traces.take(), Contains("Granted DB 7 no longer exists in localDbInfo"));
  EXPECT_EQ(freeBanks(fap(2)), 0xFFFCU);
  // Banks 0 and 1 are held, so this grant gets bank 2, whose owner bits 2 make 0x20. Database 7
  // adds nothing while its owner bits are unknown.
  put(fap(2), db4, 1);
  EXPECT_EQ(allocation(fap(2), db4), 0x4U);
  EXPECT_EQ(ownerBitmap(fap(2)), 0x20U);

  sliceDbInfo("slice2", db(7), {.ownerBits = 3});
  // FAP 2 belongs to slice2. Once the slot has gone and come back, owner bits 3 in banks 0 and 1
  // add 0xF to the 0x20.
  platform->slotInfoIs("slice2", {SlotState::absent});
  platform->slotInfoIs("slice2", {SlotState::ready});
  EXPECT_EQ(ownerBitmap(fap(2)), 0x2FU);
}

TEST_F(AradTcamReplayTest, TheReplayWritesOneBinaryRecordPerFap) {
  auto const dir = std::filesystem::temp_directory_path() / ("replay-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("BRISKLOGDIR", dir.c_str(), 1);
  ASSERT_TRUE(Brisklog::initialize("agent.blg", {32}, nullptr, 0, 24));
  published(fap(1), db4, 1, 0x3);
  start();
  Brisklog::finalize();
  ::unsetenv("BRISKLOGDIR");
  std::vector<std::string> replayed;
  for (auto const& record : Brisklog::readTraceFile(dir / "agent.blg")) {
    if (record.text.starts_with("AradTcam FapId: ")) replayed.push_back(record.text);
  }
  std::filesystem::remove_all(dir);
  ASSERT_EQ(replayed.size(), 96U);
  // The records are in FAP order, so index 1 is FAP 1. Owner bits 2 in banks 0 and 1 give 0x2 +
  // 0x8 = 0xa.
  EXPECT_EQ(replayed[1],
            "AradTcam FapId: 1banksUsed: 0x3, unallocatedBanks: 0xfffc, bankOwnerBitmap: 0xa");
}

TEST_F(AradTcamReplayTest, GroupsOfSharedDatabasesGrowAndNeverShrink) {
  commonDbInfo(db(10), {.primaryDb = db4});
  commonDbInfo(db(11), {.primaryDb = db4});
  // The slice names another primary database than the common information does, so database 10
  // joins both groups.
  sliceDbInfo("slice1", db(10), {.primaryDb = db5});
  start();
  ASSERT_TRUE(aradTcam->sharedDbs(db4));
  EXPECT_THAT(aradTcam->sharedDbs(db4)->db(),
              ElementsAre(std::pair(db(10), true), std::pair(db(11), true)));
  EXPECT_TRUE(aradTcam->sharedDbs(db5)->db(db(10)));
  EXPECT_FALSE(aradTcam->sharedDbs(db(10)));

  // Now nothing names database 5 as primary or puts database 11 under 4, yet both memberships must
  // outlast the update.
  sliceDbStatus(*pmfInfo, "slice1")->dbInfoDel(db(10));
  common->dbInfoDel(db(11));
  aradTcam->updateTcamSharedDbs();
  EXPECT_TRUE(aradTcam->sharedDbs(db4)->db(db(11)));
  EXPECT_TRUE(aradTcam->sharedDbs(db5)->db(db(10)));
}

}  // namespace
}  // namespace AllocTest
