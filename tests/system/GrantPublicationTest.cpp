#include <gmock/gmock.h>

#include "kbp/KbpUda.h"
#include "support/AgentFixture.h"

namespace AgentTest {
namespace {

using Hardware::Kbp::LsnBankMap;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Database aclDb = db(5);
constexpr Database qosDb = db(6);
constexpr Database kbpDb = db(40);
constexpr Database lpmDb = db(42);
constexpr Database sysDb = Database::dbSystem6;
constexpr Database otherSysDb = Database::dbSystem;

// What a client reads is what the chips hold, once the ring has drained.
class GrantPublicationTest : public AgentFixture {
 protected:
  GrantPublicationTest() {
    card("slice1", {3, 4});
    commonDbInfo(aclDb, {.profileIndex = DbProfileIndex(1), .ownerBits = OwnerBits(1)});
    commonDbInfo(qosDb, {.profileIndex = DbProfileIndex(2), .ownerBits = OwnerBits(2)});
    commonDbInfo(
        lpmDb,
        {.db = lpmDb, .storage = DbStorage::kbp, .keySize = DbKeySize::udaPair, .programs = {4}});
    commonDbInfo(sysDb, {.profileIndex = DbProfileIndex(6),
                         .ownerBits = OwnerBits(4),
                         .reservedBank = AradBankMap(0x1000)});
    commonDbInfo(otherSysDb, {.profileIndex = DbProfileIndex(7),
                              .ownerBits = OwnerBits(4),
                              .reservedBank = AradBankMap(0x1000)});
    start();
  }

  TcamGrant published(FapId fapId, Database database) {
    return theSwitch().grantStatus()->grant({fapId, database});
  }
  // The key's withdrawal is queued while the ring holds, and the ring refuses its batch; the ring
  // holds on.
  void refuseTheWithdrawal(FapId fapId, Database database) {
    ring().hold();
    withdraw(fapId, database);
    ring().refuseNext();
    ASSERT_TRUE(ring().step());
  }
  void askLsnBanks(FapId fapId, U32 requestId, U32 numBanks) {
    theSwitch().client("lpm").requestIs(
        TcamRequest({fapId, lpmDb}, requestId, {}, 0, {}, 0, {}, numBanks, {}));
    run();
  }

  // FAP 3's key gives up LSN banks 1 to 6, and the all-FAP key takes two of them; a download
  // queued after both programs FAP 3's new grant again, so that grant's batches run last.
  void lpmGivesUpWhatTheAllFapKeyTakes() {
    askLsnBanks(fap(3), 1, 7);
    ring().hold();
    askLsnBanks(fap(3), 2, 1);
    askLsnBanks(allFaps, 3, 2);
    theSwitch().interruptIs(fap(3), 10419);
  }

  // A card of FAPs 0 and 1 that keeps the KBP database in their KBPs.
  void kbpCard() {
    card("slice2", {0, 1});
    commonDbInfo(kbpDb, {.db = kbpDb,
                         .storage = DbStorage::kbp,
                         .keySize = DbKeySize::udaPair,
                         .kpu = Hardware::Kbp::Kpu(1),
                         .programs = {3}});
  }

  // The ring refuses the withdrawal's batch, and again its programming queued again: the key is
  // left unsettled.
  void withdrawRefusedTwice(FapId fapId, Database database, std::string const& client) {
    SwallowedExceptions swallowed;
    ring().hold();
    withdraw(fapId, database, client);
    for (int programming = 0; programming < 2; ++programming) {
      ring().refuseNext();
      ASSERT_TRUE(ring().step());
    }
    EXPECT_FALSE(swallowed.take().empty());
  }

  // The client asks for on-chip banks of FAP 3, keeping those of `inUse`.
  void ask(std::string const& client, Database database, U32 requestId, U16 inUse, U32 numBanks) {
    theSwitch().client(client).requestIs(
        TcamRequest({fap(3), database}, requestId, AradBankMap(inUse), numBanks, {}, 0, {}, 0, {}));
    run();
  }

  // The local grant as the clients see it.
  TcamGrant local(FapId fapId, Database database) const {
    return static_cast<TcamGrant const&>(localGrant(fapId, database));
  }
};

TEST_F(GrantPublicationTest, AGrantIsPublishedOnceTheRingHasRunItsBatch) {
  ring().hold();
  request(fap(3), aclDb, 2);
  EXPECT_THAT(publishedGrants(), IsEmpty());
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb), local(fap(3), aclDb));
  EXPECT_EQ(published(fap(3), aclDb).allocation(), AradBankMap(0x3));
}

TEST_F(GrantPublicationTest, WithdrawalWhileProgrammingLeavesNoGrant) {
  ring().hold();
  request(fap(3), aclDb, 1);
  withdraw(fap(3), aclDb);
  ring().run();
  EXPECT_THAT(publishedGrants(), IsEmpty());
}

TEST_F(GrantPublicationTest, ARequestWithdrawnAndSentAgainIsPublishedAsItsLatestGrant) {
  ring().hold();
  request(fap(3), aclDb, 1, "acl", 7);
  withdraw(fap(3), aclDb);
  request(fap(3), aclDb, 2, "acl", 7);
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb), local(fap(3), aclDb));
  EXPECT_EQ(published(fap(3), aclDb).allocation().numBanks(), 2U);
}

