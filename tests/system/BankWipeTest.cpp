#include <map>
#include <vector>

#include <gmock/gmock.h>

#include "cmdpipe/SchanBus.h"
#include "support/AgentFixture.h"

namespace AgentTest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Database aclDb = db(5);
constexpr Database qosDb = db(6);
constexpr Database pbrDb = db(11);
constexpr Database ownDb = db(28);

// The S-channel before the chips: it keeps, per FAP, each bank map written to the reset block
// register, which lies at 0x523 on chip model 5.
class ResetRecorder : public Cmdpipe::SchanBus {
 public:
  explicit ResetRecorder(Mox::Ptr<Cmdpipe::SchanBus> chips) : chips_(std::move(chips)) {}

  void cmdletIs(FapId fapId, std::span<U32 const> cmdlet, std::span<U32> answer) override {
    constexpr U32 resetBlock = 0x523;
    if (cmdlet.size() > 2 && cmdlet[1] == resetBlock && cmdlet[2] != 0) {
      resets[fapId.value()].push_back(cmdlet[2]);
    }
    chips_->cmdletIs(fapId, cmdlet, answer);
  }

  std::map<U32, std::vector<U32>> resets;

 private:
  Mox::Ptr<Cmdpipe::SchanBus> chips_;
};

// A bank that a published grant held reaches its next holder wiped: the chips reset it first.
// Every start ends with a download that resets the banks no grant holds on each FAP: its reset is
// the last that a start makes.
class BankWipeTest : public AgentFixture {
 protected:
  BankWipeTest() {
    formerBus_ = Cmdpipe::schanBusIs(recorder_);
    card("slice1", {0});
    commonDbInfo(aclDb, {.profileIndex = DbProfileIndex(1), .ownerBits = OwnerBits(1)});
    commonDbInfo(qosDb, {.profileIndex = DbProfileIndex(3), .ownerBits = OwnerBits(2)});
  }
  ~BankWipeTest() override { Cmdpipe::schanBusIs(formerBus_); }

  std::vector<U32> resetsOfFap0() { return std::exchange(recorder_->resets[0], {}); }
  TcamGrant published(Database database) {
    return theSwitch().grantStatus()->grant({fap(0), database});
  }

  void requestIs(std::string const& client, Database database, U32 requestId, U16 inUse,
                 U32 numBanks) {
    theSwitch().client(client).requestIs(TcamRequest({fap(0), database}, requestId,
                                                     AradBankMap(inUse), numBanks, {}, 0, {}, 0,
                                                     OlmTcam::TcamKeyVersion::unstated()));
    run();
  }

  // lpm holds the key and sys's request waits behind it; lpm withdraws while no agent runs, and
  // the start gives the key to sys.
  void handOverAtStart(U32 lpmBanks, U32 sysBanks) {
    start();
    requestIs("lpm", aclDb, 1, 0, lpmBanks);
    requestIs("sys", aclDb, 1, 0, sysBanks);
    ASSERT_EQ(published(aclDb).owner(), "lpm");
    stop();
    withdraw(fap(0), aclDb, "lpm");
    resetsOfFap0();
    start();
    EXPECT_EQ(published(aclDb).owner(), "sys");
  }

  Mox::Ptr<ResetRecorder> recorder_ = Mox::make<ResetRecorder>(theSwitch().chassis());
  Mox::Ptr<Cmdpipe::SchanBus> formerBus_;
};

// Taken in at start, one client's entry without a request withdraws the grant whose bank another
// client's request, taken in after it, is given: the withdrawal resets the bank, and the start
// programs that grant with a reset of it too.
TEST_F(BankWipeTest, ABankWithdrawnWhileNoAgentRanIsWipedForItsNextHolder) {
  start();
  request(fap(0), aclDb, 1, "zz");
  ASSERT_EQ(published(aclDb).allocation(), AradBankMap(0x1));
  stop();
  requestIs("zz", aclDb, 0, 0, 0);
  request(fap(0), qosDb, 1, "aa");
  resetsOfFap0();
  start();
  EXPECT_EQ(published(qosDb).allocation(), AradBankMap(0x1));
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x1, 0x1, 0xfffe));
}

// The key's published grant was another client's: the start withdraws it and gives the key to the
// request that waited behind it, which takes the same bank and must find it wiped.
TEST_F(BankWipeTest, AKeyThatPassesToAnotherClientAtStartHasItsBankWiped) {
  handOverAtStart(1, 1);
  EXPECT_EQ(published(aclDb).allocation(), AradBankMap(0x1));
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x1, 0xfffe));
}

