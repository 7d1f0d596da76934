#include <utility>

#include <gmock/gmock.h>

#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

constexpr Database db5 = db(5);
constexpr Database db6 = db(6);
constexpr Database db9 = db(9);
constexpr Database db10 = db(10);
constexpr Database db23 = db(23);

// While it lives, the TCAM manager replays all local grants with these unions.
class Replay {
 public:
  Replay(Mox::Ptr<AradTcamSm> machine, U16 allocated, U16 reset) : machine_(std::move(machine)) {
    machine_->replayIs(ReplayBanks{AradBankMap(allocated), AradBankMap(reset)});
  }
  Replay(Replay const&) = delete;
  ~Replay() { machine_->replayIs(std::nullopt); }

 private:
  Mox::Ptr<AradTcamSm> machine_;
};

class AradTcamProgrammingTest : public AllocFixture {
 protected:
  AradTcamProgrammingTest() {
    commonDbInfo(db5, {.profileIndex = 2, .ownerBits = 1});
    commonDbInfo(db6, {.profileIndex = 4, .ownerBits = 2});
  }

  // Both reserve bank 12, and both take it.
  void shareBank12Of9And23() {
    for (char const* const name : {"slice1", "slice2"}) {
      sliceDbInfo(name, db9, {.reservedBank = 0x1000});
      sliceDbInfo(name, db23, {.reservedBank = 0x1000});
    }
  }
};

// The owner register, the key's own profiles, those of the database that shares its banks (320
// bits wide, so two entries), then the resets, banks 14 and 15 last on a FAP of type 4.
TEST_F(AradTcamProgrammingTest, ABatchWritesOwnersThenProfilesThenResets) {
  sliceDbInfo("slice1", db10, {.keySize = DbKeySize::bits320, .profileIndex = 6, .primaryDb = db5});
  start();
  recorded(fap(0), db5, 0x2, 0x4005);
  EXPECT_THAT(programming(fap(0), db5),
              ElementsAre("owner db 5 fap 0 {0}", "access db 5 fap 0 {0}", "pd db 5 fap 0 {0}",
                          "access db 10 fap 0 {0}", "pd db 10 fap 0 {0}",
                          "access db 10 fap 0 entry 7 2nd {0}", "pd db 10 fap 0 entry 7 2nd {0}",
                          "reset 0x4005 {0}", "reset 0x0 {0}", "hit 0 bank 0 x1 {0}",
                          "hit 0 bank 2 x1 {0}", "hit 5 bank 0 x1 {0}", "hit 6 bank 0 x1 {0}"));
}

// An all-FAP key is programmed slice by slice, its profiles once for each slice's FAPs.
TEST_F(AradTcamProgrammingTest, AnAllFapKeyIsProgrammedOnEachSlice) {
  start();
  put(allFaps, db5, 1);
  Mox::Ptr<TcamReservationCmds> const batch = programmed(allFaps, db5);
  EXPECT_EQ(batch->tcamReqKey(), TcamReqKey(allFaps, db5));
  EXPECT_EQ(batch->grant(), static_cast<TcamGrant const&>(grant(allFaps, db5)));
  EXPECT_THAT(
      commandsOf(*batch),
      ElementsAre("owner db 5 fap 0 {0}", "owner db 5 fap 1 {1}", "access db 5 fap 2046 {0-1}",
                  "pd db 5 fap 2046 {0-1}", "owner db 5 fap 2 {2}", "owner db 5 fap 3 {3}",
                  "access db 5 fap 2046 {2-3}", "pd db 5 fap 2046 {2-3}"));
}

// The commands that follow the profiles, for the banks a grant's decision released.
TEST_F(AradTcamProgrammingTest, TheResetsFollowTheReleasedBanksAndTheFapType) {
  fapTypeIs(fap(2), FapType::banks14);
  start();
  struct Case {
    FapId fapId;
    U16 resetBanks;
    std::vector<std::string> resets;
  };
  for (auto const& [fapId, resetBanks, resets] : std::vector<Case>{
           {fap(0),
            0x5,
            {"reset 0x5 {0}", "reset 0x0 {0}", "hit 0 bank 0 x1 {0}", "hit 0 bank 2 x1 {0}"}},
           {fap(0),
            0xC000,
            {"reset 0xc000 {0}", "reset 0x0 {0}", "hit 5 bank 0 x1 {0}", "hit 6 bank 0 x1 {0}",
             "hit 7 bank 0 x1 {0}", "hit 8 bank 0 x1 {0}"}},
           {fap(2), 0xC000, {"reset 0xc000 {2}", "reset 0x0 {2}"}},
           {fap(0), 0x1000, {"reset 0x1000 {0}", "reset 0x0 {0}"}},
           {fap(0), 0, {}},
       }) {
    SCOPED_TRACE(testing::Message() << "fap " << fapId << " resetBanks 0x" << Mox::hex(resetBanks));
    recorded(fapId, db5, 0x2, resetBanks);
    std::vector<std::string> const commands = programming(fapId, db5);
    ASSERT_EQ(commands.size(), 3 + resets.size());
    EXPECT_EQ(std::vector(commands.begin() + 3, commands.end()), resets);
  }
}

