/*
 * Covers what a reservation batch owns: its copies of the key and the grant, and its references to
 * the queued commands. It also covers how a batch held through its base class is told apart.
 */
#include <gmock/gmock.h>

#include "cmds/CmdsFixture.h"

namespace CmdsTest {
namespace {

TEST(TcamReservationCmdsTest, TheBatchKeepsItsOwnCopyOfTheKeyAndTheGrant) {
  TcamReqKey key(fap(3), db(5));
  TcamGrant grant(key, 7, "acl", TcamAllocationResult::granted, AradBankMap(0x3), {}, {},
                  OlmTcam::TcamKeyVersion(1));
  TcamGrant const asMade = grant;
  Mox::Ptr<TcamReservationCmds> const batch = tcamReservationCmdsFactory(key, grant);
  // Changing both originals after the factory call would show through if the batch merely referred
  // to them.
  key = TcamReqKey(fap(4), db(6));
  grant.ownerIs("other");
  grant.allocationIs(AradBankMap(0xC));

  EXPECT_EQ(batch->tcamReqKey(), TcamReqKey(fap(3), db(5)));
  EXPECT_EQ(batch->grant(), asMade);
  EXPECT_EQ(batch->cmdCount(), 0U);
}

// The completion handling tells the batches apart by their class.
TEST(TcamReservationCmdsTest, ABatchIsKnownByItsClassAndReleasesTheCommandsItHolds) {
  Mox::Ptr<Status const> const platform = Mox::make<Status>("pelo");
  Mox::Ptr<TcamNopWriteCmd> const nop = tcamNopWriteCmdFactory(faps({0}), platform);
  Mox::Ptr<Cmdpipe::SchanCmds> batch = tcamReservationCmdsFactory({}, {});
  batch->cmdEnq(nop);
  // One reference is the test's own, the other the batch's.
  EXPECT_EQ(nop->references(), 2U);
  EXPECT_TRUE(Mox::dynamicCast<TcamReservationCmds>(batch));
  EXPECT_FALSE(Mox::dynamicCast<TcamDownloadCmds>(batch));

  // This drops the only pointer to the batch, whose destruction must give back its reference.
  batch = nullptr;
  EXPECT_EQ(nop->references(), 1U);
}

}  // namespace
}  // namespace CmdsTest