TEST_F(GrantPublicationTest, AFailureWhileABatchIsInFlightIsPublishedAfterIt) {
  ring().hold();
  request(fap(3), aclDb, 1);
  request(fap(3), aclDb, 13);  // first fit has banks 0 to 11
  EXPECT_THAT(publishedGrants(), IsEmpty());
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb).errorCode(), TcamAllocationResult::notEnoughBanks);
  EXPECT_EQ(published(fap(3), aclDb), local(fap(3), aclDb));
}

// A client's entry without a request is a withdrawal, taken in with the client's directory before
// the manager is there to see the grant go.
TEST_F(GrantPublicationTest, AWithdrawalTakenInAtStartUpIsPublishedWhenTheManagerIsThere) {
  request(fap(3), aclDb, 2);
  ASSERT_EQ(published(fap(3), aclDb).allocation(), AradBankMap(0x3));
  stop();
  theSwitch().client("acl").requestIs(
      TcamRequest({fap(3), aclDb}, 0, {}, 0, {}, 0, {}, 0, OlmTcam::TcamKeyVersion::unstated()));
  start();
  request(fap(3), qosDb, 2, "qos");
  EXPECT_EQ(published(fap(3), aclDb), TcamGrant());
  EXPECT_EQ(published(fap(3), qosDb).allocation(), AradBankMap(0x3));
}

// The withdrawal's batch was lost with the agent, so the next start finds the grant published and
// no request for it in its client's directory: it is withdrawn, as the agent would have done had
// it run. A client whose directory has gone says nothing, and keeps its grant.
TEST_F(GrantPublicationTest, AWithdrawalLostWithTheAgentIsTakenAtTheNextStart) {
  request(fap(4), qosDb, 1, "qos");
  request(fap(3), aclDb, 3);
  ASSERT_EQ(published(fap(3), aclDb).allocation(), AradBankMap(0x7));
  ring().hold();
  withdraw(fap(3), aclDb);
  stop();
  theSwitch().clientDel("qos");
  start();
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb), TcamGrant());
  EXPECT_EQ(published(fap(4), qosDb).allocation(), AradBankMap(0x1));
  request(fap(3), qosDb, 3);
  EXPECT_EQ(published(fap(3), qosDb).allocation(), AradBankMap(0x7));
}

// A KBP grant has an on-chip batch and a KBP one: it is published once both have run, and not at
// all when the ring refused the KBP writes.
TEST_F(GrantPublicationTest, AKbpGrantWaitsForItsKbpBatchAndIsNotPublishedWhenThatIsRefused) {
  card("slice2", {0, 1});
  TcamDbInfo::Properties const fib{.db = kbpDb,
                                   .storage = DbStorage::kbp,
                                   .keySize = DbKeySize::udaPair,
                                   .kpu = Hardware::Kbp::Kpu(1),
                                   .programs = {3}};
  commonDbInfo(kbpDb, fib);
  ring().hold();
  theSwitch().client("fib").requestIs(TcamRequest({allFaps, kbpDb}, 1, {}, 0, {}, 2, {}, 0, {}));
  run();
  ring().step();
  EXPECT_EQ(published(allFaps, kbpDb), TcamGrant());
  ring().run();
  EXPECT_EQ(published(allFaps, kbpDb), local(allFaps, kbpDb));
  TcamGrant const first = published(allFaps, kbpDb);

  // Refused, and refused again when it is queued again: the request is answered with a failure
  // that shows the first grant's banks.
  SwallowedExceptions swallowed;
  ring().hold();
  theSwitch().client("fib").requestIs(TcamRequest({allFaps, kbpDb}, 2, {}, 0, {}, 3, {}, 0, {}));
  run();
  for (int programming = 0; programming < 2; ++programming) {
    ASSERT_TRUE(ring().step());  // the on-chip part, a no-operation
    ring().refuseNext();
    ASSERT_TRUE(ring().step());
  }
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(allFaps, kbpDb).requestId(), 2U);
  EXPECT_EQ(published(allFaps, kbpDb).errorCode(), TcamAllocationResult::noDbInfo);
  EXPECT_EQ(published(allFaps, kbpDb).kbpTcamAllocation(), first.kbpTcamAllocation());
  EXPECT_EQ(localGrant(allFaps, kbpDb).requestId(), 2U);
}

// FAP 0's own grant of a KBP database is withdrawn while the all-FAP grant stands: the withdrawal's
// KBP batch programs FAP 0 with the all-FAP grant, and the withdrawal waits for it too.
TEST_F(GrantPublicationTest, AWithdrawalThatShowsAFapTheAllFapGrantWaitsForThatBatch) {
  kbpCard();
  theSwitch().client("a").requestIs(TcamRequest({allFaps, kbpDb}, 1, {}, 0, {}, 2, {}, 0, {}));
  theSwitch().client("b").requestIs(TcamRequest({fap(0), kbpDb}, 1, {}, 0, {}, 2, {}, 0, {}));
  run();
  ASSERT_EQ(published(fap(0), kbpDb).kbpTcamAllocation(), Hardware::Kbp::TcamBankMap(0xc));
  ring().hold();
  withdraw(fap(0), kbpDb, "b");
  ASSERT_TRUE(ring().step());
  EXPECT_EQ(published(fap(0), kbpDb).requestId(), 1U);
  ring().run();
  EXPECT_EQ(published(fap(0), kbpDb), TcamGrant());
}