// A refusal left the key unsettled, and its new request takes bank 0 again, which the published
// grant of its former request holds: that request's client filled it, and the batch wipes it.
TEST_F(AradTcamProgrammingTest, AnUnsettledKeysNewRequestResetsWhatItTakesFromTheFormerRequest) {
  start();
  recorded(fap(0), db5, 0x1);
  publish(fap(0), db5);
  aradTcam->doPinBanks({fap(0), db5}, grantStatus->grant({fap(0), db5}));
  recorded(fap(0), db5, 0x3);
  EXPECT_THAT(programming(fap(0), db5), IsSupersetOf({"reset 0x3 {0}"}));
}

// Request 2's batch was refused and is queued again before request 3 is decided, which keeps only
// bank 0 of the published grant in use: no reset wipes it.
TEST_F(AradTcamProgrammingTest, ARequeuedBatchKeepsTheBanksThatTheClientsLatestRequestUses) {
  start();
  put(fap(0), db5, 2);
  publish(fap(0), db5);
  put(fap(0), db5, 3, 0x3);
  LocalTcamGrant const refused = grant(fap(0), db5);
  ASSERT_EQ(refused.allocation().value(), 0x7U);
  aradTcam->doPinBanks({fap(0), db5}, grantStatus->grant({fap(0), db5}));
  put(fap(0), db5, 3, 0x1);
  localStatus->grantIs(refused);
  EXPECT_THAT(programming(fap(0), db5), IsSupersetOf({"reset 0x6 {0}"}));
}

// The batch of a removed grant carries the default grant; when the ring completes it, the TCAM
// manager withdraws the published one.
TEST_F(AradTcamProgrammingTest, AWithdrawnGrantResetsWhatItsPublishedGrantHeld) {
  start();
  put(fap(0), db5, 2);
  publish(fap(0), db5);
  put(fap(1), db5, 1);
  withdraw(fap(0), db5);
  withdraw(fap(1), db5);

  Mox::Ptr<TcamReservationCmds> const batch = programmed(fap(0), db5);
  EXPECT_EQ(batch->grant(), TcamGrant());
  EXPECT_THAT(commandsOf(*batch), ElementsAre("owner db 5 fap 0 {0}", "access db 5 fap 0 {0}",
                                              "pd db 5 fap 0 {0}", "reset 0x3 {0}", "reset 0x0 {0}",
                                              "hit 0 bank 0 x1 {0}", "hit 0 bank 1 x1 {0}"));
  EXPECT_THAT(programming(fap(1), db5),
              ElementsAre("owner db 5 fap 1 {1}", "access db 5 fap 1 {1}", "pd db 5 fap 1 {1}"));
}

// Reflection can clear the configuration: the grant is programmed as one that keeps no bank in
// use.
TEST_F(AradTcamProgrammingTest, AClearedConfigurationProgramsTheGrantWithNoBankKeptInUse) {
  start();
  recorded(fap(0), db5, 0x2, 0x1);
  aradTcam->localConfigIs(nullptr);
  EXPECT_THAT(programming(fap(0), db5),
              ElementsAre("owner db 5 fap 0 {0}", "access db 5 fap 0 {0}", "pd db 5 fap 0 {0}",
                          "reset 0x1 {0}", "reset 0x0 {0}", "hit 0 bank 0 x1 {0}"));
}

// A batch is queued for every key, so that its completion publishes the grant.
TEST_F(AradTcamProgrammingTest, AKeyWithNothingToProgramGetsALoneNop) {
  commonDbInfo(db(40), {.storage = DbStorage::kbp});
  start();
  put(allFaps, db(40), 0);
  TraceCapture traces({8});
  EXPECT_THAT(programming(allFaps, db(40)), ElementsAre("nop {0-95}"));
  EXPECT_THAT(traces.take(),
              IsSupersetOf({"AradTcamSm::doEnqueueProfileUpdate db=40 No fap found. Enqueue NOP "
                            "command",
                            "Enqueued hw programming for 40, requestId: 1, numBanks: 0, version: "
                            "1numCmds 1"}));
  EXPECT_THAT(programming(fap(5), db5), ElementsAre("nop {5}"));
}

