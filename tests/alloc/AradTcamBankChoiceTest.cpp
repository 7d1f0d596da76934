/*
 * Exercises how the on-chip TCAM allocator chooses, keeps, shares and releases banks, which are
 * handled as bit maps with bit n for bank n. A test first sets up database properties, FAP types
 * and earlier grants, then calls start(), then issues requests with put(). It reads the outcome
 * from the grant, the map of free banks, the owner bitmap and the request counters. The table
 * covers the choice made for a single request, while the fixture tests below it follow sequences
 * of requests whose later steps depend on the grants of earlier ones.
 */
#include <gmock/gmock.h>

#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

constexpr Database db5 = db(5);
// db9 and db23 get their reserved bank even while another database holds it; db5 is refused in
// that case.
constexpr Database db9 = db(9);
constexpr Database db23 = db(23);
constexpr Database busyDb = db(99);

constexpr auto granted = TcamAllocationResult::granted;
constexpr auto refused = TcamAllocationResult::notEnoughBanks;

// Rows fill these fields by position, so a new field belongs at the end with a default, or the
// existing rows shift.
struct ChoiceCase {
  char const* name;
  U16 busy;  // banks that another database holds on FAP 0
  Database database;
  DbProperties info;
  U32 numBanks;
  // Map of the banks granted, 0 for a refusal.
  U32 expected;
  TcamAllocationResult result = granted;
  FapType fapType = FapType::banks16;
  bool pdpMode = false;
};

// Has GoogleTest print a failing case by its name instead of as raw bytes.
void PrintTo(ChoiceCase const& c, std::ostream* out) { *out << c.name; }

constexpr DbKeySize bits320 = DbKeySize::bits320;

// In the first row 0xEFF5 leaves banks 1, 3 and 12 free, and the two lowest make 0xA. For 320-bit
// keys a pair starts at an even bank: 0xFFE1 frees banks 1 to 4, yet only 2 and 3 form a pair,
// 0xC.
ChoiceCase const choiceCases[] = {
    {"FirstFitTakesTheLowestFreeBanks", 0xEFF5, db5, {}, 2, 0xA},
    {"A320BitKeyTakesAnEvenPair", 0xFFE1, db5, {.keySize = bits320}, 2, 0xC},
    {"APairNeedsBothBanksFree", 0xFFC6, db5, {.keySize = bits320}, 2, 0x30},
    {"ReservedBanksComeFirstLowestFirst", 0, db5, {.reservedBank = 0x3000}, 3, 0x3001},
    {"Banks12To15GoOnlyToTheirReservers", 0x0FFF, db5, {}, 1, 0, refused},
    {"PdpModeKeepsBank0OfAFapOfType3", 0, db5, {}, 1, 0x2, granted, FapType::banks14, true},
    {"WithoutPdpModeBank0IsTaken", 0, db5, {}, 1, 0x1, granted, FapType::banks14},
    {"PdpModeKeepsTheFirstPair",
     0,
     db5,
     {.keySize = bits320},
     2,
     0xC,
     granted,
     FapType::banks14,
     true},
    {"ThePdpDbGetsNoFirstFitOnAFapOfType3",
     0,
     Database::dbPdpIp,
     {.reservedBank = 0x1},
     2,
     0,
     refused,
     FapType::banks14,
     true},
    {"ThePdpDbPassesOverItsHeldReservedBank",
     0x1,
     Database::dbPdpIp,
     {.reservedBank = 0x1},
     1,
     0x2,
     granted,
     FapType::banks16,
     true},
    {"AnOddNumberOfBanksFor320BitKeysIsRefused", 0, db5, {.keySize = bits320}, 1, 0, refused},
    {"AReservedBank14OnAFapOfType3IsRefused",
     0,
     db5,
     {.reservedBank = 0x4000},
     1,
     0,
     refused,
     FapType::banks14},
    // The second half of a 320-bit key names its reserved bank 13 as bank 14.
    {"A320BitKeysReservedBank13OnAFapOfType3IsRefused",
     0,
     db5,
     {.keySize = bits320, .reservedBank = 0x3000},
     8,
     0,
     refused,
     FapType::banks14},
    {"A320BitKeyTakesItsReservedBanks12And13On16Banks",
     0,
     db5,
     {.keySize = bits320, .reservedBank = 0x3000},
     8,
     0x303F},
    {"AReservedBankThatAnotherHoldsIsRefused",
     0x1000,
     db5,
     {.reservedBank = 0x1000},
     1,
     0,
     refused},
    {"ASystemDbTakesItsReservedBankWhoeverHoldsIt",
     0x1000,
     db9,
     {.reservedBank = 0x1000},
     1,
     0x1000},
};