// The same withdrawal, refused and refused again when it is queued again, leaves FAP 0's key
// unsettled. A download then shows FAP 0 the all-FAP grant, and the key's programming, queued
// again once that batch has run, lets its pins go.
TEST_F(GrantPublicationTest, AWithdrawalRefusedTwiceIsProgrammedAfterTheDownloadThatShowsItsFap) {
  kbpCard();
  theSwitch().client("a").requestIs(TcamRequest({allFaps, kbpDb}, 1, {}, 0, {}, 2, {}, 0, {}));
  theSwitch().client("b").requestIs(TcamRequest({fap(0), kbpDb}, 1, {}, 0, {}, 2, {}, 0, {}));
  run();
  SwallowedExceptions swallowed;
  ring().hold();
  withdraw(fap(0), kbpDb, "b");
  for (int programming = 0; programming < 2; ++programming) {
    ASSERT_TRUE(ring().step());
    ring().refuseNext();
    ASSERT_TRUE(ring().step());
  }
  EXPECT_FALSE(swallowed.take().empty());
  ResourceSm const& kbpTcam = *agentSm().resourceDir()->sm(ResourceType::kbpTcam);
  ASSERT_EQ(kbpTcam.pinnedBanksOf({fap(0), kbpDb}), BankMap(0xc));
  theSwitch().interruptIs(fap(0), 10419);
  ring().run();
  EXPECT_THAT(kbpTcam.pinned(), IsEmpty());
  EXPECT_EQ(published(fap(0), kbpDb), TcamGrant());
}

// A withdrawal is refused, an interrupt queues a download while the key's programming is queued
// again, and the ring refuses once more. The download shows FAP 3 the withdrawal; the key's
// programming, queued again once that download has run, lets the pins go and publishes it.
TEST_F(GrantPublicationTest, AWithdrawalRefusedTwiceIsProgrammedAfterAnInterruptsDownload) {
  request(fap(3), aclDb, 1);
  SwallowedExceptions swallowed;
  refuseTheWithdrawal(fap(3), aclDb);
  theSwitch().interruptIs(fap(3), 10419);
  ring().refuseNext();
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(3), aclDb), TcamGrant());
  EXPECT_THAT(agentSm().resourceDir()->sm(ResourceType::aradTcam)->pinned(), IsEmpty());
}

// A withdrawal is refused, and the failure of the client's next request waits behind the
// programming that the refusal queued again. That batch runs overtaken, and the failure, which
// keeps no bank, queues nothing: the key's programming is queued once more, so that the pin goes
// and the bank is another key's to take.
TEST_F(GrantPublicationTest, AnUnsettledKeyWhoseOvertakenBatchRanLastIsProgrammedAgain) {
  request(fap(3), qosDb, 15, "qos");
  request(fap(3), aclDb, 1);
  SwallowedExceptions swallowed;
  refuseTheWithdrawal(fap(3), aclDb);
  request(fap(3), aclDb, 16, "acl", 2);
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(3), aclDb).errorCode(), TcamAllocationResult::notEnoughBanks);
  EXPECT_THAT(agentSm().resourceDir()->sm(ResourceType::aradTcam)->pinned(), IsEmpty());
}

// FAP 3's withdrawal is refused twice, and FAP 3 still shows its published grant. A new all-FAP
// grant of the database then writes the profiles of FAP 3, which has no local grant of its own:
// the key's programming, queued again once that batch has run, publishes the withdrawal that the
// chips now show.
TEST_F(GrantPublicationTest,
       AWithdrawalRefusedTwiceIsProgrammedAfterTheAllFapBatchThatShowsItsFap) {
  request(allFaps, aclDb, 1, "a");
  request(fap(3), aclDb, 1, "b");
  withdrawRefusedTwice(fap(3), aclDb, "b");
  ASSERT_EQ(published(fap(3), aclDb).owner(), "b");
  request(allFaps, aclDb, 2, "a", 2);
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb), TcamGrant());
  EXPECT_EQ(published(allFaps, aclDb), local(allFaps, aclDb));
  EXPECT_THAT(agentSm().resourceDir()->sm(ResourceType::aradTcam)->pinned(), IsEmpty());
}

// FAP 3's withdrawal is refused twice, and the client asks again with the request that is still
// published. The chips may hold neither grant: the repeat is programmed, and its batch lets the
// pins go.
TEST_F(GrantPublicationTest, AnUnsettledKeysRepeatOfItsPublishedGrantIsProgrammed) {
  request(fap(3), aclDb, 1, "acl", 1);
  withdrawRefusedTwice(fap(3), aclDb, "acl");
  request(fap(3), aclDb, 1, "acl", 1);
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb), local(fap(3), aclDb));
  EXPECT_THAT(agentSm().resourceDir()->sm(ResourceType::aradTcam)->pinned(), IsEmpty());
}

