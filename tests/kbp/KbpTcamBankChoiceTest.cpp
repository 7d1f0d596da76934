#include <gmock/gmock.h>

#include "support/KbpFixture.h"

namespace KbpTest {
namespace {

using Hardware::Kbp::LsnBank;
using Hardware::Kbp::TcamBank;
using Hardware::Kbp::UdaBankMap;
using testing::Contains;
using testing::ElementsAre;

constexpr auto granted = TcamAllocationResult::granted;
constexpr auto refused = TcamAllocationResult::notEnoughBanks;
constexpr U32 seed = 0xFF000000;  // LSN bank 7's offsets 24 to 31, which are no UDA banks
constexpr U32 allKbpBanks = 0x0FFFFFFF;

// Where a first bank's UDA banks go, given the maps that the LSN status holds.
struct UdaCase {
  char const* name;
  std::vector<std::pair<U8, U32>> maps;
  Database database;
  U32 expected;
};

void PrintTo(UdaCase const& c, std::ostream* out) { *out << c.name; }

UdaCase const udaCases[] = {
    {"AKeyOfSize1TakesAPairFromOffset0OfLsnBank7", {}, W, 224},
    {"AKeyOfSize3TakesOneUdaBank", {}, N, 224},
    {"APairMayStartAtAnOddOffset", {{7, seed | 0x1}}, W, 225},
    {"WithEveryEvenOffsetTakenAPairGoesToANewLsnBank", {{4, 0x55555555}, {7, ~0U}}, W, 0},
    {"WithEveryEvenOffsetTakenOneBankTakesAnOddOne", {{4, 0x55555555}, {7, ~0U}}, N, 129},
    {"AFullMapIsPassedOver", {{4, ~0U}}, N, 224},
    {"Offset31HoldsOneUdaBank", {{4, 0x7FFFFFFF}, {7, ~0U}}, N, 159},
    {"Offset31HoldsNoPair", {{4, 0x7FFFFFFF}, {7, ~0U}}, W, 0},
    {"LsnBank4IsTriedBeforeLsnBank1", {{1, 0x1}, {4, 0x1}}, N, 129},
    {"ANewMapNeverReplacesOne", {{0, ~0U}, {7, ~0U}}, N, 32},
};

class KbpUdaChoiceTest : public KbpFixture, public testing::WithParamInterface<UdaCase> {};

TEST_P(KbpUdaChoiceTest, PlacesTheUdaBanksOfTheTable) {
  UdaCase const& c = GetParam();
  start();
  for (auto const& [lsn, inUse] : c.maps) lsnStatus->udaBankMapIs(LsnBank(lsn), UdaBankMap(inUse));
  put(fap(0), c.database, 1);
  EXPECT_EQ(uda(0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, KbpUdaChoiceTest, testing::ValuesIn(udaCases),
                         [](auto const& info) { return std::string(info.param.name); });

class KbpTcamBankChoiceTest : public KbpFixture {
 protected:
  KbpTcamBankChoiceTest() { commonDbInfo(lsnDb, {}); }

  U32 allocRequests(FapId fapId) const {
    return tcamStatus->fapResourceStatus(fapId)->numAllocRequests();
  }

  // Offsets 0 to 23 of LSN bank 7 taken on every FAP, by banks 0 to 23.
  void fillLsnBank7() {
    put(allFaps, N, 24);
    ASSERT_EQ(udaMap(7), ~0U);
  }

  // A refusal of the key's batch, and the batch that runs after it, as the manager tells them to
  // the machines, in the order it walks them.
  void pin(FapId fapId, Database database, LocalTcamGrant const& published) {
    for (auto const& machine : {Mox::Ptr<ResourceSm>(kbpTcam), Mox::Ptr<ResourceSm>(kbpLsn)}) {
      machine->doPinBanks({fapId, database}, published);
    }
  }
  void unpin(FapId fapId, Database database) {
    kbpTcam->doUnpinBanks({fapId, database});
    kbpLsn->doUnpinBanks({fapId, database});
  }

  // FAP 2's LSN key gives up its seven LSN banks, and a KBP key there carves LSN bank 0. Returns
  // the LSN key's grant before.
  LocalTcamGrant lsnKeyGivesUpWhatAKbpKeyCarves() {
    start();
    fillLsnBank7();
    putLsn(fap(2), lsnDb, 7);
    LocalTcamGrant const before = grant(fap(2), lsnDb);
    withdraw(fap(2), lsnDb);
    put(fap(2), N, 1);
    EXPECT_EQ(lsnFree(fap(2)), 0x7EU);
    return before;
  }

  // FAP 0's and FAP 2's keys share bank 24's record, in LSN bank 0, and FAP 2's key gives the bank
  // up. Returns FAP 2's grant before.
  LocalTcamGrant fap2GivesUpASharedBank() {
    start();
    fillLsnBank7();
    put(fap(0), N, 1);
    put(fap(2), N, 1);
    LocalTcamGrant const before = grant(fap(2), N);
    put(fap(2), N, 0);
    EXPECT_EQ(uda(24), 0U);
    return before;
  }

  static constexpr Database lsnDb = db(42);
};

TEST_F(KbpTcamBankChoiceTest, AnAllFapKeyTakesBanksFreeOnEveryFapAndCountsOnItsOwnRecord) {
  start();
  put(fap(3), N, 1);
  put(allFaps, W, 2);
  EXPECT_EQ(kbpAllocation(allFaps, W), 0x6U);
  EXPECT_EQ(uda(1), 225U);
  EXPECT_EQ(uda(2), 227U);
  EXPECT_EQ(kbpFree(fap(3)), 0x0FFFFFF8U);
  EXPECT_EQ(kbpFree(fap(95)), 0x0FFFFFF9U);
  EXPECT_EQ(allocRequests(allFaps), 1U);
  EXPECT_EQ(allocRequests(fap(3)), 1U);
}

TEST_F(KbpTcamBankChoiceTest, ABankGivenBackIsTakenAgainInTheSameDecision) {
  start();
  put(fap(0), N, 2);
  put(fap(0), N, 2, 0x2);
  EXPECT_EQ(kbpAllocation(fap(0), N), 0x3U);
  EXPECT_EQ(uda(0), 224U);
  EXPECT_EQ(udaMap(7), seed | 0x3);
}

// N's withdrawal on FAP 2 is decided but not yet published: the chips there may still point
// banks 0 and 1 at UDA banks 224 and 225, and a start would rebuild them so. W on FAP 3 takes
// neither the banks nor their UDA banks until the withdrawal is published.
TEST_F(KbpTcamBankChoiceTest, ANewRecordTakesNoBankOrUdaBankOfAnotherKeysPublishedRecord) {
  start();
  put(fap(2), N, 2);
  publish(fap(2), N);
  for (U8 const bank : {U8{0}, U8{1}}) grantStatus->udaInfoIs(tcamStatus->udaInfo(TcamBank(bank)));
  withdraw(fap(2), N);
  put(fap(3), W, 1);
  EXPECT_EQ(kbpAllocation(fap(3), W), 0x4U);
  EXPECT_EQ(uda(2), 226U);

  grantStatus->grantDel({fap(2), N});
  put(fap(3), N, 1);
  EXPECT_EQ(kbpAllocation(fap(3), N), 0x1U);
  EXPECT_EQ(uda(0), 224U);
}

TEST_F(KbpTcamBankChoiceTest, AnLsnBankIsCarvedOnlyOnTheFapsOfTheKeyAndComesBackWithItsLastUda) {
  start();
  fillLsnBank7();
  put(fap(2), N, 1);
  EXPECT_EQ(uda(24), 0U);
  EXPECT_EQ(lsnFree(fap(2)), 0x7EU);
  EXPECT_EQ(lsnFree(fap(3)), 0x7FU);
  putLsn(fap(2), lsnDb, 1);
  EXPECT_EQ(lsnAllocation(fap(2), lsnDb), 0x2U);

  withdraw(fap(2), N);
  EXPECT_FALSE(uda(24));
  EXPECT_EQ(udaMap(0), 0U);
  EXPECT_EQ(lsnFree(fap(2)), 0x7DU);
}

TEST_F(KbpTcamBankChoiceTest, WithoutFreeLsnBanksTheRoomEndsWithLsnBank7) {
  start();
  putLsn(allFaps, lsnDb, 7);
  put(allFaps, W, 12);
  ASSERT_EQ(grant(allFaps, W).errorCode(), granted);
  put(allFaps, W, 13, 0xFFF);
  EXPECT_EQ(grant(allFaps, W).errorCode(), refused);
  EXPECT_EQ(kbpAllocation(allFaps, W), 0xFFFU);
  EXPECT_EQ(kbpFree(fap(0)), 0x0FFFF000U);
  EXPECT_EQ(udaMap(7), ~0U);
  EXPECT_FALSE(uda(12));
}

TEST_F(KbpTcamBankChoiceTest, AKeySizeWithoutUdaBanksIsRefused) {
  commonDbInfo(db(43), {.storage = DbStorage::kbp, .keySize = DbKeySize::smallest});
  start();
  put(fap(0), db(43), 1);
  EXPECT_EQ(grant(fap(0), db(43)).errorCode(), refused);
  EXPECT_EQ(kbpFree(fap(0)), allKbpBanks);
  EXPECT_EQ(allocRequests(fap(0)), 0U);
}

// W's records take two UDA banks a bank, as the common information gives W key size 1; slice2
// describes W itself. Its blocks are written with the records' width on every FAP that holds
// their bank, so a key whose slice gives W a key size of another width takes no bank.
struct WidthCase {
  char const* name;
  DbProperties slice2;
  FapId key;
  std::optional<U32> uda0;  // of bank 0; none where the request is refused
};

void PrintTo(WidthCase const& c, std::ostream* out) { *out << c.name; }

WidthCase const widthCases[] = {
    {"AnAllFapKeyIsRefusedWhereASliceGivesAnotherWidth",
     {.storage = DbStorage::kbp, .keySize = DbKeySize::bits320},
     allFaps,
     std::nullopt},
    {"ASliceThatKeepsTheDatabaseOnChipWritesNoBlock",
     {.storage = DbStorage::onChip, .keySize = DbKeySize::bits320},
     allFaps,
     224},
    {"AKeyOfOneFapTakesTheWidthOfItsSlice",
     {.storage = DbStorage::kbp, .keySize = DbKeySize::bits320},
     fap(2),
     224},
    {"AKeyOfAnotherSliceIsLeftAlone",
     {.storage = DbStorage::kbp, .keySize = DbKeySize::bits320},
     fap(0),
     224},
};

class KbpUdaWidthTest : public KbpFixture, public testing::WithParamInterface<WidthCase> {};

TEST_P(KbpUdaWidthTest, AKeysRecordsAndBlocksTakeOneWidth) {
  WidthCase const& c = GetParam();
  sliceDbInfo("slice2", W, c.slice2);
  start();
  TraceCapture traces({0});
  put(c.key, W, 2);
  std::vector<std::string> const lines = traces.take();
  EXPECT_EQ(uda(0), c.uda0);
  if (c.uda0) {
    EXPECT_EQ(grant(c.key, W).errorCode(), granted);
    // Two UDA banks a bank for key size 1, one for key size 3.
    EXPECT_EQ(uda(1), c.key == fap(2) ? 225U : 226U);
    return;
  }
  EXPECT_EQ(grant(c.key, W).errorCode(), TcamAllocationResult::noDbInfo);
  EXPECT_EQ(kbpFree(fap(2)), allKbpBanks);
  EXPECT_EQ(udaMap(7), seed);
  EXPECT_THAT(lines, Contains("Bank allocation failed for db 40 fapId 2046: slice slice2 gives it "
                              "key size 3, whose blocks take another number of UDA banks than its "
                              "records"));
}

INSTANTIATE_TEST_SUITE_P(Table, KbpUdaWidthTest, testing::ValuesIn(widthCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(KbpTcamBankChoiceTest, MoreBanksThanAreFreeTakeNothing) {
  start();
  put(fap(1), N, 20);
  put(fap(1), W, 9);
  EXPECT_EQ(grant(fap(1), W).errorCode(), refused);
  EXPECT_EQ(kbpFree(fap(1)), 0x0FF00000U);
  EXPECT_EQ(allocRequests(fap(1)), 1U);
}

// Each round would leave its 56 UDA banks and two LSN banks behind, were a withdrawal not to
// free them.
TEST_F(KbpTcamBankChoiceTest, WithdrawalsGiveTheirUdaAndLsnBanksBack) {
  start();
  for (int round = 0; round < 5; ++round) {
    put(allFaps, W, 28);
    ASSERT_EQ(grant(allFaps, W).errorCode(), granted) << "round " << round;
    withdraw(allFaps, W);
  }
  EXPECT_TRUE(tcamStatus->udaInfo().empty());
  EXPECT_EQ(udaMap(7), seed);
  EXPECT_EQ(udaMap(0), 0U);
  EXPECT_EQ(lsnFree(fap(95)), 0x7FU);
}

TEST_F(KbpTcamBankChoiceTest, AReleaseFreesTheWidthItTookWhateverTheInformationSaysNow) {
  start();
  put(allFaps, W, 2);
  put(fap(0), N, 1);
  common->dbInfoIs({.db = W, .storage = DbStorage::kbp, .keySize = DbKeySize::bits320});
  put(allFaps, W, 1, 0x1);
  EXPECT_EQ(udaMap(7), seed | 0x13);
  common->dbInfoDel(W);
  withdraw(allFaps, W);
  EXPECT_EQ(udaMap(7), seed | 0x10);
  EXPECT_EQ(uda(2), 228U);
}

TEST_F(KbpTcamBankChoiceTest, TheChoiceIsTraced) {
  start();
  TraceCapture traces({8});
  put(fap(0), N, 1);
  auto const lines = traces.take();
  EXPECT_THAT(lines, Contains("Kbp::TcamSm::doTryAllocateBanks 41 need:1 FapId:0 free:fffffff"));
  EXPECT_THAT(lines, Contains("tcam:0 assigned uda:224"));
}

// A new LSN bank for the first bank, room in it for the second; a withdrawal empties it.
TEST_F(KbpTcamBankChoiceTest, CarvingAndGivingBackAreTraced) {
  start();
  lsnStatus->udaBankMapIs(LsnBank(7), UdaBankMap(~0U));
  TraceCapture traces({8});
  put(fap(2), N, 2);
  withdraw(fap(2), N);
  std::vector<std::string> machineLines;
  for (std::string const& line : traces.take()) {
    for (char const* prefix : {"Kbp::TcamSm::", "tcam:", " in lsn:", "new lsn:", "free lsn:"}) {
      if (line.starts_with(prefix)) machineLines.push_back(line);
    }
  }
  EXPECT_THAT(
      machineLines,
      ElementsAre("Kbp::TcamSm::doTryAllocateBanks 41 need:2 FapId:2 free:fffffff",
                  "Kbp::TcamSm::doAllocateUda 41 FapId:2", "new lsn:0 allocate bank:0",
                  "tcam:0 assigned uda:0", "Kbp::TcamSm::doAllocateUda 41 FapId:2",
                  " in lsn:0 allocate bank:1", "tcam:1 assigned uda:1",
                  "Kbp::TcamSm::doUpdateStatus 41", "Kbp::TcamSm::doFreeUda db:41 FapId:2 uda:0",
                  " in lsn:0 free bank:0", "Kbp::TcamSm::doFreeUda db:41 FapId:2 uda:1",
                  " in lsn:0 free bank:1", "free lsn:0"));
}

// Freed by name, the last UDA bank of an LSN bank gives the LSN bank back, as a release does.
TEST_F(KbpTcamBankChoiceTest, FreeingTheLastUdaBankByNameGivesItsLsnBankBack) {
  start();
  lsnStatus->udaBankMapIs(LsnBank(7), UdaBankMap(~0U));
  put(fap(2), N, 1);
  ASSERT_EQ(uda(0), 0U);
  ASSERT_FALSE(kbpTcam->lsnUnallocatedBanksOnFap(fap(2)).has(0));
  TraceCapture traces({8});
  kbpTcam->doFreeUda({fap(2), N}, Hardware::Kbp::UdaBank(0));
  EXPECT_THAT(traces.take(),
              ElementsAre("getDbInfo db:41, fapId:2", "Kbp::TcamSm::doFreeUda db:41 FapId:2 uda:0",
                          " in lsn:0 free bank:0", "free lsn:0"));
  EXPECT_TRUE(kbpTcam->lsnUnallocatedBanksOnFap(fap(2)).has(0));
  EXPECT_EQ(kbpTcam->udaBankMap(LsnBank(0)), UdaBankMap());
  EXPECT_THAT([&] { kbpTcam->doFreeUda({fap(2), N}, Hardware::Kbp::UdaBank(0)); },
              RefusesWith("doFreeUda: UDA bank 0 is not the key's"));
}

// Keys on different FAPs: one table of records, and LSN banks carved per FAP.

TEST_F(KbpTcamBankChoiceTest, AnotherDatabasePassesOverABankNumberThatHasARecord) {
  start();
  put(fap(0), W, 1);
  put(fap(2), N, 1);
  EXPECT_EQ(kbpAllocation(fap(2), N), 0x2U);
  EXPECT_EQ(uda(1), 226U);
  withdraw(fap(0), W);
  EXPECT_FALSE(uda(0));
  EXPECT_EQ(uda(1), 226U);
  EXPECT_EQ(udaMap(7), seed | 0x4);
}

TEST_F(KbpTcamBankChoiceTest, TheSameDatabaseSharesTheRecordUntilNoFapHoldsTheBank) {
  start();
  put(fap(0), W, 1);
  put(fap(2), W, 1);
  EXPECT_EQ(kbpAllocation(fap(2), W), 0x1U);
  EXPECT_EQ(udaMap(7), seed | 0x3);
  withdraw(fap(0), W);
  EXPECT_EQ(uda(0), 224U);
  withdraw(fap(2), W);
  EXPECT_FALSE(uda(0));
  EXPECT_EQ(udaMap(7), seed);
}

TEST_F(KbpTcamBankChoiceTest, ASharedRecordCarvesItsLsnBankOnEachFapThatHoldsTheBank) {
  start();
  fillLsnBank7();
  put(fap(0), N, 1);
  put(fap(2), N, 1);
  EXPECT_EQ(uda(24), 0U);
  EXPECT_EQ(lsnFree(fap(2)), 0x7EU);
  withdraw(fap(0), N);
  EXPECT_EQ(uda(24), 0U);
  EXPECT_EQ(lsnFree(fap(0)), 0x7FU);
  EXPECT_EQ(lsnFree(fap(2)), 0x7EU);
}

TEST_F(KbpTcamBankChoiceTest, AnLsnBankGrantedOnAFapHoldsNoUdaBanksOfItsKeys) {
  start();
  fillLsnBank7();
  put(fap(0), N, 1);
  putLsn(fap(3), lsnDb, 1);
  ASSERT_EQ(lsnAllocation(fap(3), lsnDb), 0x1U);
  put(fap(3), N, 1);
  EXPECT_EQ(kbpAllocation(fap(3), N), 0x02000000U);
  EXPECT_EQ(uda(25), 32U);
  EXPECT_EQ(udaMap(0), 0x1U);
  EXPECT_EQ(lsnFree(fap(3)), 0x7CU);
}

// Refusals pin the published grant's banks of both kinds; the UDA records and the pins free an
// LSN bank only where neither holds it.

// FAP 2's LSN key withdraws its seven LSN banks and a KBP key carves LSN bank 0 before the
// withdrawal is refused: letting the pin go keeps LSN bank 0 carved.
TEST_F(KbpTcamBankChoiceTest, LettingAnLsnPinGoKeepsTheLsnBankThatARecordCarvedMeanwhile) {
  LocalTcamGrant const published = lsnKeyGivesUpWhatAKbpKeyCarves();
  pin(fap(2), lsnDb, published);
  EXPECT_EQ(lsnFree(fap(2)), 0U);
  unpin(fap(2), lsnDb);
  EXPECT_EQ(lsnFree(fap(2)), 0x7EU);
}

// The same, where the KBP key withdraws while the pin holds LSN bank 0: its record goes, and LSN
// bank 0 is free once the pin goes.
TEST_F(KbpTcamBankChoiceTest, ARecordThatGoesGivesBackNoLsnBankThatAPinHolds) {
  LocalTcamGrant const published = lsnKeyGivesUpWhatAKbpKeyCarves();
  pin(fap(2), lsnDb, published);
  withdraw(fap(2), N);
  EXPECT_FALSE(uda(24));
  EXPECT_EQ(lsnFree(fap(2)), 0U);
  unpin(fap(2), lsnDb);
  EXPECT_EQ(lsnFree(fap(2)), 0x7FU);
}

// FAP 2's key gives up bank 24, whose record FAP 0's key keeps, and the release is refused: the
// pinned bank carves the record's LSN bank on FAP 2 again, until the pin goes.
TEST_F(KbpTcamBankChoiceTest, APinnedBankWhoseRecordAnotherFapKeptCarvesItsLsnBank) {
  LocalTcamGrant const published = fap2GivesUpASharedBank();
  ASSERT_EQ(lsnFree(fap(2)), 0x7FU);
  pin(fap(2), N, published);
  EXPECT_EQ(kbpFree(fap(2)), 0x0E000000U);
  EXPECT_EQ(lsnFree(fap(2)), 0x7EU);
  unpin(fap(2), N);
  EXPECT_EQ(uda(24), 0U);
  EXPECT_EQ(lsnFree(fap(2)), 0x7FU);
  EXPECT_EQ(lsnFree(fap(0)), 0x7EU);
}

// The same, where FAP 2's LSN key takes LSN bank 0 before the release is refused: the chips may
// still point bank 24's block at it, and letting the pin go leaves it granted all the same.
TEST_F(KbpTcamBankChoiceTest, AnLsnBankGrantedBeforeTheRefusalStaysGrantedWhenThePinGoes) {
  LocalTcamGrant const published = fap2GivesUpASharedBank();
  putLsn(fap(2), lsnDb, 1);
  ASSERT_EQ(lsnAllocation(fap(2), lsnDb), 0x1U);
  pin(fap(2), N, published);
  unpin(fap(2), N);
  EXPECT_EQ(lsnFree(fap(2)), 0x7EU);
}

// FAP 0's W gives bank 0 up and the withdrawal is refused; FAP 2's N then takes bank 0, free
// there, with a record of its own, and gives it up again. W's pin holds the bank number for W's
// published record, not for N's: N's record goes with N's grant, and nothing is left of it once
// the pin goes.
TEST_F(KbpTcamBankChoiceTest, AnotherDatabasesPinKeepsNoRecordThatNoGrantHolds) {
  start();
  put(fap(0), W, 1);
  LocalTcamGrant const published = grant(fap(0), W);
  withdraw(fap(0), W);
  pin(fap(0), W, published);
  put(fap(2), N, 1);
  ASSERT_EQ(kbpAllocation(fap(2), N), 0x1U);
  ASSERT_EQ(uda(0), 224U);
  withdraw(fap(2), N);
  EXPECT_FALSE(uda(0));
  EXPECT_EQ(udaMap(7), seed);
  unpin(fap(0), W);
  EXPECT_FALSE(uda(0));
  EXPECT_EQ(kbpFree(fap(0)), allKbpBanks);
}

// After a start FAP 3's W and the all-FAP key of N both hold bank 0, whose record is W's: W's
// blocks on FAP 3 point at its UDA banks. N's release of the bank leaves the record, which N
// cannot share: N's new bank is bank 1, with UDA banks of its own, and bank 0 stays W's on FAP 3.
TEST_F(KbpTcamBankChoiceTest, AReleaseLeavesTheRecordOfAnotherDatabase) {
  publishedKbp(fap(3), W, 1, 0x1);
  grantStatus->grantIs(TcamGrant({allFaps, N}, 2, "acl", granted, {},
                                 Hardware::Kbp::TcamBankMap(0x1), {}, OlmTcam::TcamKeyVersion()));
  client("acl").requestIs(
      TcamRequest({allFaps, N}, 2, {}, 0, {}, 1, {}, 0, OlmTcam::TcamKeyVersion::unstated()));
  publishedUda(0, W, 224);
  start();
  ASSERT_EQ(uda(0), 224U);
  put(allFaps, N, 1);
  EXPECT_EQ(kbpAllocation(allFaps, N), 0x2U);
  EXPECT_EQ(uda(0), 224U);
  EXPECT_EQ(uda(1), 226U);
  EXPECT_EQ(udaMap(7), seed | 0x7);
  EXPECT_EQ(kbpFree(fap(3)), 0x0FFFFFFCU);
}

// FAP 1's key of W gives bank 24 up, FAP 3's key of N takes the number with a record of its own,
// and then the release is refused: the pinned bank carves nothing on FAP 1, since the chips there
// point its block at none of N's UDA banks. N's own bank on FAP 1 carves LSN bank 0 there, and
// gives it back with its withdrawal, though the map still holds FAP 3's record.
TEST_F(KbpTcamBankChoiceTest, APinnedBankWhoseNumberAnotherDatabaseTookCarvesNothing) {
  start();
  fillLsnBank7();
  put(fap(1), W, 1);
  LocalTcamGrant const published = grant(fap(1), W);
  put(fap(1), W, 0);
  put(fap(3), N, 1);
  pin(fap(1), W, published);
  ASSERT_EQ(lsnFree(fap(1)), 0x7FU);
  put(fap(1), N, 1);
  EXPECT_EQ(kbpAllocation(fap(1), N), 0x02000000U);
  EXPECT_EQ(lsnFree(fap(1)), 0x7EU);
  withdraw(fap(1), N);
  EXPECT_EQ(lsnFree(fap(1)), 0x7FU);
  EXPECT_EQ(lsnFree(fap(3)), 0x7EU);
}

}  // namespace
}  // namespace KbpTest