class AradTcamBankChoiceTest : public AllocFixture,
                               public testing::WithParamInterface<ChoiceCase> {};

TEST_P(AradTcamBankChoiceTest, TakesTheBanksOfTheTable) {
  ChoiceCase const& c = GetParam();
  fapTypeIs(fap(0), c.fapType);
  platform->pdpEnabledIs(c.pdpMode);
  sliceDbInfo("slice1", c.database, c.info);
  sliceDbInfo("slice1", busyDb, {});
  // Has to precede start(), so that the allocator finds these banks already held when it comes up.
  if (c.busy != 0) published(fap(0), busyDb, 1, c.busy, "other");
  start();
  put(fap(0), c.database, c.numBanks);
  EXPECT_EQ(grant(fap(0), c.database).errorCode(), c.result);
  EXPECT_EQ(allocation(fap(0), c.database), c.expected);
  // The complement also sets the upper 16 bits, hence the mask. The free map covers 16 banks even
  // on a FAP of type banks14: granting bank 0 there leaves 0xFFFE.
  EXPECT_EQ(freeBanks(fap(0)), ~(c.busy | c.expected) & 0xFFFFU);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, AradTcamBankChoiceTest, testing::ValuesIn(choiceCases),
                         [](auto const& info) { return std::string(info.param.name); });

class AradTcamAllocationTest : public AllocFixture {
 protected:
  AradTcamAllocationTest() {
    commonDbInfo(db5, {.ownerBits = 2});
    commonDbInfo(db(6), {.ownerBits = 1});
    for (char const* const name : {"slice1", "slice2"}) {
      // Both databases reserve bank 12, which lets the tests put two grants on one bank.
      sliceDbInfo(name, db9, {.ownerBits = 1, .reservedBank = 0x1000});
      sliceDbInfo(name, db23, {.ownerBits = 3, .reservedBank = 0x1000});
    }
  }

  U32 allocRequests(FapId fapId) const { return fapRecord(fapId).numAllocRequests(); }
};

// The on-chip machine reads only the on-chip fields of requests and grants, all sixteen bits of
// them, and takes over only the on-chip map of a grant.
TEST_F(AradTcamAllocationTest, RequestsAndGrantsAreReadAndCopiedByTheirOnChipMapsAlone) {
  start();
  AradTcamSm const& sm = *aradTcam;
  TcamReqKey const key(fap(0), db5);
  // The on-chip map and count differ from the Kbp and Lsn ones, so reading the wrong field shows.
  // Bits 0 and 15 check both ends of the map.
  TcamRequest const request(key, 1, AradBankMap(0x8001), 1, Hardware::Kbp::TcamBankMap(0x3), 2,
                            Hardware::Kbp::LsnBankMap(0x1), 1, OlmTcam::TcamKeyVersion(0));
  EXPECT_EQ(sm.requestInUse(request), BankMap(0x8001));
  EXPECT_EQ(sm.requestNumBanks(request), 1U);
  TcamGrant const src(key, 7, "qos", TcamAllocationResult::granted, AradBankMap(0x0303),
                      Hardware::Kbp::TcamBankMap(0x30), Hardware::Kbp::LsnBankMap(0x2),
                      OlmTcam::TcamKeyVersion(5));
  EXPECT_EQ(sm.grantAllocation(src), BankMap(0x0303));
  EXPECT_EQ(sm.grantNumBanks(src), 4U);
  // Apart from the key, dst differs from src in each argument the two share, so copying anything
  // beyond the on-chip map breaks the comparison.
  LocalTcamGrant const dst(key, 3, "acl", TcamAllocationResult::noDbInfo, AradBankMap(0x1),
                           Hardware::Kbp::TcamBankMap(0x1), Hardware::Kbp::LsnBankMap(0x1),
                           OlmTcam::TcamKeyVersion(0), AradBankMap(0x4));
  LocalTcamGrant expected = dst;
  expected.allocationIs(AradBankMap(0x0303));
  EXPECT_EQ(sm.localGrantInit(dst, src), expected);
}