// An LSN grant has nothing to program on chip: its on-chip batch is a no-operation, and its KBP
// batch writes the logical table. A refused no-operation leaves the chips as running it would have,
// so the grant is published once its KBP batch has run. Where the ring refuses the KBP batch, and
// again when the programming is queued again, the request is answered with a failure that shows the
// published banks; an interrupt's download then writes the key's KBP part again in a batch that
// carries its grant, and once that has run the grant is published, and its pins go.
TEST_F(GrantPublicationTest, AnLsnGrantIsPublishedOnceItsKbpBatchHasRunWithoutRefusal) {
  askLsnBanks(fap(3), 1, 1);
  ASSERT_EQ(published(fap(3), lpmDb).kbpLsnAllocation(), LsnBankMap(0x1));
  SwallowedExceptions swallowed;
  ring().hold();
  askLsnBanks(fap(3), 2, 2);
  ring().refuseNext();
  ASSERT_TRUE(ring().step());
  ASSERT_TRUE(ring().step());
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(3), lpmDb), local(fap(3), lpmDb));
  askLsnBanks(fap(3), 3, 3);
  for (int programming = 0; programming < 2; ++programming) {
    ASSERT_TRUE(ring().step());
    ring().refuseNext();
    ASSERT_TRUE(ring().step());
  }
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(3), lpmDb).requestId(), 3U);
  EXPECT_EQ(published(fap(3), lpmDb).errorCode(), TcamAllocationResult::noDbInfo);
  EXPECT_EQ(published(fap(3), lpmDb).kbpLsnAllocation(), LsnBankMap(0x3));
  ResourceSm const& lsn = *agentSm().resourceDir()->sm(ResourceType::kbpLsn);
  ASSERT_THAT(lsn.pinned(), testing::Not(IsEmpty()));
  theSwitch().interruptIs(fap(3), 10419);
  ring().run();
  EXPECT_EQ(published(fap(3), lpmDb), local(fap(3), lpmDb));
  EXPECT_EQ(published(fap(3), lpmDb).kbpLsnAllocation(), LsnBankMap(0x7));
  EXPECT_THAT(lsn.pinned(), IsEmpty());
}

// The newer request gives up four of the first one's banks, and its decision frees their UDA
// banks before the ring runs the first one's batches. Those batches are no reason to publish the
// first grant without the UDA information of its banks: a start could not restore it.
TEST_F(GrantPublicationTest, AKbpGrantIsNeverPublishedWithoutTheUdaInformationOfItsBanks) {
  kbpCard();
  ring().hold();
  theSwitch().client("fib").requestIs(TcamRequest({allFaps, kbpDb}, 1, {}, 0, {}, 6, {}, 0, {}));
  run();
  theSwitch().client("fib").requestIs(TcamRequest({allFaps, kbpDb}, 2, {}, 0, {}, 2, {}, 0, {}));
  run();
  do {
    for (unsigned const bank : published(allFaps, kbpDb).kbpTcamAllocation()) {
      EXPECT_EQ(theSwitch().grantStatus()->udaInfo(Hardware::Kbp::TcamBank(bank)).db(), kbpDb)
          << "bank " << bank << " of request " << published(allFaps, kbpDb).requestId();
    }
  } while (ring().step());
  EXPECT_EQ(published(allFaps, kbpDb), local(allFaps, kbpDb));
}

// FAP 3's and FAP 4's keys of a KBP database share the records of seventeen banks; the last lies in
// LSN bank 1, as lpm holds LSN bank 0 on FAP 3. A download queued for FAP 3 carries its grant
// again, and before it runs FAP 3's key is withdrawn and FAP 4's asks anew, under the identifier of
// FAP 3's grant, so that the last bank's record moves to LSN bank 0. The download's batch is no
// reason to publish FAP 3's overtaken grant with that record: FAP 3 has LSN bank 0 granted to lpm.
TEST_F(GrantPublicationTest, AnOvertakenKbpGrantIsNotPublishedWithRecordsThatAnotherDecisionGave) {
  commonDbInfo(
      kbpDb,
      {.db = kbpDb, .storage = DbStorage::kbp, .keySize = DbKeySize::udaPair, .programs = {3}});
  auto const askKbpBanks = [this](FapId fapId, U32 requestId, U32 numBanks) {
    theSwitch().client("fib").requestIs(
        TcamRequest({fapId, kbpDb}, requestId, {}, 0, {}, numBanks, {}, 0, {}));
    run();
  };
  askLsnBanks(fap(3), 1, 1);
  askKbpBanks(fap(3), 2, 17);
  askKbpBanks(fap(4), 1, 17);
  ring().hold();
  theSwitch().interruptIs(fap(3), 10419);
  withdraw(fap(3), kbpDb, "fib");
  askKbpBanks(fap(4), 2, 17);
  do {
    EXPECT_FALSE(
        published(fap(3), lpmDb)
            .kbpLsnAllocation()
            .intersects(Hardware::Kbp::heldLsnBanks(
                published(fap(3), kbpDb), theSwitch().grantStatus()->udaInfo().members())));
  } while (ring().step());
  EXPECT_EQ(published(fap(3), kbpDb), TcamGrant());
  EXPECT_EQ(published(fap(4), kbpDb), local(fap(4), kbpDb));
}

// The all-FAP grant is published only once the one that gave up its banks is: the published grants
// never hold an LSN bank twice.
TEST_F(GrantPublicationTest, AGrantIsPublishedOnlyOnceTheGrantThatGaveUpItsBanksIs) {
  lpmGivesUpWhatTheAllFapKeyTakes();
  while (ring().step()) {
    EXPECT_FALSE(published(fap(3), lpmDb)
                     .kbpLsnAllocation()
                     .intersects(published(allFaps, lpmDb).kbpLsnAllocation()));
  }
  EXPECT_EQ(published(fap(3), lpmDb), local(fap(3), lpmDb));
  EXPECT_EQ(published(allFaps, lpmDb), local(allFaps, lpmDb));
  EXPECT_EQ(published(allFaps, lpmDb).kbpLsnAllocation(), Hardware::Kbp::LsnBankMap(0x6));
}

