#include <gmock/gmock.h>

#include "alloc/InitialBanks.h"
#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr Database db5 = db(5);
constexpr Database db6 = db(6);
constexpr Database db9 = db(9);
constexpr Database db23 = db(23);

Cmdpipe::Fapmask faps(std::initializer_list<U32> numbers) {
  Cmdpipe::Fapmask mask;
  for (U32 const number : numbers) mask.fapIdIs(fap(number), true);
  return mask;
}

BankReset reset(std::initializer_list<U32> numbers, U16 banks) {
  return {faps(numbers), AradBankMap(banks)};
}

auto profileOf(Database database) {
  return testing::ResultOf([](Mox::Ptr<TcamDbInfo const> const& info) { return info->db(); },
                           database);
}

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

  // What the TCAM manager does once the ring has taken a grant.
  void publish(FapId fapId, Database database) {
    grantStatus->grantIs(static_cast<TcamGrant const&>(grant(fapId, database)));
  }

  BankResets resets(FapId fapId, Database database, Cmdpipe::Fapmask const& share) const {
    return aradTcam->resetPlan({fapId, database}, share);
  }
};

TEST_F(AradTcamProgrammingTest, AGrantResetsTheBanksItsDecisionReleased) {
  start();
  put(fap(0), db5, 4);
  put(fap(0), db5, 2, 0x3);
  EXPECT_THAT(resets(fap(0), db5, faps({0})), ElementsAre(reset({0}, 0xC)));
}

TEST_F(AradTcamProgrammingTest, AWithdrawalDoesNotResetABankThatAnotherGrantHolds) {
  shareBank12Of9And23();
  start();
  put(fap(0), db9, 1);
  put(fap(0), db23, 1);
  publish(fap(0), db23);
  withdraw(fap(0), db23);
  EXPECT_THAT(resets(fap(0), db23, faps({0})), IsEmpty());
}

TEST_F(AradTcamProgrammingTest, AnOutdatedPublishedGrantDoesNotResetABankGrantedSince) {
  start();
  put(fap(0), db5, 2);
  publish(fap(0), db5);
  put(fap(0), db5, 1, 0x1);
  put(fap(0), db6, 1);
  ASSERT_EQ(allocation(fap(0), db6), 0x2U);
  withdraw(fap(0), db5);
  EXPECT_THAT(resets(fap(0), db5, faps({0})), ElementsAre(reset({0}, 0x1)));
}

TEST_F(AradTcamProgrammingTest, AResetIsSplitOnlyWhereTheFapsDiffer) {
  shareBank12Of9And23();
  start();
  put(allFaps, db9, 1);
  put(fap(3), db23, 1);
  publish(allFaps, db9);
  withdraw(allFaps, db9);
  EXPECT_THAT(resets(allFaps, db9, faps({0, 1})), ElementsAre(reset({0, 1}, 0x1000)));
  EXPECT_THAT(resets(allFaps, db9, faps({2, 3})), ElementsAre(reset({2}, 0x1000)));
}

// While the agent was down, FAP 0 gave its bank back and FAP 1 kept it and asked for more.
TEST_F(AradTcamProgrammingTest, TheReplayResetsPerFapAndNeverABankKeptInUse) {
  published(fap(0), db5, 100, 0x1);
  published(fap(1), db5, 101, 0x1);
  put(fap(0), db5, 0);
  put(fap(1), db5, 2, 0x1);
  start();
  ASSERT_EQ(grant(fap(0), db5).resetBanks(), AradBankMap(0x1));
  ASSERT_EQ(allocation(fap(1), db5), 0x3U);
  initialAllocBanks = AradBankMap(0x3);
  initialResetBanks = AradBankMap(0x1);
  BankResets const fap0 = resets(fap(0), db5, faps({0}));
  BankResets const fap1 = resets(fap(1), db5, faps({1}));
  initialAllocBanks = {};
  initialResetBanks = {};
  EXPECT_THAT(fap0, ElementsAre(reset({0}, 0x1)));
  EXPECT_THAT(fap1, IsEmpty());
}