TEST_F(AradTcamAllocationTest, AKeptReservedBankIsNotCountedAgain) {
  start();
  put(fap(0), db9, 1);
  // Bank 12 is both in use and reserved. It counts once towards the two, so first fit adds bank 0
  // and the result is 0x1001.
  put(fap(0), db9, 2, 0x1000);
  EXPECT_EQ(grant(fap(0), db9).errorCode(), granted);
  EXPECT_EQ(allocation(fap(0), db9), 0x1001U);
}

TEST_F(AradTcamAllocationTest, AnAllFapKeyTakesBanksFreeOnEveryFapAndCountsOnItsOwnRecord) {
  start();
  put(fap(3), db(6), 2);
  put(allFaps, db5, 2);
  // Banks 0 and 1 are taken on FAP 3 alone, but that rules them out for the key of all FAPs, which
  // gets banks 2 and 3.
  EXPECT_EQ(allocation(allFaps, db5), 0xCU);
  EXPECT_EQ(freeBanks(fap(0)), 0xFFF3U);
  EXPECT_EQ(freeBanks(fap(3)), 0xFFF0U);
  EXPECT_EQ(freeBanks(fap(95)), 0xFFF3U);
  EXPECT_EQ(allocRequests(allFaps), 1U);
  EXPECT_EQ(allocRequests(fap(0)), 0U);
}

TEST_F(AradTcamAllocationTest, TooFewBanksFreeOnEveryFapIsRefusedWithoutCounting) {
  start();
  put(fap(0), db(6), 10);
  put(fap(1), db(6), 11);
  // The earlier grants take banks 0 to 9 and 0 to 10. Of the banks open to first fit only bank 11
  // is then free on both FAPs, too few for six.
  put(allFaps, db5, 6);
  EXPECT_EQ(grant(allFaps, db5).errorCode(), refused);
  EXPECT_EQ(allocRequests(allFaps), 0U);
}

TEST_F(AradTcamAllocationTest, InUseBanksOutsideTheGrantOrBeyondTheCountAreRefused) {
  start();
  // Nothing has been granted yet, so bank 0 cannot be in use.
  put(fap(0), db5, 1, 0x1);
  EXPECT_EQ(grant(fap(0), db5).errorCode(), refused);
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);

  put(fap(1), db5, 2);
  put(fap(1), db5, 2, 0x4);
  EXPECT_EQ(grant(fap(1), db5).errorCode(), refused);
  EXPECT_EQ(allocation(fap(1), db5), 0x3U);
  // Both banks belong to the grant, but two in use exceed the count of one. The refusal leaves the
  // old grant as it was.
  put(fap(1), db5, 1, 0x3);
  EXPECT_EQ(grant(fap(1), db5).errorCode(), refused);
  EXPECT_EQ(allocation(fap(1), db5), 0x3U);
  EXPECT_EQ(freeBanks(fap(1)), 0xFFFCU);
}

TEST_F(AradTcamAllocationTest, ShrinkingReleasesTheBanksNoLongerInUse) {
  start();
  put(fap(0), db5, 4);
  // Four banks were granted as 0xF; the two not in use, 0xC, are released and reported as reset
  // banks.
  put(fap(0), db5, 2, 0x3);
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
  EXPECT_EQ(grant(fap(0), db5).resetBanks(), AradBankMap(0xC));
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFCU);
  EXPECT_EQ(fapRecord(fap(0)).numFreeRequests(), 1U);
}

TEST_F(AradTcamAllocationTest, ABankStaysInUseWhileAnotherGrantHoldsIt) {
  start();
  put(fap(0), db9, 1);
  put(fap(0), db23, 1);
  EXPECT_EQ(allocation(fap(0), db23), 0x1000U);
  // db9 still holds bank 12, so the bank must not turn up as free yet.
  withdraw(fap(0), db23);
  EXPECT_EQ(freeBanks(fap(0)), 0xEFFFU);
  put(fap(0), db9, 1);
  put(fap(0), db9, 0);
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);
}