// The same where the all-FAP key of a KBP database takes no LSN bank, but the UDA banks of its
// thirteenth KBP bank lie in LSN bank 1: that grant waits as well.
TEST_F(GrantPublicationTest, AGrantWhoseUdaBanksLieInAnLsnBankAnotherKeyGaveUpWaitsForThatKey) {
  commonDbInfo(
      kbpDb,
      {.db = kbpDb, .storage = DbStorage::kbp, .keySize = DbKeySize::udaPair, .programs = {3}});
  askLsnBanks(fap(3), 1, 7);
  ring().hold();
  askLsnBanks(fap(3), 2, 1);
  theSwitch().client("fib").requestIs(TcamRequest({allFaps, kbpDb}, 3, {}, 0, {}, 13, {}, 0, {}));
  run();
  theSwitch().interruptIs(fap(3), 10419);
  do {
    TcamGrant const fib = published(allFaps, kbpDb);
    EXPECT_FALSE(published(fap(3), lpmDb)
                     .kbpLsnAllocation()
                     .intersects(Hardware::Kbp::heldLsnBanks(
                         fib, theSwitch().grantStatus()->udaInfo().members())));
  } while (ring().step());
  EXPECT_EQ(published(allFaps, kbpDb), local(allFaps, kbpDb));
  EXPECT_EQ(published(fap(3), lpmDb), local(fap(3), lpmDb));
}

// lpm withdraws LSN bank 0 under a held ring, and the UDA banks of fib's thirteenth KBP bank go
// there. The ring refuses the withdrawal's batch, which pins LSN bank 0 until the withdrawal,
// queued again, has run: the pin goes then, and fib's record still carves the bank.
TEST_F(GrantPublicationTest, AnLsnBankThatARecordCarvedWhileItWasPinnedStaysTakenWhenThePinGoes) {
  commonDbInfo(
      kbpDb,
      {.db = kbpDb, .storage = DbStorage::kbp, .keySize = DbKeySize::udaPair, .programs = {3}});
  auto const askKbpBanks = [this](U32 requestId, U32 inUse, U32 numBanks) {
    theSwitch().client("fib").requestIs(TcamRequest(
        {fap(3), kbpDb}, requestId, {}, 0, Hardware::Kbp::TcamBankMap(inUse), numBanks, {}, 0, {}));
    run();
  };
  askLsnBanks(fap(3), 1, 1);
  askKbpBanks(1, 0, 12);
  ring().hold();
  withdraw(fap(3), lpmDb, "lpm");
  askKbpBanks(2, 0xfff, 13);
  ring().refuseNext();
  SwallowedExceptions swallowed;
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  TcamGrant const fib = published(fap(3), kbpDb);
  ASSERT_EQ(fib, local(fap(3), kbpDb));
  ASSERT_TRUE(
      Hardware::Kbp::heldLsnBanks(fib, theSwitch().grantStatus()->udaInfo().members()).has(0));
  auto const lsn = agent->localStatus()->resource(ResourceType::kbpLsn);
  EXPECT_FALSE(lsn->fapResourceStatus(fap(3))->unallocatedBanks().has(0));
}

// The same, where the all-FAP key withdraws once its grant's batches have run and the grant waits:
// though nothing of the key is published, the withdrawal is programmed, and the grant that waited
// is published no more once it completes.
TEST_F(GrantPublicationTest, AWithdrawalOfAGrantThatWaitsIsProgrammedAndPublished) {
  lpmGivesUpWhatTheAllFapKeyTakes();
  for (int batch = 0; batch < 4; ++batch) ring().step();
  ASSERT_EQ(published(allFaps, lpmDb), TcamGrant());
  withdraw(allFaps, lpmDb, "lpm");
  ring().run();
  EXPECT_EQ(published(fap(3), lpmDb), local(fap(3), lpmDb));
  EXPECT_EQ(published(allFaps, lpmDb), TcamGrant());
}

// FAP 3's own key of the system database goes, and the all-FAP key's grant there first gives up
// bank 0, which acl takes, and then takes bank 3, which acl gave up. The all-FAP key's first new
// grant, which waited for the withdrawal, is overtaken while it waits: once every batch has run,
// the two latest grants wait for each other, and are published together.
TEST_F(GrantPublicationTest, GrantsThatWaitForEachOtherArePublishedOnceAllTheirBatchesRan) {
  request(allFaps, sysDb, 2, "sys");
  request(fap(3), aclDb, 8);
  request(fap(3), sysDb, 1, "sys");
  ring().hold();
  request(allFaps, sysDb, 1, "sys");
  request(fap(3), aclDb, 3);
  request(allFaps, sysDb, 2, "sys");
  withdraw(fap(3), sysDb, "sys");
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb), local(fap(3), aclDb));
  EXPECT_EQ(published(allFaps, sysDb), local(allFaps, sysDb));
  EXPECT_EQ(published(allFaps, sysDb).allocation(), AradBankMap(0x1008));
}