TEST_F(AradTcamProgrammingTest, TheReplayResetsAMovedBankWithItsNewHolderOnly) {
  start();
  put(fap(0), db5, 1);
  put(fap(0), db5, 0);
  put(fap(0), db6, 1);
  ASSERT_EQ(allocation(fap(0), db6), 0x1U);
  initialAllocBanks = AradBankMap(0x1);
  initialResetBanks = AradBankMap(0x1);
  BankResets const released = resets(fap(0), db5, faps({0}));
  BankResets const taken = resets(fap(0), db6, faps({0}));
  initialAllocBanks = {};
  initialResetBanks = {};
  EXPECT_THAT(released, IsEmpty());
  EXPECT_THAT(taken, ElementsAre(reset({0}, 0x1)));
}

TEST_F(AradTcamProgrammingTest, AGrantIsProgrammedPerSliceWithItsGroupsProfiles) {
  sliceDbInfo("slice1", db(10), {.primaryDb = db5});
  start();
  put(fap(0), db5, 4);
  put(fap(0), db5, 2, 0x3);
  ProfileUpdatePlan const plan = aradTcam->profileUpdatePlan({fap(0), db5});
  EXPECT_EQ(plan.grant, grant(fap(0), db5));
  ASSERT_EQ(plan.slices.size(), 1U);
  SliceProgramming const& slice1 = plan.slices.front();
  EXPECT_EQ(slice1.slice, "slice1");
  EXPECT_EQ(slice1.share, faps({0}));
  EXPECT_THAT(slice1.profiles, ElementsAre(profileOf(db5), profileOf(db(10))));
  EXPECT_THAT(slice1.resets, ElementsAre(reset({0}, 0xC)));
  EXPECT_TRUE(slice1.resetsExtraBanks);
}

TEST_F(AradTcamProgrammingTest, AKbpDatabaseIsProgrammedOnNoSlice) {
  commonDbInfo(db(40), {.storage = DbStorage::kbp});
  start();
  EXPECT_THAT(aradTcam->profileUpdatePlan({allFaps, db(40)}).slices, IsEmpty());
}

TEST_F(AradTcamProgrammingTest, AnAllFapWriteIsFollowedByTheFapsOwnGrants) {
  start();
  put(fap(3), db5, 1);
  put(allFaps, db5, 1);
  TcamDbInfo const& info = *common->dbInfo(db5);
  EXPECT_THAT(aradTcam->profileWrites(faps({2, 3}), true, info),
              ElementsAre(ProfileWrite{allFaps, faps({2, 3})}, ProfileWrite{fap(3), faps({3})}));
  EXPECT_THAT(aradTcam->profileWrites(faps({2, 3}), false, info),
              ElementsAre(ProfileWrite{fap(2), faps({2})}, ProfileWrite{fap(3), faps({3})}));
}

TEST_F(AradTcamProgrammingTest, AGrantOfAnotherKeyVersionGetsNoProfileWrite) {
  platform->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(8));
  published(fap(2), db5, 1, 0x1, "acl", 7);
  start();
  localStatus->grantIs(LocalTcamGrant({fap(2), db5}, 1, "acl", TcamAllocationResult::granted,
                                      AradBankMap(0x1), {}, {}, OlmTcam::TcamKeyVersion(7), {}));
  TraceCapture traces({1});
  EXPECT_THAT(aradTcam->profileWrites(faps({2, 3}), false, *common->dbInfo(db5)),
              ElementsAre(ProfileWrite{fap(3), faps({3})}));
  EXPECT_THAT(traces.take(), ElementsAre("Ignoring profile write for 5. TCAM key version 7 does "
                                         "not match the current version 8"));
}