// The start withdraws the key's published grant, and refuses the request that waited behind it:
// the refusal is published only once the banks the withdrawal released have been reset.
TEST_F(BankWipeTest, AKeyWhoseNewRequestIsRefusedAtStartHasItsReleasedBanksWiped) {
  handOverAtStart(2, 13);
  EXPECT_EQ(published(aclDb).errorCode(), TcamAllocationResult::notEnoughBanks);
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x3, 0xffff));
  request(fap(0), qosDb, 1, "qos");
  EXPECT_EQ(published(qosDb).allocation(), AradBankMap(0x1));
}

// A start withdraws qos's published grant and gives its bank to acl's request, whose batch the
// next stop loses before it runs. The withdrawal's batch, whose completion leaves no record of
// qos's grant, wipes the bank before the next holder gets it.
TEST_F(BankWipeTest, ABankThatAStartMovesToAnotherKeyIsWipedThoughTheNewHoldersBatchIsLost) {
  start();
  request(fap(0), qosDb, 1, "qos");
  ASSERT_EQ(published(qosDb).allocation(), AradBankMap(0x1));
  ring().hold();
  request(fap(0), aclDb, 1, "acl");
  withdraw(fap(0), qosDb, "qos");
  stop();
  start();
  ASSERT_EQ(localGrant(fap(0), aclDb).allocation(), AradBankMap(0x1));
  resetsOfFap0();
  ring().step();
  ASSERT_THAT(publishedGrants(), IsEmpty());
  stop();
  withdraw(fap(0), aclDb, "acl");
  commonDbInfo(pbrDb, {.profileIndex = DbProfileIndex(5), .ownerBits = OwnerBits(3)});
  start();
  ring().run();
  request(fap(0), pbrDb, 1, "pbr");
  EXPECT_EQ(published(pbrDb).allocation(), AradBankMap(0x1));
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x1, 0xffff));
}

// The same where the start shrinks a published grant: lpm's new request keeps bank 1 and gives
// bank 0 up to qos, whose batch the next stop loses.
TEST_F(BankWipeTest, ABankThatAStartReleasesToAnotherKeyIsWipedThoughTheNewHoldersBatchIsLost) {
  start();
  requestIs("lpm", aclDb, 1, 0, 2);
  stop();
  requestIs("lpm", aclDb, 2, 0x2, 1);
  requestIs("qos", qosDb, 1, 0, 1);
  ring().hold();
  start();
  ASSERT_EQ(localGrant(fap(0), qosDb).allocation(), AradBankMap(0x1));
  resetsOfFap0();
  ring().step();
  ASSERT_EQ(published(aclDb).allocation(), AradBankMap(0x2));
  stop();
  withdraw(fap(0), qosDb, "qos");
  ring().run();
  start();
  commonDbInfo(pbrDb, {.profileIndex = DbProfileIndex(5), .ownerBits = OwnerBits(3)});
  request(fap(0), pbrDb, 1, "pbr");
  EXPECT_EQ(published(pbrDb).allocation(), AradBankMap(0x1));
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x1, 0xfffd));
}

// lpm withdraws while the ring is held, and sys, whose request waited behind lpm's, is given the
// key and lpm's banks at once. The ring refuses the withdrawal's batch, which was to wipe them, and
// runs sys's: that one wipes them, and so does the programming that the refusal queued again.
TEST_F(BankWipeTest, AKeyHandedOnWhileItsWithdrawalWaitsIsWipedThoughTheWithdrawalIsRefused) {
  start();
  requestIs("lpm", aclDb, 1, 0, 2);
  requestIs("sys", aclDb, 1, 0, 2);
  ring().hold();
  withdraw(fap(0), aclDb, "lpm");
  resetsOfFap0();
  ring().refuseNext();
  SwallowedExceptions swallowed;
  ring().run();
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(aclDb).owner(), "sys");
  EXPECT_EQ(published(aclDb).allocation(), AradBankMap(0x3));
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x3, 0x3));
}

