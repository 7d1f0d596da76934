#include <gmock/gmock.h>

#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr Database db5 = db(5);
constexpr OlmTcam::TcamKeyVersion platformVersion(3);
constexpr OlmTcam::TcamKeyVersion otherVersion(2);
constexpr OlmTcam::TcamKeyVersion unstated = OlmTcam::TcamKeyVersion::unstated();

class TcamRequestIntakeTest : public AllocFixture {
 protected:
  TcamRequestIntakeTest() {
    commonDbInfo(db5, {});
    platform->tcamKeyVersionIs(platformVersion);
  }

  bool taken(FapId fapId, Database database) const {
    return localConfig->request().contains({fapId, database});
  }

  // acl holds db 5 on FAPs 0 and 1, and its directory goes; returns its request for FAP 1.
  TcamRequest aclHoldsTwoKeysAndGoes() {
    start();
    put(fap(0), db5, 1, 0, "acl");
    put(fap(1), db5, 2, 0, "acl");
    TcamRequest kept = client("acl").request({fap(1), db5});
    removeClient("acl");
    return kept;
  }

  // The client's directory comes back under its name with this one request.
  Mox::Ptr<TcamRequestDir> comesBackWith(std::string const& name, TcamRequest const& request) {
    auto const back = Mox::make<TcamRequestDir>(name);
    back->requestIs(request);
    requests->entityPtrIs(name, back);
    return back;
  }
};

TEST_F(TcamRequestIntakeTest, TheRequestsOfEveryClientAreTakenWhenTheIntakeStarts) {
  put(fap(0), db5, 1, 0, "acl");
  put(fap(1), db5, 1, 0, "qos");
  start();
  EXPECT_EQ(localConfig->request({fap(0), db5}).requestor(), "acl");
  EXPECT_EQ(localConfig->request({fap(1), db5}).requestor(), "qos");
  EXPECT_EQ(allocation(fap(1), db5), 0x1U);
  EXPECT_TRUE(intake->tcamRequestDirSm("qos"));
}

TEST_F(TcamRequestIntakeTest, AKeyBelongsToTheFirstClientUntilItWithdraws) {
  start();
  put(fap(0), db5, 1, 0, "acl");
  put(fap(0), db5, 2, 0, "qos");
  EXPECT_EQ(localStatus->numIgnoredRequests(), 1U);
  EXPECT_EQ(grant(fap(0), db5).owner(), "acl");
  withdraw(fap(0), db5, "acl");
  put(fap(0), db5, 2, 0, "qos");
  EXPECT_EQ(grant(fap(0), db5).owner(), "qos");
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
}

// The client that asked while another held the key is not told that the key is free: the agent
// offers it the key as soon as the holder lets it go, to the first asker only, and never to a
// directory that is gone.
TEST_F(TcamRequestIntakeTest, AKeyThatItsHolderLetsGoGoesToAClientThatAskedForIt) {
  start();
  put(fap(0), db5, 1, 0, "acl");
  put(fap(0), db5, 2, 0, "pbr");
  removeClient("pbr");
  put(fap(0), db5, 2, 0, "qos");
  put(fap(0), db5, 3, 0, "sys");
  withdraw(fap(0), db5, "acl");
  EXPECT_NE(grant(fap(0), db5).owner(), "pbr");
  EXPECT_EQ(allocation(fap(0), db5), grant(fap(0), db5).owner() == "qos" ? 0x3U : 0x7U);
  // One refusal each for pbr, qos and sys while acl held the key, and none since.
  EXPECT_EQ(localStatus->numIgnoredRequests(), 3U);
}

// A start restores the grant of a client that withdrew it while no agent ran; the other client's
// request is taken, whichever of the two directories the start passes first.
class TcamRequestIntakeStartTest
    : public TcamRequestIntakeTest,
      public testing::WithParamInterface<std::pair<char const*, char const*>> {};

TEST_P(TcamRequestIntakeStartTest, AKeyThatItsFormerHolderWithdrewGoesToTheClientThatAsks) {
  auto const [holder, asker] = GetParam();
  published(fap(0), db5, 7, 0x1, holder);
  client(holder);
  put(fap(0), db5, 2, 0, asker);
  start();
  EXPECT_EQ(grant(fap(0), db5).owner(), asker);
  EXPECT_EQ(allocation(fap(0), db5), 0x3U);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, TcamRequestIntakeStartTest,
                         testing::Values(std::pair("acl", "qos"), std::pair("qos", "acl")));

