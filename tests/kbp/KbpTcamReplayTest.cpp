#include <gmock/gmock.h>

#include "kbp/KbpUda.h"
#include "support/KbpFixture.h"

namespace KbpTest {
namespace {

using testing::Contains;

constexpr U32 seed = 0xFF000000;
constexpr U32 allKbpBanks = 0x0FFFFFFF;
constexpr U32 oldVersion = 7;
constexpr U32 currentVersion = 8;

class KbpTcamReplayTest : public KbpFixture {
 protected:
  KbpTcamReplayTest() { platform->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(currentVersion)); }
};

// The failed grant's banks stay its own: its update gives bank 27 back and keeps bank 5.
TEST_F(KbpTcamReplayTest, PublishedGrantsOfEveryOutcomeHoldTheirBanks) {
  publishedKbp(allFaps, W, 1, 0x3);
  publishedKbp(fap(1), N, 2, 0x10);
  grantStatus->grantIs(TcamGrant({fap(2), N}, 3, "acl", TcamAllocationResult::notEnoughBanks, {},
                                 Hardware::Kbp::TcamBankMap(0x08000020), {},
                                 OlmTcam::TcamKeyVersion(currentVersion)));
  // The request that it failed stays in its client's directory.
  client("acl").requestIs(
      TcamRequest({fap(2), N}, 3, {}, 0, {}, 28, {}, 0, OlmTcam::TcamKeyVersion(currentVersion)));
  TraceCapture traces({1});
  start();
  EXPECT_EQ(kbpFree(fap(0)), 0x0FFFFFFCU);
  EXPECT_EQ(kbpFree(fap(1)), 0x0FFFFFECU);
  EXPECT_EQ(kbpFree(fap(2)), 0x07FFFFDCU);
  EXPECT_EQ(tcamStatus->fapResourceStatus(allFaps)->unallocatedBanks().value(), allKbpBanks);
  auto const lines = traces.take();
  EXPECT_THAT(lines, Contains("KbpTcam banksUsed: 0x3, unallocatedBanks: 0xffffffc on Fap:5f"));
  EXPECT_THAT(lines,
              Contains("KbpTcam banksUsed: 0x8000023, unallocatedBanks: 0x7ffffdc on Fap:2"));
  EXPECT_TRUE(kbpTcam->initialized());
  EXPECT_EQ(kbpAllocation(fap(2), N), 0x08000020U);
  put(fap(2), N, 2, 0x20);
  EXPECT_EQ(kbpAllocation(fap(2), N), 0x24U);
}

// A client that held 20 banks under the old key version gets 20 again under the new one.
TEST_F(KbpTcamReplayTest, GrantsOfAnotherKeyVersionHoldNothing) {
  publishedKbp(fap(0), W, 1, 0x000FFFFF, 0x1, oldVersion);
  publishedKbp(fap(1), N, 2, 0, 0x1, 0);
  publishedUda(0, W, 224);
  TraceCapture traces({1});
  start();
  EXPECT_THAT(traces.take(),
              Contains("Kbp::TcamSm::handleInitialized ignoring previous grant for 40. TCAM key "
                       "version 7 does not match the current version 8"));
  EXPECT_EQ(kbpFree(fap(0)), allKbpBanks);
  EXPECT_EQ(lsnFree(fap(0)), 0x7FU);
  EXPECT_EQ(lsnFree(fap(1)), 0x7EU);
  put(fap(0), W, 20);
  EXPECT_EQ(kbpAllocation(fap(0), W), 0x000FFFFFU);
}

// The start-up's clean-up removes the old grant, then the information of its banks.
TEST_F(KbpTcamReplayTest, TheCleanUpRemovesTheUdaInformationOfBanksNoGrantHolds) {
  publishedKbp(allFaps, W, 1, 0x3, 0, oldVersion);
  publishedKbp(fap(2), N, 2, 0x2);
  publishedUda(0, W, 224);
  publishedUda(1, N, 226);
  TcamGrant const removed = grantStatus->grantDel({allFaps, W});
  Hardware::Kbp::unheldUdaInfoDel(*grantStatus, removed.kbpTcamAllocation());
  EXPECT_FALSE(grantStatus->udaInfo().contains(Hardware::Kbp::TcamBank(0)));
  EXPECT_TRUE(grantStatus->udaInfo().contains(Hardware::Kbp::TcamBank(1)));
}

// Without the rebuild, the next bank would be given UDA bank 224 again.
TEST_F(KbpTcamReplayTest, PublishedUdaBanksAreTakenAgain) {
  publishedKbp(allFaps, W, 1, 0x3);
  publishedUda(0, W, 224);
  publishedUda(1, W, 228);
  start();
  EXPECT_EQ(uda(0), 224U);
  EXPECT_EQ(uda(1), 228U);
  EXPECT_EQ(udaMap(7), seed | 0x33);
  put(allFaps, N, 1);
  EXPECT_EQ(uda(2), 226U);
}

TEST_F(KbpTcamReplayTest, ABankWhoseRecordIsMissingAnotherDatabasesOrCollidingGetsAFreshOne) {
  publishedKbp(allFaps, W, 1, 0xF);
  publishedUda(0, W, 224);
  publishedUda(1, N, 230);
  publishedUda(3, W, 225);
  start();
  EXPECT_EQ(uda(0), 224U);
  EXPECT_EQ(uda(1), 226U);
  EXPECT_EQ(uda(2), 228U);
  EXPECT_EQ(uda(3), 230U);
  EXPECT_EQ(udaMap(7), seed | 0xFF);
}

// The published record lies in LSN bank 0, which FAP 3 holds as an LSN bank.
TEST_F(KbpTcamReplayTest, ARecordInAnLsnBankGrantedOnAFapOfTheKeyMoves) {
  commonDbInfo(db(42), {});
  publishedKbp(fap(3), db(42), 2, 0, 0x1);
  publishedKbp(allFaps, N, 1, 0x1);
  publishedUda(0, N, 0);
  start();
  EXPECT_EQ(uda(0), 224U);
  EXPECT_EQ(udaMap(0), 0U);
  EXPECT_EQ(lsnFree(fap(3)), 0x7EU);
  EXPECT_EQ(lsnFree(fap(0)), 0x7FU);
}

// Database 44 has no information. Offset 24 of LSN bank 7 is no UDA bank, so bank 0 had one UDA
// bank; so had bank 1, whose next offset is bank 2's, even though bank 2 comes later. Bank 2 is
// taken to have had a pair. LSN bank 0 comes first in the order of the maps.
TEST_F(KbpTcamReplayTest, WithoutAKeySizeAPairIsReservedWhereTheNextOffsetIsFree) {
  publishedKbp(allFaps, db(44), 1, 0x7);
  publishedUda(0, db(44), 247);
  publishedUda(1, db(44), 0);
  publishedUda(2, db(44), 1);
  start();
  EXPECT_EQ(uda(1), 0U);
  EXPECT_EQ(uda(2), 1U);
  EXPECT_EQ(udaMap(7), seed | 0x00800000);
  EXPECT_EQ(udaMap(0), 0x7U);
  EXPECT_EQ(lsnFree(fap(0)), 0x7EU);
  EXPECT_EQ(lsnFree(fap(95)), 0x7EU);
  put(allFaps, N, 2);
  EXPECT_EQ(uda(3), 3U);
  EXPECT_EQ(uda(4), 4U);
}

// A record rebuilt without its database's key size keeps no width for its blocks, which take the
// key size that the information gives when they are encoded; so it stays through the next
// decision, whose own record has its width.
TEST_F(KbpTcamReplayTest, ARecordRebuiltWithoutItsKeySizeLeavesItsBlocksToTheInformation) {
  publishedKbp(allFaps, db(44), 1, 0x1);
  publishedUda(0, db(44), 224);
  publishedKbp(allFaps, W, 2, 0x2);
  publishedUda(1, W, 226);
  start();
  put(allFaps, N, 1);
  ASSERT_EQ(kbpAllocation(allFaps, N), 0x4U);
  Hardware::Kbp::TcamStatus::UdaWidths const& widths = tcamStatus->udaWidth();
  EXPECT_FALSE(widths.contains(Hardware::Kbp::TcamBank(0)));
  EXPECT_EQ(widths.get(Hardware::Kbp::TcamBank(1)), 2U);
  EXPECT_EQ(widths.get(Hardware::Kbp::TcamBank(2)), 1U);
}

// Banks of one number on two FAPs share a record when their database and width agree, and a
// carved LSN bank stays out of the LSN machine's reach on both.
TEST_F(KbpTcamReplayTest, KeysOnTwoFapsShareTheRecordOfTheirBankNumber) {
  publishedKbp(fap(0), N, 1, 0x1);
  publishedKbp(fap(2), N, 2, 0x1);
  publishedKbp(fap(3), W, 3, 0x1);
  publishedUda(0, N, 32);
  TraceCapture traces({0});
  start();
  EXPECT_THAT(traces.take(), Contains("Kbp::TcamSm::handleInitialized bank 0 of db 40 on fap 3 "
                                      "has no UDA bank: db 41 holds its number"));
  EXPECT_EQ(uda(0), 32U);
  EXPECT_EQ(udaMap(1), 0x1U);
  EXPECT_EQ(lsnFree(fap(0)), 0x7DU);
  EXPECT_EQ(lsnFree(fap(2)), 0x7DU);
  EXPECT_EQ(lsnFree(fap(1)), 0x7FU);
  EXPECT_EQ(udaMap(7), seed);
}

TEST_F(KbpTcamReplayTest, APublishedGrantOfNoFapIsPassedOver) {
  publishedKbp(FapId(200), W, 1, 0x1);
  TraceCapture traces({0});
  start();
  EXPECT_THAT(traces.take(), Contains("Kbp::TcamSm::handleInitialized ignoring previous grant for "
                                      "40 on fap 200, which is no FAP"));
  EXPECT_EQ(kbpFree(fap(0)), allKbpBanks);
}

}  // namespace
}  // namespace KbpTest