// A growth of acl's grant to three banks runs on the chips, and the stop loses its completion; the
// client goes back to the published grant of two banks, which the start takes for a repeat. No
// coprocessor serves FAP 3, yet the start rewrites its bank owners: bank 2 is nobody's.
TEST_F(GrantPublicationTest, AStartRewritesWhatABatchWroteWhoseCompletionTheStopLost) {
  auto const ask = [this](U32 requestId, U16 inUse, U32 numBanks) {
    theSwitch().client("acl").requestIs(
        TcamRequest({fap(3), aclDb}, requestId, AradBankMap(inUse), numBanks, {}, 0, {}, 0, {}));
    run();
  };
  // The bank owner register of chip model 5, two bits a bank, as the chips were written.
  auto const bankOwners = [this] {
    U32 const block = Cmdpipe::SchanHeader::of(0x35f80004).destinationBlock;
    return theSwitch().chassis()->chip(fap(3))->entry(block, 0x524);
  };
  ask(1, 0, 2);
  ASSERT_EQ(bankOwners(), Sim::Chip::Words{0x5});
  ring().hold();
  ask(2, 0x3, 3);
  ASSERT_TRUE(ring().take());
  stop();
  ASSERT_EQ(bankOwners(), Sim::Chip::Words{0x15});
  ask(1, 0, 2);
  ring().run();
  start();
  EXPECT_EQ(published(fap(3), aclDb).allocation(), AradBankMap(0x3));
  EXPECT_EQ(bankOwners(), Sim::Chip::Words{0x5});
}

// acl's second request gives bank 1 up in a batch that the ring refuses: bank 1 stays acl's, so
// qos is given bank 2, until acl's programming, queued again, has run and reset it.
TEST_F(GrantPublicationTest, ABankThatARefusedBatchGaveUpGoesToNoOtherKeyUntilItIsReset) {
  ask("acl", aclDb, 1, 0, 2);
  ring().hold();
  ask("acl", aclDb, 2, 0x1, 1);
  ring().refuseNext();
  SwallowedExceptions swallowed;
  ASSERT_TRUE(ring().step());
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(3), aclDb).allocation(), AradBankMap(0x3));
  ask("qos", qosDb, 1, 0, 1);
  EXPECT_EQ(localGrant(fap(3), qosDb).allocation(), AradBankMap(0x4));
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb).allocation(), AradBankMap(0x1));
  EXPECT_EQ(published(fap(3), qosDb).allocation(), AradBankMap(0x4));
  ask("qos", qosDb, 2, 0x4, 2);
  EXPECT_EQ(published(fap(3), qosDb).allocation(), AradBankMap(0x6));
}

// Database 6 takes bank 1, which database 5's request 2 gave up. Database 5's batch is refused,
// database 6's runs and waits for database 5, whose programming queued again is refused too. Both
// requests are answered with failures that show their published banks, and both grants are
// published once a download has programmed database 5's again.
TEST_F(GrantPublicationTest, AGrantThatWaitsForAKeyRefusedTwiceIsAnsweredAsThatKeyIs) {
  ask("acl", aclDb, 1, 0, 2);
  ring().hold();
  ask("acl", aclDb, 2, 0x1, 1);
  ask("qos", qosDb, 1, 0, 1);
  ASSERT_EQ(localGrant(fap(3), qosDb).allocation(), AradBankMap(0x2));
  SwallowedExceptions swallowed;
  ring().refuseNext();
  ASSERT_TRUE(ring().step());
  ASSERT_TRUE(ring().step());
  ring().refuseNext();
  ASSERT_TRUE(ring().step());
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(3), aclDb).errorCode(), TcamAllocationResult::noDbInfo);
  EXPECT_EQ(published(fap(3), aclDb).allocation(), AradBankMap(0x3));
  EXPECT_EQ(published(fap(3), qosDb).requestId(), 1U);
  EXPECT_EQ(published(fap(3), qosDb).errorCode(), TcamAllocationResult::noDbInfo);
  EXPECT_EQ(published(fap(3), qosDb).allocation(), AradBankMap());
  theSwitch().interruptIs(fap(3), 10419);
  run();
  ring().run();
  EXPECT_EQ(published(fap(3), aclDb), local(fap(3), aclDb));
  EXPECT_EQ(published(fap(3), qosDb), local(fap(3), qosDb));
  EXPECT_EQ(published(fap(3), qosDb).allocation(), AradBankMap(0x2));
}

// Both system databases hold their shared reserved bank 12. The other one's withdrawal is refused
// twice, so that key stays unsettled with bank 12 pinned until a download; meanwhile the first one
// grows, keeping bank 12. Its grant takes from nobody the bank it holds already: it is published
// once its batch has run, and waits for no withdrawal.
TEST_F(GrantPublicationTest, AGrantKeepingTheSharedReservedBankWaitsForNoUnsettledSystemDatabase) {
  theSwitch().client("sys").requestIs(TcamRequest({fap(3), sysDb}, 1, {}, 1, {}, 0, {}, 0, {}));
  theSwitch().client("sys").requestIs(
      TcamRequest({fap(3), otherSysDb}, 1, {}, 1, {}, 0, {}, 0, {}));
  run();
  ASSERT_EQ(published(fap(3), sysDb).allocation(), AradBankMap(0x1000));
  ASSERT_EQ(published(fap(3), otherSysDb).allocation(), AradBankMap(0x1000));
  withdrawRefusedTwice(fap(3), otherSysDb, "sys");
  ResourceSm const& onChip = *agentSm().resourceDir()->sm(ResourceType::aradTcam);
  ASSERT_EQ(onChip.pinnedBanksOf({fap(3), otherSysDb}), BankMap(0x1000));
  theSwitch().client("sys").requestIs(
      TcamRequest({fap(3), sysDb}, 2, AradBankMap(0x1000), 2, {}, 0, {}, 0, {}));
  run();
  ring().run();
  EXPECT_EQ(published(fap(3), sysDb), local(fap(3), sysDb));
  EXPECT_EQ(published(fap(3), sysDb).allocation(), AradBankMap(0x1001));
}