TEST_F(AradTcamProgrammingTest, ASliceWithoutInformationIsPassedOverWithALevel0Trace) {
  start();
  put(allFaps, db5, 1);
  pmfInfo->entity<Mox::Dir>("slice1")->entityPtrDel(TcamDbStatusDir::entryName);
  common->dbInfoDel(db5);
  sliceDbInfo("slice2", db5, {.profileIndex = 2});
  TraceCapture traces({0});
  EXPECT_THAT(programming(allFaps, db5),
              ElementsAre("owner db 5 fap 2 {2}", "owner db 5 fap 3 {3}",
                          "access db 5 fap 2046 {2-3}", "pd db 5 fap 2046 {2-3}"));
  sliceDbStatus(*pmfInfo, "slice2")->dbInfoDel(db5);
  EXPECT_THAT(programming(allFaps, db5), ElementsAre("nop {0-95}"));
  EXPECT_THAT(traces.take(),
              ElementsAre("AradTcamSm::doEnqueueProfileUpdate dbStatus does not exist for 5 for "
                          "slice1",
                          "AradTcamSm::doEnqueueProfileUpdate dbStatus does not exist for 5 for "
                          "slice1",
                          "AradTcamSm::doEnqueueProfileUpdate dbInfo does not exist for 5 for "
                          "slice2"));
}

TEST_F(AradTcamProgrammingTest, TheTracesOfAProgrammingTellItsSteps) {
  start();
  put(fap(0), db5, 1);
  TraceCapture traces({8});
  programmed(fap(0), db5);
  EXPECT_THAT(
      traces.take(),
      ElementsAre("AradTcamSm::doEnqueueProfileUpdate db=5 fapId=0",
                  "AradTcamSm::doEnqueueProfileUpdate grant.allocation:0x1 resetBitmap:0x0 "
                  "initialAllocBanks():0x0 initialResetBanks():0x0",
                  "AradTcamSm::doEnqueueProfileUpdate slice1",
                  "AradTcamSm::doEnqueueProfileWrite 5 fapmask:{0}",
                  "Enqueued hw programming for 5, requestId: 1, numBanks: 1, version: 1numCmds 3"));
}

TEST_F(AradTcamProgrammingTest, AWithdrawalDoesNotResetABankThatAnotherGrantHolds) {
  shareBank12Of9And23();
  start();
  put(fap(0), db9, 1);
  put(fap(0), db23, 1);
  publish(fap(0), db23);
  withdraw(fap(0), db23);
  EXPECT_THAT(programming(fap(0), db23),
              ElementsAre("owner db 23 fap 0 {0}", "access db 23 fap 0 {0}", "pd db 23 fap 0 {0}"));
}

TEST_F(AradTcamProgrammingTest, AnOutdatedPublishedGrantDoesNotResetABankGrantedSince) {
  start();
  put(fap(0), db5, 2);
  publish(fap(0), db5);
  put(fap(0), db5, 1, 0x1);
  put(fap(0), db6, 1);
  ASSERT_EQ(allocation(fap(0), db6), 0x2U);
  withdraw(fap(0), db5);
  EXPECT_THAT(programming(fap(0), db5),
              ElementsAre("owner db 5 fap 0 {0}", "access db 5 fap 0 {0}", "pd db 5 fap 0 {0}",
                          "reset 0x1 {0}", "reset 0x0 {0}", "hit 0 bank 0 x1 {0}"));
}

TEST_F(AradTcamProgrammingTest, AResetIsSplitOnlyWhereTheFapsDiffer) {
  shareBank12Of9And23();
  start();
  put(allFaps, db9, 1);
  put(fap(3), db23, 1);
  publish(allFaps, db9);
  withdraw(allFaps, db9);
  TraceCapture traces({8});
  EXPECT_THAT(
      programming(allFaps, db9),
      ElementsAre("owner db 9 fap 0 {0}", "owner db 9 fap 1 {1}", "access db 9 fap 2046 {0-1}",
                  "pd db 9 fap 2046 {0-1}", "reset 0x1000 {0-1}", "reset 0x0 {0-1}",
                  "owner db 9 fap 2 {2}", "owner db 9 fap 3 {3}", "access db 9 fap 2046 {2-3}",
                  "pd db 9 fap 2046 {2-3}", "reset 0x1000 {2}", "reset 0x0 {2}"));
  EXPECT_THAT(traces.take(),
              testing::Contains("AradTcamSm::doEnqueueProfileUpdate adjusted resetBitmap:0x0 "
                                "fapmask {3}"));
}