TEST_F(TcamRequestIntakeTest, AResentRequestIdentifierChangesNothing) {
  start();
  put(fap(0), db5, 1);
  TcamRequest again = client("acl").request({fap(0), db5});
  again.numBanksIs(3);
  client("acl").requestIs(again);
  EXPECT_EQ(localConfig->request({fap(0), db5}).numBanks(), 1U);
}

TEST_F(TcamRequestIntakeTest, ARequestOfAnotherKeyVersionIsIgnoredAndAnEarlierCopyStays) {
  start();
  put(fap(0), db5, 1);
  TcamRequest stale = client("acl").request({fap(0), db5});
  stale.requestIdIs(50);
  stale.tcamKeyVersionIs(otherVersion);
  client("acl").requestIs(stale);
  EXPECT_EQ(localConfig->request({fap(0), db5}).requestId(), 1U);
}

TEST_F(TcamRequestIntakeTest, EveryRequestWaitsUntilAllClientsAgreeOnTheKeyVersion) {
  start();
  client("acl");
  client("qos").tcamKeyVersionIs(otherVersion);
  TraceCapture traces({0});
  put(fap(0), db5, 1, 0, "acl");
  EXPECT_THAT(traces.take(),
              ElementsAre("Skip tcam request until all requestors agree on the tcamKeyVersion"));
  EXPECT_FALSE(taken(fap(0), db5));
  client("qos").tcamKeyVersionIs(platformVersion);
  EXPECT_TRUE(taken(fap(0), db5));
}

TEST_F(TcamRequestIntakeTest, AWithdrawalDuringTheHoldBackIsTakenAtTheNextPass) {
  start();
  put(fap(0), db5, 1);
  client("qos").tcamKeyVersionIs(otherVersion);
  withdraw(fap(0), db5);
  EXPECT_TRUE(taken(fap(0), db5));
  client("qos").tcamKeyVersionIs(unstated);
  EXPECT_FALSE(taken(fap(0), db5));
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
}

TEST_F(TcamRequestIntakeTest, WhatWaitedIsTakenWhenTheDirectoryThatHeldItBackGoes) {
  start();
  client("qos").tcamKeyVersionIs(otherVersion);
  put(fap(0), db5, 1, 0, "acl");
  ASSERT_FALSE(taken(fap(0), db5));
  removeClient("qos");
  EXPECT_TRUE(taken(fap(0), db5));
}

// A removed directory's machine stays, but its requests are the client's no more: neither the pass
// that its removal runs nor a later write into it takes them.
TEST_F(TcamRequestIntakeTest, NothingIsTakenFromARemovedDirectory) {
  start();
  client("qos").tcamKeyVersionIs(otherVersion);
  put(fap(0), db5, 1, 0, "qos");
  put(fap(1), db5, 1, 0, "acl");
  Mox::Ptr<TcamRequestDir> const gone = &client("qos");
  removeClient("qos");
  EXPECT_FALSE(taken(fap(0), db5));
  EXPECT_TRUE(taken(fap(1), db5));
  gone->requestIs(TcamRequest({fap(2), db5}, 9, {}, 1, {}, 0, {}, 0, unstated));
  EXPECT_FALSE(taken(fap(2), db5));
}

TEST_F(TcamRequestIntakeTest, AWithdrawalDuringTheHoldBackOutlivesANewMachineOfItsDirectory) {
  start();
  put(fap(0), db5, 1);
  client("qos").tcamKeyVersionIs(otherVersion);
  withdraw(fap(0), db5);
  Mox::Ptr<TcamRequestDir> const dir = &client("acl");
  removeClient("acl");
  requests->entityPtrIs("acl", dir);
  client("qos").tcamKeyVersionIs(unstated);
  EXPECT_FALSE(taken(fap(0), db5));
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
}

TEST_F(TcamRequestIntakeTest, AWithdrawalOfARestoredGrantReleasesIt) {
  published(fap(0), db5, 7, 0x3, "acl");
  // Taken by nobody: so the restored grant has no local request.
  client("acl").requestIs(
      TcamRequest({fap(0), db5}, 7, AradBankMap(0x3), 2, {}, 0, {}, 0, otherVersion));
  start();
  ASSERT_FALSE(taken(fap(0), db5));
  ASSERT_EQ(allocation(fap(0), db5), 0x3U);
  withdraw(fap(0), db5);
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);
}

