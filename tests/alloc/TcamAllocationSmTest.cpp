/*
 * Drives the allocation machine the way its clients do: a request put into the configuration, or a
 * slot that changes state, makes it decide, and the outcome is read from the local status as
 * grants, counters and a version. The fixture describes two databases, and whatever a test
 * arranges before start() is what the machine finds when it begins. A recorder logs the status
 * notifications in order once a test asks for it, and captured traces show the cases in which
 * nothing is published. Later tests cover slots that come and go, grants restored at the start and
 * inputs taken away.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gmock/gmock.h>

#include "alloc/TcamAllocationSm.h"
#include "brisklog/Brisklog.h"
#include "support/AllocFixture.h"
#include "support/Capture.h"

namespace AllocTest {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr Database db5 = db(5);
constexpr Database db6 = db(6);

// What the allocation machine does to the local status, seen from outside.
class Recorder : public LocalStatus::NotifieeConst {
 public:
  void onNumNopRequests() override { events.emplace_back("nop"); }
  void onNumIgnoredRequests() override { events.emplace_back("ignored"); }
  void onNumSuccessGrants() override { events.emplace_back("success"); }
  void onNumFailedGrants() override { events.emplace_back("failed"); }
  void onVersion() override { events.emplace_back("version"); }
  // The key is dropped, and the deletion of a grant arrives here just like a new one. Tests that
  // need to tell them apart look into the grant collection.
  void onGrant(TcamReqKey const&) override { events.emplace_back("grant"); }

  // Hands over the log and leaves it empty, so the next call returns only what happened in
  // between.
  std::vector<std::string> take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

// Answers for the KBP TCAM banks of a request, and decides nothing.
class KbpTcamAnswers : public ResourceSm {
 public:
  KbpTcamAnswers() : ResourceSm(ResourceType::kbpTcam) {}

  BankMap requestInUse(TcamRequest const& r) const override { return BankMap(r.kbpTcamInUse()); }
  U32 requestNumBanks(TcamRequest const& r) const override { return r.numKbpTcamBanks(); }
  BankMap grantAllocation(TcamGrant const& g) const override {
    return BankMap(g.kbpTcamAllocation());
  }
  U32 grantNumBanks(TcamGrant const& g) const override { return g.kbpTcamAllocation().numBanks(); }
  // Starts from dst and replaces only the KBP TCAM banks, so what dst holds for other kinds of
  // bank, its key and its owner survive.
  LocalTcamGrant localGrantInit(LocalTcamGrant const& dst, TcamGrant const& src) const override {
    LocalTcamGrant grant = dst;
    grant.kbpTcamAllocationIs(src.kbpTcamAllocation());
    return grant;
  }
};

class TcamAllocationSmTest : public AllocFixture {
 protected:
  TcamAllocationSmTest() {
    commonDbInfo(db5, {.ownerBits = 1});
    commonDbInfo(db6, {.ownerBits = 2});
  }

  // Called after start() and after any preparing puts, so that their events stay out of the log.
  void record() {
    recorder->notifierIs(localStatus);
    recorder->isRegisteredNotifieeIs(true);
  }

  Mox::Ptr<Recorder> recorder = Mox::make<Recorder>();
};

TEST_F(TcamAllocationSmTest, AnAllocationCountsThenRaisesTheVersionThenRecordsTheGrant) {
  start();
  record();
  put(fap(0), db5, 2);
  // The order matters to a reader of the status: when it hears of the grant, the version has
  // already been raised.
  EXPECT_THAT(recorder->take(), ElementsAre("success", "version", "grant"));
  EXPECT_EQ(grant(fap(0), db5),
            LocalTcamGrant({fap(0), db5}, 1, "acl", TcamAllocationResult::granted, AradBankMap(0x3),
                           {}, {}, OlmTcam::TcamKeyVersion(0), {}));
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFCU);
  EXPECT_EQ(freeBanks(fap(1)), 0xFFFFU);
}

TEST_F(TcamAllocationSmTest, AFailedAllocationKeepsThePreviousBanksAndLeavesTheVersion) {
  start();
  // Database 6 takes 0x7FF and database 5 then gets the next bank, 0x800, which leaves 0xF000
  // free.
  put(fap(0), db6, 11);
  put(fap(0), db5, 1);
  record();
  put(fap(0), db5, 3, 0x1);
  // A failure still writes the grant, since the error code has to be published, but the version
  // stays because the banks did not change.
  EXPECT_THAT(recorder->take(), ElementsAre("failed", "grant"));
  EXPECT_EQ(grant(fap(0), db5).errorCode(), TcamAllocationResult::notEnoughBanks);
  EXPECT_EQ(allocation(fap(0), db5), 0x800U);
  EXPECT_EQ(freeBanks(fap(0)), 0xF000U);
}

TEST_F(TcamAllocationSmTest, AWithdrawalReleasesTheBanksRaisesTheVersionAndDeletesTheGrant) {
  start();
  put(fap(0), db5, 2);
  record();
  withdraw(fap(0), db5);
  // The grant event here is the deletion. A withdrawal raises neither the success nor the failure
  // counter.
  EXPECT_THAT(recorder->take(), ElementsAre("version", "grant"));
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);
}

// The lookups of the information on `db`, as their traces show them.
std::ptrdiff_t lookupsOf(std::vector<std::string> const& lines, Database db) {
  // The comma is part of the prefix so that a lookup for database 5 is not confused with one for
  // 50.
  return std::ranges::count_if(lines, [db](std::string const& line) {
    return line.starts_with(Mox::concat("getDbInfo db:", db, ","));
  });
}

TEST_F(TcamAllocationSmTest, ADecisionLooksUpItsDatabaseInformationOnceAndAWithdrawalNever) {
  start();
  // Capturing begins after start(), so lookups made while starting are not counted.
  TraceCapture trace({8});
  put(fap(0), db5, 2);
  // With two banks gone only 14 are left for a request of 15, which shows that a failed decision
  // also makes a single lookup.
  put(fap(0), db6, 15);
  EXPECT_EQ(grant(fap(0), db6).errorCode(), TcamAllocationResult::notEnoughBanks);
  std::vector<std::string> const lines = trace.take();
  EXPECT_EQ(lookupsOf(lines, db5), 1);
  EXPECT_EQ(lookupsOf(lines, db6), 1);
  withdraw(fap(0), db5);
  EXPECT_EQ(lookupsOf(trace.take(), db5), 0);

  // Outside a decision, each step looks the information up afresh.
  Mox::Ptr<LocalDbInfo const> const held = localStatus->getDbInfo({fap(0), db5});
  {
    // While the scope lives, the held object is returned for exactly its key. FAP 1 gets another
    // object although the database is the same, and after the scope ends so does FAP 0.
    ResourceSm::DecisionScope const scope(*aradTcam, {fap(0), db5}, held);
    EXPECT_EQ(aradTcam->dbInfoOf({fap(0), db5}), held);
    EXPECT_NE(aradTcam->dbInfoOf({fap(1), db5}), held);
  }
  EXPECT_NE(aradTcam->dbInfoOf({fap(0), db5}), held);
}

TEST_F(TcamAllocationSmTest, ARequestThatKeepsExactlyItsBanksIsAnsweredWithTheSameGrant) {
  start();
  put(fap(0), db5, 2);
  record();
  // The count is the one already granted and the banks in use, 0x3, equal the allocation. Only the
  // request id moves on, to 2; the version stays at 1 from the first grant.
  put(fap(0), db5, 2, 0x3);
  EXPECT_THAT(recorder->take(), ElementsAre("nop", "grant"));
  EXPECT_EQ(grant(fap(0), db5).requestId(), 2U);
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
  EXPECT_EQ(localStatus->version(), 1U);
}

TEST_F(TcamAllocationSmTest, ADecidedRequestIsLeftAloneUnlessForced) {
  start();
  put(fap(0), db5, 1);
  record();
  allocationSm->handleTcamRequest({fap(0), db5});
  EXPECT_THAT(recorder->take(), IsEmpty());
  // Forcing runs a full decision although the request is unchanged: it counts as a success, raises
  // the version and lists the bank already held, 0x1, for reset.
  allocationSm->tryHandleTcamRequest({fap(0), db5}, true);
  EXPECT_THAT(recorder->take(), ElementsAre("success", "version", "grant"));
  EXPECT_EQ(grant(fap(0), db5).resetBanks(), AradBankMap(0x1));
}

TEST_F(TcamAllocationSmTest, ARequestOfAnotherOwnerIsIgnoredAndCounted) {
  // The grant of another owner must exist before start(), because the machine adopts published
  // grants at that point.
  published(fap(0), db5, 7, 0x1, "qos");
  start();
  record();
  localConfig->requestIs(LocalTcamRequest(
      TcamRequest({fap(0), db5}, 9, {}, 1, {}, 0, {}, 0, OlmTcam::TcamKeyVersion(0)), "acl"));
  EXPECT_THAT(recorder->take(), ElementsAre("ignored"));
  EXPECT_EQ(grant(fap(0), db5).owner(), "qos");
}

TEST_F(TcamAllocationSmTest, ARequestWaitsForItsFapItsSlotOrAnyDatabaseInformation) {
  // Sets up one obstacle for each put below: FAP 1 is gone, FAP 5 has a name that belongs to no
  // slice, the slot of FAP 2 is absent, and no database has common information.
  platform->fapDel(fap(1));
  platform->fapIs(fap(5), "unsliced", FapType::banks16, Hardware::ChipType::model5);
  platform->slotInfoIs("slice2", {SlotState::absent});
  common->dbInfoDel(db5);
  common->dbInfoDel(db6);
  start();
  TraceCapture traces({1});
  put(fap(1), db5, 1);
  put(fap(5), db5, 1);
  put(fap(2), db5, 1);
  put(allFaps, db5, 1);
  EXPECT_THAT(traces.take(), ElementsAre(HasSubstr("fap 1 is not yet ready"),
                                         HasSubstr("named unsliced is in no slice"),
                                         HasSubstr("slot slice2 is not yet ready"),
                                         HasSubstr("localDbInfo not yet available")));
  EXPECT_TRUE(localStatus->grant().empty());

  platform->slotInfoIs("slice2", {SlotState::ready});
  // The slot coming up takes the waiting request up again. It is now decided, but as a failure,
  // because the information on its database is still lacking.
  EXPECT_EQ(grant(fap(2), db5).errorCode(), TcamAllocationResult::noDbInfo);
  sliceDbInfo("slice2", db5, {});
  // The slot goes through absent so that it becomes ready anew, which makes the machine retry the
  // failed request, this time with the slice's information in place.
  platform->slotInfoIs("slice2", {SlotState::absent});
  platform->slotInfoIs("slice2", {SlotState::ready});
  EXPECT_EQ(allocation(fap(2), db5), 0x1U);
}

// A slice that is not ready, has no directory or has no information in it is only traced, and the
// request that waits for it stays undecided.
TEST_F(TcamAllocationSmTest, ASliceLackingItsSlotOrItsInformationDecidesNothing) {
  slice("slice3", {4}, FapType::banks16);
  platform->slotInfoIs("slice3", {SlotState::absent});
  // The process id in the name keeps test runs at the same time out of each other's directory.
  auto const dir = std::filesystem::temp_directory_path() / ("slices-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("BRISKLOGDIR", dir.c_str(), 1);
  ASSERT_TRUE(Brisklog::initialize("agent.blg", {32}, nullptr, 0, 24));
  start();
  // The request waits because the slot is absent, so each slot change below finds something
  // undecided.
  put(fap(4), db(8), 1);
  TraceCapture traces({0});
  // Each change of the slot gives one trace. Deleting it gives the first; ready without a
  // directory gives the second; absent again gives the third; ready with an empty directory gives
  // the last.
  platform->slotInfoDel("slice3");
  pmfInfo->entityPtrDel("slice3");
  platform->slotInfoIs("slice3", {SlotState::ready});
  pmfInfo->entityIs<Mox::Dir>("slice3");
  platform->slotInfoIs("slice3", {SlotState::absent});
  platform->slotInfoIs("slice3", {SlotState::ready});
  EXPECT_THAT(
      traces.take(),
      ElementsAre("Slice slice3 is not initialized", "pmfInfoSliceDir for slice slice3 not exist",
                  "Slice slice3 is not initialized", "dbInfo for slice slice3 not exist"));
  EXPECT_FALSE(localStatus->grant().contains({fap(4), db(8)}));
  // A missing platform status is treated differently from a missing slice: the handler refuses
  // outright instead of tracing.
  allocationSm->hwPeloStatusIs(nullptr);
  EXPECT_THAT([&] { allocationSm->handleSlotInfo("slice3"); },
              RefusesWith("TcamAllocationSm: no hwPeloStatus"));
  // The log is closed before it is read back, so that the records written so far are in the file.
  Brisklog::finalize();
  ::unsetenv("BRISKLOGDIR");
  // Only two of the four traces are expected in the log file; the lines about a slice that is not
  // initialized appear in the captured traces alone.
  std::vector<std::string> records;
  for (auto const& record : Brisklog::readTraceFile(dir / "agent.blg")) {
    if (record.text.find("slice3") != std::string::npos) records.push_back(record.text);
  }
  std::filesystem::remove_all(dir);
  EXPECT_THAT(records, ElementsAre("pmfInfoSliceDir for slice slice3 not exist",
                                   "dbInfo for slice slice3 not exist"));
}

TEST_F(TcamAllocationSmTest, AWithdrawalWhileTheCardIsOutDeletesTheGrant) {
  start();
  put(fap(2), db5, 1);
  // A new request would wait in this state, with both the FAP and its slot gone. A withdrawal must
  // not wait, or the grant would outlive its request.
  platform->fapDel(fap(2));
  platform->slotInfoIs("slice2", {SlotState::absent});
  withdraw(fap(2), db5);
  EXPECT_FALSE(localStatus->grant().contains({fap(2), db5}));
  EXPECT_EQ(freeBanks(fap(2)), 0xFFFFU);
}

TEST_F(TcamAllocationSmTest, ARequestWithoutBanksIsGrantedNothing) {
  start();
  record();
  put(fap(0), db5, 0);
  // Asking for zero banks is a normal decision: it counts as a success and raises the version, and
  // the grant it records is empty.
  EXPECT_THAT(recorder->take(), ElementsAre("success", "version", "grant"));
  EXPECT_EQ(allocation(fap(0), db5), 0U);
}

TEST_F(TcamAllocationSmTest, ARequestForASharingDatabaseIsIgnoredAndCounted) {
  commonDbInfo(db(8), {.primaryDb = db5});
  start();
  TraceCapture traces({0});
  record();
  put(fap(0), db(8), 1);
  EXPECT_THAT(recorder->take(), ElementsAre("ignored"));
  EXPECT_THAT(traces.take(), Contains(HasSubstr("shares the banks of db 5")));
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db(8)}));
}

TEST_F(TcamAllocationSmTest, ARequestForTwoKindsOfBankIsIgnoredAndCounted) {
  start();
  // With a second machine in the directory, the KBP TCAM count of a request is answered for as
  // well, so the request below asks for one bank of each of two kinds.
  resourceDir->smIs(Mox::make<KbpTcamAnswers>());
  record();
  client("acl").requestIs(
      TcamRequest({fap(0), db5}, 1, {}, 1, {}, 1, {}, 0, OlmTcam::TcamKeyVersion::unstated()));
  EXPECT_THAT(recorder->take(), ElementsAre("ignored"));
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
}

TEST_F(TcamAllocationSmTest, AFailureForWantOfInformationResetsNothing) {
  start();
  put(fap(0), db5, 4);
  // The first put granted 0xF. Keeping 0x3 releases the other two banks, 0xC, and the grant lists
  // them for reset.
  put(fap(0), db5, 2, 0x3);
  ASSERT_EQ(grant(fap(0), db5).resetBanks(), AradBankMap(0xC));
  common->dbInfoDel(db5);
  put(fap(0), db5, 3, 0x3);
  EXPECT_EQ(grant(fap(0), db5).errorCode(), TcamAllocationResult::noDbInfo);
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
  // The banks to reset belong to one decision: the 0xC of the previous grant must not be carried
  // into the failed one, or those banks would be reset a second time.
  EXPECT_EQ(grant(fap(0), db5).resetBanks(), AradBankMap());
}

TEST_F(TcamAllocationSmTest, TheStartRestoresThePublishedGrantsOfTheCurrentKeyVersion) {
  platform->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(4));
  // The last argument is the key version of the grant. With 4 as the current one, the grants with
  // 0 and 4 are restored and the one with 3 is dropped, as is the grant for FAP 200.
  published(fap(0), db5, 3, 0x3, "acl", 0);
  published(fap(1), db5, 4, 0x1, "acl", 4);
  published(fap(2), db5, 5, 0x1, "acl", 3);
  published(FapId(200), db5, 6, 0x1);
  start();
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
  EXPECT_EQ(grant(fap(1), db5).requestId(), 4U);
  EXPECT_FALSE(localStatus->grant().contains({fap(2), db5}));
  EXPECT_FALSE(localStatus->grant().contains({FapId(200), db5}));
  // Restoring is not deciding, so neither the version nor the count of grants moves.
  EXPECT_EQ(localStatus->version(), 0U);
  EXPECT_EQ(localStatus->numGrants(), 0U);
}

// A removed input is handed back once and no longer heard; without its inputs the machine refuses
// to decide, and inputs given again decide nothing until a request changes.
TEST_F(TcamAllocationSmTest, ARemovedInputIsHandedBackAndNoHandlerRuns) {
  start();
  EXPECT_EQ(allocationSm->localConfigDel(), localConfig);
  EXPECT_EQ(allocationSm->localStatusDel(), localStatus);
  EXPECT_EQ(allocationSm->hwPeloStatusDel(), platform);
  EXPECT_FALSE(allocationSm->localConfigDel());
  EXPECT_FALSE(allocationSm->hwPeloStatusDel());
  put(fap(0), db5, 1);
  // Slot changes like these take up waiting requests in the tests above; here they must leave the
  // request just put without a grant.
  platform->slotInfoIs("slice1", SlotInfo{});
  platform->slotInfoIs("slice1", SlotInfo{SlotState::ready});
  EXPECT_TRUE(localConfig->request().contains({fap(0), db5}));
  EXPECT_TRUE(localStatus->grant().empty());
  EXPECT_THAT([&] { allocationSm->tryHandleTcamRequest({fap(0), db5}, true); },
              RefusesWith("TcamAllocationSm: no localConfig"));

  allocationSm->localConfigIs(localConfig);
  allocationSm->localStatusIs(localStatus);
  EXPECT_TRUE(localStatus->grant().empty());
  // The request grows from one bank to two, and that change is what starts the decision; 0x3 shows
  // that the new count was used.
  put(fap(0), db5, 2);
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
}

}  // namespace
}  // namespace AllocTest