// While the agent was down, FAP 0 gave its bank back and FAP 1 kept it and asked for more: the new
// bank is reset, since the stopped agent's batches that owed it a reset may be lost.
TEST_F(AradTcamProgrammingTest, TheReplayResetsPerFapAndNeverABankKeptInUse) {
  published(fap(0), db5, 100, 0x1);
  published(fap(1), db5, 101, 0x1);
  put(fap(0), db5, 0);
  put(fap(1), db5, 2, 0x1);
  start();
  ASSERT_EQ(grant(fap(0), db5).resetBanks(), AradBankMap(0x1));
  ASSERT_EQ(allocation(fap(1), db5), 0x3U);
  Replay const replay(aradTcam, 0x3, 0x1);
  EXPECT_THAT(programming(fap(0), db5), IsSupersetOf({"reset 0x1 {0}", "hit 0 bank 0 x1 {0}"}));
  EXPECT_THAT(programming(fap(1), db5),
              ElementsAre("owner db 5 fap 1 {1}", "access db 5 fap 1 {1}", "pd db 5 fap 1 {1}",
                          "reset 0x2 {1}", "reset 0x0 {1}", "hit 0 bank 1 x1 {1}"));
}

// No grant of db 5 was published, so nothing but the new holder's batch owes bank 0 a reset.
TEST_F(AradTcamProgrammingTest, TheReplayResetsAMovedBankWithItsNewHolderOnly) {
  start();
  put(fap(0), db5, 1);
  put(fap(0), db5, 0);
  put(fap(0), db6, 1);
  ASSERT_EQ(allocation(fap(0), db6), 0x1U);
  Replay const replay(aradTcam, 0x1, 0x1);
  EXPECT_THAT(programming(fap(0), db5),
              ElementsAre("owner db 5 fap 0 {0}", "access db 5 fap 0 {0}", "pd db 5 fap 0 {0}"));
  TraceCapture traces({8});
  EXPECT_THAT(programming(fap(0), db6), IsSupersetOf({"reset 0x1 {0}", "hit 0 bank 0 x1 {0}"}));
  EXPECT_THAT(traces.take(),
              testing::Contains("AradTcamSm::doEnqueueProfileUpdate adjusted resetBitmap:0x1 "
                                "fapmask {0}"));
}

TEST_F(AradTcamProgrammingTest, AnAllFapWriteIsFollowedByTheFapsOwnGrants) {
  sliceDbInfo("slice2", db10, {.profileIndex = 8, .primaryDb = db5});
  start();
  put(fap(3), db5, 1);
  put(allFaps, db5, 1);
  std::vector<std::string> const commands = programming(allFaps, db5);
  EXPECT_THAT(
      std::vector(commands.end() - 8, commands.end()),
      ElementsAre("access db 5 fap 2046 {2-3}", "pd db 5 fap 2046 {2-3}", "access db 5 fap 3 {3}",
                  "pd db 5 fap 3 {3}", "access db 10 fap 2046 {2-3}", "pd db 10 fap 2046 {2-3}",
                  "access db 10 fap 3 {3}", "pd db 10 fap 3 {3}"));
}

// A FAP is programmed with its own grant wherever it has one, under whatever request, as the
// KBP's logical tables are: a grant that a start restored under no request hides the all-FAP one
// too, and gets its FAP's write.
TEST_F(AradTcamProgrammingTest, AnAllFapWriteIsFollowedByTheOwnGrantOfARequestlessKey) {
  start();
  put(allFaps, db5, 1);
  localStatus->grantIs(
      LocalTcamGrant({fap(2), db5}, 0, "acl", TcamAllocationResult::granted, {}, {}, {}, {}, {}));
  std::vector<std::string> const commands = programming(allFaps, db5);
  EXPECT_THAT(std::vector(commands.end() - 4, commands.end()),
              ElementsAre("access db 5 fap 2046 {2-3}", "pd db 5 fap 2046 {2-3}",
                          "access db 5 fap 2 {2}", "pd db 5 fap 2 {2}"));
}

// Where the slice has no information on a database that shares the banks, the common one counts.
TEST_F(AradTcamProgrammingTest, ADatabaseThatSharesBanksOnlyInTheCommonInformationIsProgrammed) {
  commonDbInfo(db10, {.profileIndex = 8, .primaryDb = db5});
  start();
  recorded(fap(0), db5, 0x1);
  EXPECT_THAT(programming(fap(0), db5),
              ElementsAre("owner db 5 fap 0 {0}", "access db 5 fap 0 {0}", "pd db 5 fap 0 {0}",
                          "access db 10 fap 0 {0}", "pd db 10 fap 0 {0}"));
}