// Under a held ring qos withdraws bank 0, acl takes it and gives it up again, and qos's next
// request takes it back. The ring refuses the withdrawal, which was to wipe bank 0 for acl, whose
// first batch counted on that: acl's grant that holds bank 0 is published only once a reset of
// it has run, though qos's newer grant holds the bank again.
TEST_F(BankWipeTest, ABankThatARefusedWithdrawalGaveUpIsWipedBeforeAnOvertakenGrantHasIt) {
  start();
  requestIs("qos", qosDb, 1, 0, 1);
  ASSERT_EQ(published(qosDb).allocation(), AradBankMap(0x1));
  ring().hold();
  withdraw(fap(0), qosDb, "qos");
  requestIs("acl", aclDb, 1, 0, 2);
  ASSERT_EQ(localGrant(fap(0), aclDb).allocation(), AradBankMap(0x3));
  requestIs("acl", aclDb, 2, 0x2, 1);
  requestIs("qos", qosDb, 2, 0, 1);
  ASSERT_EQ(localGrant(fap(0), qosDb).allocation(), AradBankMap(0x1));
  resetsOfFap0();
  ring().refuseNext();
  SwallowedExceptions swallowed;
  bool wiped = false;
  while (ring().step()) {
    for (U32 const banks : resetsOfFap0()) wiped = wiped || (banks & 0x1) != 0;
    if (published(aclDb).allocation().has(0)) {
      EXPECT_TRUE(wiped);
    }
  }
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_EQ(published(aclDb), localGrant(fap(0), aclDb));
  EXPECT_EQ(published(qosDb), localGrant(fap(0), qosDb));
}

// The growth's batch programs bank 2, which was never published: the withdrawal resets it too.
TEST_F(BankWipeTest, AWithdrawalWipesWhatABatchStillInFlightProgrammed) {
  start();
  request(fap(0), aclDb, 2, "c", 1);
  ring().hold();
  requestIs("c", aclDb, 2, 0x3, 3);
  withdraw(fap(0), aclDb, "c");
  resetsOfFap0();
  ring().run();
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x7));
  EXPECT_THAT(publishedGrants(), IsEmpty());
}

// acl's second request keeps bank 0 and takes bank 1 again, which its client filled for the first
// one. The ring refuses that batch twice, and the request is answered with a failure that shows
// the first grant's banks under the second request: the programming that a download queues again
// still resets bank 1.
TEST_F(BankWipeTest, ABankThatARequestRefusedTwiceTakesAgainIsWipedWhenItIsProgrammedAgain) {
  start();
  requestIs("acl", aclDb, 1, 0, 2);
  SwallowedExceptions swallowed;
  ring().hold();
  requestIs("acl", aclDb, 2, 0x1, 2);
  ASSERT_EQ(localGrant(fap(0), aclDb).allocation(), AradBankMap(0x3));
  for (int programming = 0; programming < 2; ++programming) {
    ring().refuseNext();
    ASSERT_TRUE(ring().step());
  }
  EXPECT_FALSE(swallowed.take().empty());
  ASSERT_EQ(published(aclDb).errorCode(), TcamAllocationResult::noDbInfo);
  ASSERT_EQ(published(aclDb).allocation(), AradBankMap(0x3));
  resetsOfFap0();
  theSwitch().interruptIs(fap(0), 10419);
  ring().run();
  EXPECT_EQ(published(aclDb), localGrant(fap(0), aclDb));
  EXPECT_THAT(resetsOfFap0(), ElementsAre(0x2));
}

// A database's reserved bank that a system database shares is free again for its own holder's
// next request, which takes it without wiping it under the system database.
TEST_F(BankWipeTest, AReservedBankThatASystemDatabaseSharesIsGivenBackToItsHolderUnwiped) {
  commonDbInfo(ownDb, {.profileIndex = DbProfileIndex(1),
                       .ownerBits = OwnerBits(1),
                       .reservedBank = AradBankMap(0x1000)});
  commonDbInfo(Database::dbSystem6, {.profileIndex = DbProfileIndex(3),
                                     .ownerBits = OwnerBits(2),
                                     .reservedBank = AradBankMap(0x1000)});
  start();
  request(fap(0), ownDb, 1, "c");
  request(fap(0), Database::dbSystem6, 1, "c");
  resetsOfFap0();
  request(fap(0), ownDb, 1, "c");
  EXPECT_EQ(published(ownDb).errorCode(), TcamAllocationResult::granted);
  EXPECT_EQ(published(ownDb).allocation(), AradBankMap(0x1000));
  EXPECT_THAT(resetsOfFap0(), IsEmpty());
}

}  // namespace
}  // namespace AgentTest