TEST_F(AradTcamProgrammingTest, A320BitKeyWritesItsNextEntryAsTheSecondHalf) {
  start();
  TcamDbInfo const info(
      {.db = db(7), .keySize = DbKeySize::bits320, .profileIndex = DbProfileIndex(5)});
  EXPECT_EQ(aradTcam->profileEntries(info).secondHalf, DbProfileIndex(6));
  TcamDbInfo const last(
      {.db = db(7), .keySize = DbKeySize::bits320, .profileIndex = DbProfileIndex::null()});
  EXPECT_THAT([&] { aradTcam->profileEntries(last); },
              RefusesWith("DbProfileIndex::value < DbProfileIndex::min or > DbProfileIndex::null "
                          "not allowed"));
}

// A slice's own information wins over the common one, and a database whose entries do not fit the
// tables is left out of every slice.
TEST_F(AradTcamProgrammingTest, ADownloadWritesEachSlicesProfilesAndInitialisesTheRest) {
  commonDbInfo(db5, {.profileIndex = 9});
  commonDbInfo(db6, {.keySize = DbKeySize::bits320, .profileIndex = 7});
  commonDbInfo(db(12), {.keySize = DbKeySize::bits320, .profileIndex = 47});
  sliceDbInfo("slice1", db5, {.profileIndex = 5});
  sliceDbInfo("slice1", db(8), {.storage = DbStorage::kbp, .profileIndex = 40});
  start();
  TraceCapture traces({0});
  DownloadPlan const plan = aradTcam->downloadPlan(faps({1, 2, 100}));
  EXPECT_EQ(plan.owners, faps({1, 2}));
  ASSERT_EQ(plan.slices.size(), 2U);
  EXPECT_EQ(plan.slices[0].slice, "slice1");
  EXPECT_EQ(plan.slices[0].share, faps({1}));
  EXPECT_THAT(plan.slices[0].profiles, ElementsAre(profileOf(db5), profileOf(db6)));
  EXPECT_EQ(plan.slices[0].profiles[0]->profileIndex(), DbProfileIndex(5));
  EXPECT_EQ(plan.slices[0].firstFreeEntry, 9U);
  EXPECT_THAT(plan.slices[1].profiles, ElementsAre(profileOf(db6), profileOf(db5)));
  EXPECT_EQ(plan.slices[1].firstFreeEntry, 10U);
  EXPECT_THAT(traces.take(), Contains(HasSubstr("profile index 47 of db 12 does not fit")));
}

TEST_F(AradTcamProgrammingTest, ADownloadOfNoDatabaseInitialisesEntries1To47) {
  common->dbInfoDel(db5);
  common->dbInfoDel(db6);
  start();
  DownloadPlan const plan = aradTcam->downloadPlan(Cmdpipe::Fapmask::allFaps());
  EXPECT_EQ(plan.owners, Cmdpipe::Fapmask::allFaps());
  ASSERT_EQ(plan.slices.size(), 2U);
  EXPECT_THAT(plan.slices[0].profiles, IsEmpty());
  EXPECT_EQ(plan.slices[0].firstFreeEntry, 1U);
}

TEST_F(AradTcamProgrammingTest, AResetOfUnallocatedBanksKeepsToWhatTheFapHas) {
  fapTypeIs(fap(1), FapType::banks14);
  start();
  auto const whole = aradTcam->unallocatedBanksReset(BankMap(0xFFFF), faps({0}));
  EXPECT_EQ(whole.banks, AradBankMap(0xFFFF));
  EXPECT_TRUE(whole.wholeTcam);
  EXPECT_TRUE(whole.extraBanks);
  auto const type3 = aradTcam->unallocatedBanksReset(BankMap(0xFFFF), faps({1}));
  EXPECT_EQ(type3.banks, AradBankMap(0x3FFF));
  EXPECT_FALSE(type3.wholeTcam);
}

}  // namespace
}  // namespace AllocTest