TEST_F(AradTcamProgrammingTest, AGrantOfAnotherKeyVersionGetsNoProfileWrite) {
  platform->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(8));
  published(fap(0), db5, 1, 0x1, "acl", 7);
  start();
  localStatus->grantIs(LocalTcamGrant({fap(0), db5}, 1, "acl", TcamAllocationResult::granted,
                                      AradBankMap(0x1), {}, {}, OlmTcam::TcamKeyVersion(7), {}));
  TraceCapture traces({1});
  EXPECT_THAT(programming(fap(0), db5), ElementsAre("owner db 5 fap 0 {0}"));
  EXPECT_THAT(traces.take(), ElementsAre("Ignoring profile write for 5. TCAM key version 7 does "
                                         "not match the current version 8"));
  recorded(fap(0), db5, 0x1);
  EXPECT_THAT(programming(fap(0), db5),
              ElementsAre("owner db 5 fap 0 {0}", "access db 5 fap 0 {0}", "pd db 5 fap 0 {0}"));
}

// Its second entry would lie beyond the null index.
TEST_F(AradTcamProgrammingTest, A320BitDatabaseAtTheLastIndexQueuesNothing) {
  commonDbInfo(db(7), {.keySize = DbKeySize::bits320, .profileIndex = 48});
  start();
  recorded(fap(0), db(7), 0x3);
  EXPECT_THAT([&] { aradTcam->doEnqueueProfileUpdate({fap(0), db(7)}); },
              RefusesWith("DbProfileIndex::value < DbProfileIndex::min or > DbProfileIndex::null "
                          "not allowed"));
  EXPECT_EQ(cmdRingConfig->cmdBatchCount(), 0U);
  EXPECT_EQ(cmdRingConfig->enqVersion(), 0U);
}

// With no FAP to write, nothing is appended and nothing refused: not for an empty fapmask, nor
// where the grant is of another key version, even for a 320-bit database at the last index.
TEST_F(AradTcamProgrammingTest, AProfileWriteWithNoFapToWriteAppendsNothing) {
  commonDbInfo(db(7), {.keySize = DbKeySize::bits320, .profileIndex = 48});
  platform->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(8));
  start();
  localStatus->grantIs(LocalTcamGrant({allFaps, db(7)}, 1, "acl", TcamAllocationResult::granted,
                                      AradBankMap(0x3), {}, {}, OlmTcam::TcamKeyVersion(7), {}));
  Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
  TraceCapture traces({1});
  aradTcam->doEnqueueProfileWrite(batch, Cmdpipe::Fapmask(), true, common->dbInfo(db5));
  aradTcam->doEnqueueProfileWrite(batch, faps({0, 1}), true, common->dbInfo(db(7)));
  EXPECT_THAT(commandsOf(*batch), testing::IsEmpty());
  EXPECT_THAT(traces.take(),
              ElementsAre("Ignoring profile write for 7. TCAM key version 7 does not match the "
                          "current version 8",
                          "Ignoring profile write for 7. TCAM key version 7 does not match the "
                          "current version 8"));
}

// FAP 0 has banks 0 and 1 of database 5, owner bits 1, on a chip of model 5; its grant gave bank 1
// back. The profile entry of database 5 is 2.
TEST_F(AradTcamProgrammingTest, TheChipGetsTheBatchInOrder) {
  start();
  put(fap(0), db5, 2);
  put(fap(0), db5, 1, 0x1);
  SimulatedChips chips(platform, cmdRingConfig);
  aradTcam->doEnqueueProfileUpdate({fap(0), db5});
  // clang-format off
  EXPECT_THAT(chips.run(), ElementsAre(
      Cmdlet{fap(0), {0x35F80004, 0x524, 0x5}},
      Cmdlet{fap(0), {0x25F80008, 0x1C100002, 0x3, 0}},
      Cmdlet{fap(0), {0x25F80004, 0x1C200002, 0x1}},
      Cmdlet{fap(0), {0x35F80004, 0x523, 0x2}},
      Cmdlet{fap(0), {0x35F80004, 0x523, 0}},
      Cmdlet{fap(0), {0x19F80000, 0x1D300200, dataBus, 4, 0x200}}));
  // clang-format on
  auto const [completed, reached] = chips.nextCompleted();
  EXPECT_EQ(reached, faps({0}));
  ASSERT_TRUE(Mox::dynamicCast<TcamReservationCmds>(completed));
  EXPECT_EQ(completed->refusals(), 0U);
  EXPECT_EQ(chips.chip(fap(0)).entry(63, 0x1C200002), Sim::Chip::Words{0x1});
}

}  // namespace
}  // namespace AllocTest