// The other system database alone held bank 12, and its withdrawal, which was to reset it, is
// refused twice. The first one then takes bank 12, which it shares: no reset of the other's is
// owed to it, since each database keeps its own entries there. It is published once its batch has
// run, and a reset that may never come keeps no request unanswered.
TEST_F(GrantPublicationTest, ASharedReservedBankIsHandedOverByNoUnsettledSystemDatabase) {
  request(fap(3), otherSysDb, 1, "sys");
  ASSERT_EQ(published(fap(3), otherSysDb).allocation(), AradBankMap(0x1000));
  withdrawRefusedTwice(fap(3), otherSysDb, "sys");
  theSwitch().client("sys").requestIs(TcamRequest({fap(3), sysDb}, 2, {}, 2, {}, 0, {}, 0, {}));
  run();
  ring().run();
  EXPECT_EQ(published(fap(3), sysDb), local(fap(3), sysDb));
  EXPECT_EQ(published(fap(3), sysDb).allocation(), AradBankMap(0x1001));
}

// The same bank, taken while the other's withdrawal is in flight: that withdrawal is refused and
// queued again behind the grant, which waits for the reset it carries before it is published.
TEST_F(GrantPublicationTest, ASharedReservedBankWaitsForTheOthersResetInFlight) {
  request(fap(3), otherSysDb, 1, "sys");
  ring().hold();
  withdraw(fap(3), otherSysDb, "sys");
  theSwitch().client("sys").requestIs(TcamRequest({fap(3), sysDb}, 2, {}, 2, {}, 0, {}, 0, {}));
  run();
  SwallowedExceptions swallowed;
  ring().refuseNext();
  ASSERT_TRUE(ring().step());
  ASSERT_TRUE(ring().step());
  EXPECT_EQ(published(fap(3), sysDb).requestId(), 0U);
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(3), otherSysDb).requestId(), 0U);
  EXPECT_EQ(published(fap(3), sysDb), local(fap(3), sysDb));
}

// The all-FAP key's withdrawal is refused twice, so its grant stays published, and FAP 3 shows it
// beneath its own grant. FAP 3's own key goes: its batch writes FAP 3 with the all-FAP grant in
// force, which is none, and the all-FAP withdrawal is programmed again, and published.
TEST_F(GrantPublicationTest, AFapsWithdrawalProgramsAnUnsettledAllFapWithdrawalAgain) {
  request(allFaps, aclDb, 2);
  request(fap(3), aclDb, 1);
  withdrawRefusedTwice(allFaps, aclDb, "acl");
  ASSERT_EQ(published(allFaps, aclDb).allocation(), AradBankMap(0x3));
  withdraw(fap(3), aclDb);
  ring().run();
  EXPECT_THAT(publishedGrants(), IsEmpty());
}

// Two KBP databases share logical table 3. The first one's all-FAP withdrawal is refused twice,
// so its grant stays published; the other's batch on FAP 0 rewrites the table with the first
// one's local grant, none: the first one's withdrawal is programmed again, and published.
TEST_F(GrantPublicationTest, ABatchOfADatabaseSharingALogicalTableProgramsAnUnsettledOneAgain) {
  kbpCard();
  constexpr Database otherKbpDb = db(41);
  commonDbInfo(otherKbpDb, {.db = otherKbpDb,
                            .storage = DbStorage::kbp,
                            .keySize = DbKeySize::bits320,
                            .kpu = Hardware::Kbp::Kpu(0),
                            .programs = {3}});
  theSwitch().client("fib").requestIs(TcamRequest({allFaps, kbpDb}, 1, {}, 0, {}, 1, {}, 0, {}));
  run();
  ring().run();
  ASSERT_EQ(published(allFaps, kbpDb).requestId(), 1U);
  SwallowedExceptions swallowed;
  ring().hold();
  withdraw(allFaps, kbpDb, "fib");
  for (int programming = 0; programming < 2; ++programming) {
    ASSERT_TRUE(ring().step());
    ring().refuseNext();
    ASSERT_TRUE(ring().step());
  }
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  ASSERT_EQ(published(allFaps, kbpDb).requestId(), 1U);
  theSwitch().client("fib").requestIs(
      TcamRequest({fap(0), otherKbpDb}, 2, {}, 0, {}, 1, {}, 0, {}));
  run();
  ring().run();
  EXPECT_EQ(published(allFaps, kbpDb).requestId(), 0U);
  EXPECT_EQ(published(fap(0), otherKbpDb), local(fap(0), otherKbpDb));
}