// A client whose directory is there and no longer names a key withdrew it while no agent ran. A
// client without a directory says nothing, and keeps its grant.
TEST_F(TcamRequestIntakeTest, TheStartWithdrawsTheRestoredGrantsThatAPresentDirectoryDoesNotName) {
  published(fap(0), db5, 7, 0x3, "acl");
  published(fap(1), db5, 8, 0x1, "qos");
  put(fap(2), db5, 1, 0, "acl");
  start();
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);
  EXPECT_EQ(allocation(fap(1), db5), 0x1U);
  EXPECT_EQ(allocation(fap(2), db5), 0x1U);
}

// The client removed a key while its directory was away.
TEST_F(TcamRequestIntakeTest, ADirectoryThatComesBackWithoutAKeyWithdrawsIt) {
  TcamRequest const kept = aclHoldsTwoKeysAndGoes();
  comesBackWith("acl", kept);
  EXPECT_FALSE(taken(fap(0), db5));
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
  EXPECT_EQ(grant(fap(1), db5).requestId(), kept.requestId());
  EXPECT_EQ(allocation(fap(1), db5), 0x3U);
}

// It came back while the requests were held back, and went again before they were taken: the
// withdrawal that waited is still its own, and the key goes to the client that asked for it. The
// request it brought back for the other key is not taken, and a write into the directory after it
// went changes nothing.
TEST_F(TcamRequestIntakeTest, ADirectoryThatComesBackWithoutAKeyWithdrawsItThoughItGoesAgain) {
  TcamRequest const kept = aclHoldsTwoKeysAndGoes();
  client("qos").tcamKeyVersionIs(otherVersion);
  Mox::Ptr<TcamRequestDir> const back =
      comesBackWith("acl", TcamRequest({fap(1), db5}, 99, {}, 3, {}, 0, {}, 0, unstated));
  removeClient("acl");
  back->requestDel({fap(1), db5});
  put(fap(0), db5, 3, 0, "pbr");
  ASSERT_EQ(grant(fap(0), db5).owner(), "acl");
  client("qos").tcamKeyVersionIs(unstated);
  EXPECT_EQ(grant(fap(0), db5).owner(), "pbr");
  EXPECT_EQ(allocation(fap(0), db5), 0x7U);
  EXPECT_EQ(grant(fap(1), db5).requestId(), kept.requestId());
  EXPECT_EQ(allocation(fap(1), db5), 0x3U);
}

// A grant that a start restored and that the client's directory no longer named when it went is
// let go as well once the hold-back ends.
TEST_F(TcamRequestIntakeTest, ARestoredGrantThatAGoneDirectoryNoLongerNamedIsLetGo) {
  published(fap(0), db5, 7, 0x3, "acl");
  published(fap(1), db5, 8, 0x1, "acl");
  client("acl").requestIs(
      TcamRequest({fap(1), db5}, 8, AradBankMap(0x1), 1, {}, 0, {}, 0, unstated));
  client("qos").tcamKeyVersionIs(otherVersion);
  start();
  ASSERT_EQ(allocation(fap(0), db5), 0x3U);
  removeClient("acl");
  client("qos").tcamKeyVersionIs(unstated);
  EXPECT_FALSE(localStatus->grant().contains({fap(0), db5}));
  EXPECT_EQ(allocation(fap(1), db5), 0x1U);
}