// A released bank that a system database still holds is free for the releasing request's own new
// banks, and is not published as free.
TEST_F(AradTcamAllocationTest, AReleasedSharedBankIsFreeForItsOwnRequestAlone) {
  for (char const* const name : {"slice1", "slice2"}) {
    sliceDbInfo(name, db(28), {.ownerBits = 2, .reservedBank = 0x1000});
  }
  start();
  // db(28) has to come first: once db23 holds bank 12, a database without the system privilege
  // could not newly take it.
  put(fap(0), db(28), 1);
  put(fap(0), db23, 1);
  put(fap(0), db(28), 1);
  EXPECT_EQ(grant(fap(0), db(28)).errorCode(), granted);
  EXPECT_EQ(allocation(fap(0), db(28)), 0x1000U);
  EXPECT_EQ(freeBanks(fap(0)), 0xEFFFU);
  put(fap(0), db(28), 0);
  EXPECT_EQ(allocation(fap(0), db(28)), 0x0U);
  EXPECT_EQ(freeBanks(fap(0)), 0xEFFFU);
}

// Reflection can clear the configuration and then ask for banks: there is then no request, and so
// no bank in use.
TEST_F(AradTcamAllocationTest, AClearedConfigurationKeepsNoBankInUse) {
  start();
  put(fap(0), db5, 2, 0);
  put(fap(0), db5, 3, 0x3);
  aradTcam->localConfigIs(nullptr);
  // Banks 0 to 2 remain taken by the earlier grant, so first fit reaches bank 3. The in-use map
  // 0x3 of the cleared request does not appear in the result.
  EXPECT_EQ(aradTcam->doTryAllocateBanks({fap(0), db5}, 1), 0);
  EXPECT_EQ(aradTcam->grantedBanks(), BankMap(0x8));
}

TEST_F(AradTcamAllocationTest, TheOwnerFieldsOfBanks14And15SurviveOtherGrantsExceptOnType3) {
  published(fap(0), db(6), 1, 0xC000, "acl");
  published(fap(2), db(6), 1, 0x8000, "acl");
  fapTypeIs(fap(2), FapType::banks14);
  start();
  // Each bank has a two-bit owner field, bank n at bit 2n. The owner bits 1 of db(6) in banks 14
  // and 15 therefore give 0x50000000, and the 2 of db5 in banks 0 and 1 adds 0xA below.
  EXPECT_EQ(ownerBitmap(fap(0)), 0x50000000U);
  EXPECT_EQ(ownerBitmap(fap(2)), 0U);
  put(fap(0), db5, 2);
  EXPECT_EQ(ownerBitmap(fap(0)), 0x5000000AU);
  EXPECT_EQ(fapRecord(fap(0)).bankDb(1), db5);
  // Fills the fields of banks 14 and 15 by hand; the next grant on this FAP must clear them.
  fapRecord(fap(2)).bankOwnerBitmapIs(0xF0000001);
  put(fap(2), db(6), 1);
  EXPECT_EQ(ownerBitmap(fap(2)), 0x1U);
}

TEST_F(AradTcamAllocationTest, SimulatedExhaustionLeavesOnlyTheBanksARequestGivesBack) {
  start();
  put(fap(0), db5, 3);
  ::setenv("SIMULATION_TCAM_EXHAUSTION", "", 1);
  // Bank 0 stays and banks 1 and 2 are given back. With no other bank on offer, the second one
  // comes from those two, which makes 0x3.
  put(fap(0), db5, 2, 0x1);
  put(fap(1), db5, 1);
  ::unsetenv("SIMULATION_TCAM_EXHAUSTION");
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
  EXPECT_EQ(grant(fap(1), db5).errorCode(), refused);
}

TEST_F(AradTcamAllocationTest, UnderExhaustionARefusedInUseMapLeavesTheFreeBanksPublished) {
  start();
  put(fap(0), db5, 1);
  ::setenv("SIMULATION_TCAM_EXHAUSTION", "", 1);
  // Bank 1 is outside the grant, so the request is refused. The simulated shortage must not leak
  // into the published map, which still shows all but bank 0 as free.
  put(fap(0), db5, 1, 0x2);
  ::unsetenv("SIMULATION_TCAM_EXHAUSTION");
  EXPECT_EQ(grant(fap(0), db5).errorCode(), refused);
  EXPECT_EQ(allocation(fap(0), db5), 0x1U);
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFEU);
}

}  // namespace
}  // namespace AllocTest