// Under a held ring the card is replaced by one whose chips no register layout knows: the growth
// and its programming queued again are refused, and the request is answered with a failure that
// shows the banks the chips may hold. The right card comes back, and the growth is programmed
// and published.
TEST_F(GrantPublicationTest, AGrowthThatACardRefusedIsProgrammedWhenTheRightCardArrives) {
  card("slice2", {8});
  request(fap(8), aclDb, 1, "acl", 1);
  ring().hold();
  request(fap(8), aclDb, 2, "acl", 2);
  theSwitch().cardDel("slice2");
  card("slice2", {8}, static_cast<Hardware::ChipType>(6));
  SwallowedExceptions swallowed;
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(8), aclDb),
            TcamGrant({fap(8), aclDb}, 2, "acl", TcamAllocationResult::noDbInfo, AradBankMap(0x1),
                      {}, {}, OlmTcam::TcamKeyVersion::unstated()));
  theSwitch().cardDel("slice2");
  card("slice2", {8});
  run();
  EXPECT_EQ(published(fap(8), aclDb).allocation(), AradBankMap(0x3));
}

TEST_F(GrantPublicationTest, AGrantWhoseCommandsTheRingRefusesIsAnsweredWithAFailure) {
  card("slice2", {8}, static_cast<Hardware::ChipType>(6));
  SwallowedExceptions swallowed;
  request(fap(8), aclDb, 1);
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(fap(8), aclDb).errorCode(), TcamAllocationResult::noDbInfo);
  EXPECT_EQ(published(fap(8), aclDb).allocation(), AradBankMap());
  EXPECT_EQ(localGrant(fap(8), aclDb).allocation(), AradBankMap(0x1));
}

// Information that the chips cannot take fails a request as missing information does: at once,
// and before any command is made from it. What just fits is granted.
struct FitCase {
  char const* name;
  TcamDbInfo::Properties info;
  Hardware::ChipType chipType;
  FapType fapType;
  U32 numBanks;
  U32 numKbpTcamBanks;
  char const* why;  // null where the request is granted
};

void PrintTo(FitCase const& c, std::ostream* out) { *out << c.name; }

class RegisterFitTest : public GrantPublicationTest, public testing::WithParamInterface<FitCase> {};

TEST_P(RegisterFitTest, ARequestOnInformationTheChipsCannotTakeFailsBeforeAnyCommand) {
  FitCase const& c = GetParam();
  constexpr Database fitDb = db(37);
  sliceDbInfo("slice2", fitDb, c.info);
  theSwitch().cardIs("slice2", {fap(0)}, c.fapType, c.chipType);
  run();
  ring().hold();
  TraceCapture traces({0});
  theSwitch().client("acl").requestIs(
      TcamRequest({fap(0), fitDb}, 1, {}, c.numBanks, {}, c.numKbpTcamBanks, {}, 0, {}));
  run();
  if (!c.why) {
    EXPECT_TRUE(ring().step());
    ring().run();
    EXPECT_EQ(published(fap(0), fitDb).errorCode(), TcamAllocationResult::granted);
    return;
  }
  EXPECT_THAT(traces.take(),
              testing::Contains("Bank allocation failed for db 37 fapId 0: the registers cannot "
                                "hold its information: " +
                                std::string(c.why)));
  EXPECT_FALSE(ring().step());
  EXPECT_EQ(published(fap(0), fitDb),
            TcamGrant({fap(0), fitDb}, 1, "acl", TcamAllocationResult::noDbInfo, {}, {}, {}, {}));
}

constexpr Hardware::ChipType chip3 = Hardware::ChipType::model3;
constexpr Hardware::ChipType chip5 = Hardware::ChipType::model5;
TcamDbInfo::Properties const onChip{.profileIndex = DbProfileIndex(12), .ownerBits = OwnerBits(1)};
TcamDbInfo::Properties const inKbp{.storage = DbStorage::kbp,
                                   .keySize = DbKeySize::udaPair,
                                   .kpu = Hardware::Kbp::Kpu(3),
                                   .programs = {3}};

TcamDbInfo::Properties with(TcamDbInfo::Properties info, auto change) {
  change(info);
  return info;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFitTest,
    testing::Values(
        FitCase{"justFits", with(onChip, [](auto& i) { i.andBits = i.orBits = 15; }), chip3,
                FapType::banks14, 2, 0, nullptr},
        FitCase{"andBits", with(onChip, [](auto& i) { i.andBits = 16; }), chip5, FapType::banks16,
                2, 0,
                "andBits 16 is more than the access profile's field holds (15) on slice slice2"},
        FitCase{"orBitsForNoBanks", with(onChip, [](auto& i) { i.orBits = 180; }), chip3,
                FapType::banks14, 0, 0,
                "orBits 180 is more than the access profile's field holds (15) on slice slice2"},
        FitCase{"kpuJustFits", inKbp, chip5, FapType::banks16, 0, 1, nullptr},
        FitCase{"kpu", with(inKbp, [](auto& i) { i.kpu = Hardware::Kbp::Kpu(4); }), chip5,
                FapType::banks16, 0, 1, "kpu 4 is beyond the KBP's 4 KPUs on slice slice2"},
        FitCase{"fapType4OnChip3", onChip, chip3, FapType::banks16, 2, 0,
                "fap 0 has FAP type 4, but its chip type 3 is one of FAP type 3"},
        FitCase{"fapType3OnChip5", onChip, chip5, FapType::banks14, 2, 0,
                "fap 0 has FAP type 3, but its chip type 5 is one of FAP type 4"}),
    [](testing::TestParamInfo<FitCase> const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace AgentTest