// The one request that gets no answer: whether a pass or its own change brings it, it is ignored
// with the same trace, and an earlier copy of the key stays.
TEST_F(TcamRequestIntakeTest, AnOversizedRequestIsIgnoredAlikeByAPassAndByItsChange) {
  client("acl").requestIs(TcamRequest({fap(0), db5}, 1, {}, 17, {}, 0, {}, 0, unstated));
  put(fap(1), db5, 1);
  TraceCapture traces({0});
  start();
  EXPECT_THAT(traces.take(),
              ElementsAre("Ignoring tcam request of requestor acl for db 5 fapId 0: "
                          "TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not "
                          "allowed"));
  EXPECT_FALSE(taken(fap(0), db5));
  LocalTcamRequest const kept = localConfig->request({fap(1), db5});
  EXPECT_EQ(kept.numBanks(), 1U);

  client("acl").requestIs(TcamRequest({fap(2), db5}, 90, {}, 0, {}, 29, {}, 0, unstated));
  client("acl").requestIs(TcamRequest({fap(1), db5}, 91, {}, 0, {}, 0, {}, 8, unstated));
  EXPECT_THAT(traces.take(),
              ElementsAre("Ignoring tcam request of requestor acl for db 5 fapId 2: "
                          "TcamRequest::numKbpTcamBanks < 0 or > Kbp::TcamBank::numAllocatable "
                          "not allowed",
                          "Ignoring tcam request of requestor acl for db 5 fapId 1: "
                          "TcamRequest::numKbpLsnBanks < 0 or > Kbp::LsnBank::numAllocatable not "
                          "allowed"));
  EXPECT_FALSE(taken(fap(2), db5));
  EXPECT_EQ(localConfig->request({fap(1), db5}), kept);
  EXPECT_EQ(localStatus->numFailedGrants(), 0U);
}

TEST_F(TcamRequestIntakeTest, AKeyThatNamesNoFapOrAllFapsForAPdpDbIsIgnoredAndCounted) {
  start();
  client("acl");
  TraceCapture traces({0});
  put(FapId(96), db5, 1);
  put(allFaps, db(62), 1);
  EXPECT_EQ(localStatus->numIgnoredRequests(), 2U);
  EXPECT_THAT(traces.take(), ElementsAre(HasSubstr("on fapId 96"), HasSubstr("on fapId 2046")));
  EXPECT_TRUE(localConfig->request().empty());
}

TEST_F(TcamRequestIntakeTest, AClientDirectoryThatGoesAwayKeepsItsGrants) {
  start();
  put(fap(0), db5, 1, 0, "acl");
  client("qos").tcamKeyVersionIs(otherVersion);
  EXPECT_FALSE(intake->allRequestorReady());
  removeClient("qos");
  removeClient("acl");
  EXPECT_TRUE(intake->allRequestorReady());
  EXPECT_EQ(allocation(fap(0), db5), 0x1U);
  EXPECT_TRUE(intake->tcamRequestDirSm("acl"));
}

TEST_F(TcamRequestIntakeTest, AClientDirectoryThatComesBackGetsANewMachine) {
  start();
  put(fap(0), db5, 1, 0, "acl");
  Mox::Ptr<TcamRequestDir> const dir = &client("acl");
  Mox::Ptr<TcamRequestDirSm> const first = intake->tcamRequestDirSm("acl");
  removeClient("acl");
  requests->entityPtrIs("acl", dir);
  EXPECT_NE(intake->tcamRequestDirSm("acl"), first);
  EXPECT_EQ(localStatus->numNopRequests() + localStatus->numGrants(), 1U);
}

// A removed directory is handed back once, and what is written into it after is not taken in; a
// first directory given again is watched from then on, but its pass waits for its next change.
TEST_F(TcamRequestIntakeTest, ARemovedDirectoryIsHandedBackAndNothingIsTakenFromIt) {
  start();
  put(fap(0), db5, 1, 0, "acl");
  Mox::Ptr<TcamRequestDirSm> const acl = intake->tcamRequestDirSm("acl");
  EXPECT_EQ(acl->tcamRequestDirDel(), &client("acl"));
  EXPECT_FALSE(acl->tcamRequestDirDel());
  EXPECT_EQ(intake->inputDirDel(), requests);
  EXPECT_FALSE(intake->inputDirDel());
  put(fap(1), db5, 1, 0, "acl");
  put(fap(2), db5, 1, 0, "qos");
  EXPECT_FALSE(taken(fap(1), db5));
  EXPECT_FALSE(intake->tcamRequestDirSm("qos"));
  EXPECT_EQ(allocation(fap(0), db5), 0x1U);

  acl->newTcamRequestDir(&client("acl"));
  intake->newInputDir(requests);
  EXPECT_FALSE(taken(fap(1), db5));
  EXPECT_FALSE(intake->tcamRequestDirSm("qos"));
  put(fap(3), db5, 1, 0, "acl");
  put(fap(2), db(6), 1, 0, "pbr");
  EXPECT_TRUE(taken(fap(3), db5));
  EXPECT_TRUE(intake->tcamRequestDirSm("pbr"));
}

}  // namespace
}  // namespace AllocTest
