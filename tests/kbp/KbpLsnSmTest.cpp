/*
 * Checks how LSN banks are freed at start-up, granted first fit, handed back on an update and
 * refused. The maps have one bit per bank, so 0x7F means that banks 0 to 6 are free. A test
 * publishes any grants it needs, calls start(), asks for banks with putLsn and then compares the
 * key's allocation with the free maps of the FAPs involved. Publishing has to come before start(),
 * which derives the free maps from the published grants.
 */
#include <gmock/gmock.h>

#include "support/KbpFixture.h"

namespace KbpTest {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

constexpr auto refused = TcamAllocationResult::notEnoughBanks;

class KbpLsnSmTest : public KbpFixture {
 protected:
  KbpLsnSmTest() {
    for (Database const database : {a, b, c}) commonDbInfo(database, {});
  }

  // A refused request adds nothing to this count, and an all-FAP key counts on the record of
  // allFaps itself.
  U32 allocRequests(FapId fapId) const {
    return lsnStatus->fapResourceStatus(fapId)->numAllocRequests();
  }

  static constexpr Database a = db(70);
  static constexpr Database b = db(71);
  static constexpr Database c = db(72);
};

// Database c's bank has a UDA pair in LSN bank 7, to which the seed is added. LSN bank 7 is never
// granted, even where a published grant names it.
TEST_F(KbpLsnSmTest, TheStartUpFreesWhatNoPublishedGrantHoldsAndMarksLsnBank7) {
  publishedKbp(allFaps, a, 1, 0, 0x05);
  grantStatus->grantIs(TcamGrant({fap(3), b}, 2, "acl", TcamAllocationResult::granted, {}, {},
                                 Hardware::Kbp::LsnBankMap(0x02), {}));
  client("acl").requestIs(TcamRequest({fap(3), b}, 2, {}, 0, {}, 0, {}, 1, {}));
  publishedKbp(fap(4), c, 3, 0x1);
  // The capture has to exist before start(), as the line expected below is traced during start-up.
  TraceCapture traces({1});
  start();
  // The all-FAP grant 0x05 leaves 0x7F & ~0x05 = 0x7A on each FAP, and b's grant 0x02 leaves 0x78
  // on FAP 3. FAP 4 keeps 0x7A, because c's UDA pair lies in LSN bank 7, outside the free map.
  EXPECT_EQ(lsnFree(fap(0)), 0x7AU);
  EXPECT_EQ(lsnFree(fap(3)), 0x78U);
  EXPECT_EQ(lsnFree(fap(4)), 0x7AU);
  EXPECT_EQ(lsnStatus->fapResourceStatus(allFaps)->unallocatedBanks().value(), 0x7FU);
  EXPECT_EQ(udaMap(7), 0xFF000003U);
  EXPECT_THAT(traces.take(), Contains("KbpLsn banksUsed: 0x7, unallocatedBanks: 0x78 on Fap:3"));
  EXPECT_TRUE(kbpLsn->initialized());
  EXPECT_EQ(lsnAllocation(fap(3), b), 0x2U);
  putLsn(fap(3), b, 0);
  EXPECT_EQ(lsnFree(fap(3)), 0x7AU);
}

TEST_F(KbpLsnSmTest, FirstFitFromBank0AndAnAllFapKeyTakesWhatIsFreeEverywhere) {
  start();
  putLsn(fap(1), a, 3);
  putLsn(fap(1), b, 2);
  // FAP 1 has only 0x60 left, so the lowest bank free on every FAP is bank 5, although FAP 0 still
  // has bank 0.
  putLsn(allFaps, c, 1);
  EXPECT_EQ(lsnAllocation(fap(1), a), 0x07U);
  EXPECT_EQ(lsnAllocation(fap(1), b), 0x18U);
  EXPECT_EQ(lsnAllocation(allFaps, c), 0x20U);
  EXPECT_EQ(lsnFree(fap(0)), 0x5FU);
  EXPECT_EQ(lsnFree(fap(1)), 0x40U);
  EXPECT_EQ(allocRequests(allFaps), 1U);
}

TEST_F(KbpLsnSmTest, SevenBanksBesideAHeldOneAreRefusedAndLsnBank7IsNeverGranted) {
  start();
  putLsn(fap(0), a, 1);
  putLsn(fap(0), b, 7);
  EXPECT_EQ(grant(fap(0), b).errorCode(), refused);
  EXPECT_EQ(lsnAllocation(fap(0), b), 0U);
  EXPECT_EQ(allocRequests(fap(0)), 1U);
  putLsn(fap(0), b, 6);
  EXPECT_EQ(lsnAllocation(fap(0), b), 0x7EU);
  EXPECT_EQ(lsnFree(fap(0)), 0U);
}

TEST_F(KbpLsnSmTest, AnUpdateGetsItsReleasedBankBackFirst) {
  start();
  putLsn(fap(0), a, 2);
  // The last argument names the banks still in use. Bank 0 is released, one more bank is needed,
  // and first fit returns bank 0.
  putLsn(fap(0), a, 2, 0x2);
  EXPECT_EQ(lsnAllocation(fap(0), a), 0x3U);
  // Only one bank is wanted and bank 1 is in use, so bank 0 goes and nothing new is taken.
  putLsn(fap(0), a, 1, 0x2);
  EXPECT_EQ(lsnAllocation(fap(0), a), 0x2U);
  EXPECT_EQ(lsnFree(fap(0)), 0x7DU);
}

// LSN banks need no programming: the three operations only trace.
TEST_F(KbpLsnSmTest, TheDecisionAndTheOperationsThatQueueNothingAreTraced) {
  start();
  putLsn(fap(1), a, 1);
  TraceCapture traces({8});
  // Three banks wanted with bank 0 in use gives need:2 and, from free map 7e, the grant 7.
  putLsn(fap(1), a, 3, 0x1);
  U64 const batches = cmdRingConfig->enqVersion();
  kbpLsn->doEnqueueProfileUpdate({fap(1), a});
  kbpLsn->doEnqueueTcamProfileDownload(nullptr, faps({0, 2}));
  kbpLsn->doEnqueueResetBanks(nullptr, BankMap(0x2A), faps({3}));
  EXPECT_EQ(cmdRingConfig->enqVersion(), batches);
  std::vector<std::string> machineLines;
  for (std::string const& line : traces.take()) {
    // Other code traces at this level too, so only the machine's own lines are compared, in order.
    if (line.starts_with("Kbp::LsnSm::")) machineLines.push_back(line);
  }
  EXPECT_THAT(
      machineLines,
      ElementsAre("Kbp::LsnSm::doTryAllocateBanks 70 need:2 fapId:1 free:7e",
                  "Kbp::LsnSm::doTryAllocateBanks 70 granted 1", "Kbp::LsnSm::doUpdateStatus 70",
                  AllOf(StartsWith("Kbp::LsnSm::doUpdateStatus 70 granted 7 "
                                   "Value('Hardware::Pelo::AradTcam::LocalTcamGrant', "),
                        EndsWith("'resetBanks': 0})")),
                  "Kbp::LsnSm::doEnqueueProfileUpdate 70",
                  "Kbp::LsnSm::doEnqueueTcamProfileDownload",
                  "Kbp::LsnSm::doEnqueueResetBanks bankMap=0x2a fapmask={3}"));
}

}  // namespace
}  // namespace KbpTest
