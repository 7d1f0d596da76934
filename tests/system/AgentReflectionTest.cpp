/*
 * Drives a running agent through the generic attribute interface, as a client without the typed
 * classes would: attributes are read, written and removed by number, and the typed accessors then
 * show what became of the machines. The fixture starts the agent with one card and two databases.
 * Requests go through the simulated ring, whose run() carries the queued batches to the chips, so
 * a test that skips it sees outcomes that are not yet published.
 */
#include <gmock/gmock.h>

#include "support/AgentFixture.h"
#include "support/Reflection.h"

namespace AgentTest {
namespace {

using namespace ReflectionTest;

constexpr Database aclDb = db(5);
constexpr Database qosDb = db(6);
constexpr Mox::AttributeId tryHandleTcamRequestAttr = 134;
constexpr Mox::AttributeId resourceDirAttr = 131;
constexpr Mox::AttributeId tcamManagerSmAttr = 153;

// What a generic client can do to a running agent.
class AgentReflectionTest : public AgentFixture {
 protected:
  // Both databases have their information before the start, and FAP 3 is the only one on the card,
  // so the tests' requests compete for its banks alone.
  AgentReflectionTest() {
    card("slice1", {3});
    commonDbInfo(aclDb, {.profileIndex = DbProfileIndex(1), .ownerBits = OwnerBits(1)});
    commonDbInfo(qosDb, {.profileIndex = DbProfileIndex(2), .ownerBits = OwnerBits(2)});
    start();
  }

  // Calls the method as a read with two arguments: the allocation machine looks at the key's
  // request again, and force says whether an outcome already given may be replaced.
  void tryHandle(TcamReqKey const& key, bool force) {
    call(genericOf(agentSm().tcamAllocationSm()), tryHandleTcamRequestAttr, Op::read,
         list({generic(key), generic(force)}));
  }
};

// A request refused for want of banks is decided again only when forced, even once banks are
// free.
TEST_F(AgentReflectionTest, AForcedEvaluationGrantsARequestRefusedBefore) {
  request(fap(3), aclDb, 8, "acl");
  // The first eight banks are granted; eight more would make sixteen, which is beyond what the FAP
  // can give, so this request gets an error.
  request(fap(3), qosDb, 8, "qos");
  ring().run();
  ASSERT_EQ(localGrant(fap(3), qosDb).errorCode(), TcamAllocationResult(1));
  withdraw(fap(3), aclDb, "acl");
  ring().run();
  // The withdrawal has freed eight banks, yet without force the refusal stands, since the request
  // itself has not changed.
  tryHandle({fap(3), qosDb}, false);
  EXPECT_EQ(localGrant(fap(3), qosDb).errorCode(), TcamAllocationResult(1));
  tryHandle({fap(3), qosDb}, true);
  ring().run();
  EXPECT_EQ(localGrant(fap(3), qosDb).allocation().numBanks(), 8U);
  // Under the same request, the new outcome still reaches the chips and the client.
  EXPECT_EQ(theSwitch().grantStatus()->grant({fap(3), qosDb}),
            static_cast<TcamGrant const&>(localGrant(fap(3), qosDb)));
}

TEST_F(AgentReflectionTest, ClearingTheManagerDoesNotStartTheAgentAgain) {
  Mox::Ptr<Mox::GenericIf> const machine = genericOf(agent->agentSm());
  // Kept for the comparison below, which would show an allocation machine that had been built
  // anew.
  Mox::Ptr<TcamAllocationSm> const allocation = agentSm().tcamAllocationSm();
  EXPECT_EQ(call(machine, tcamManagerSmAttr, Op::write), nullptr);
  call(machine, 156, Op::read, list({}));
  EXPECT_EQ(agentSm().tcamManagerSm(), nullptr);
  EXPECT_EQ(agentSm().tcamAllocationSm(), allocation);
  EXPECT_THROW(call(machine, tcamManagerSmAttr, Op::remove), Mox::OpNotSupportedException);
}

TEST_F(AgentReflectionTest, ARemovedResourceDirectoryIsMadeAgainWhereItIsNeeded) {
  Mox::Ptr<Mox::GenericIf> const machine = genericOf(agent->agentSm());
  EXPECT_NE(call(machine, resourceDirAttr, Op::remove), nullptr);
  EXPECT_EQ(call(machine, resourceDirAttr, Op::remove), nullptr);
  call(machine, 158, Op::read, list({}));
  // Unlike a write without a value, a write with an argument list makes a new object from those
  // arguments, here none.
  call(machine, resourceDirAttr, Op::write, nullptr, list({}));
  EXPECT_NE(agentSm().resourceDir(), nullptr);
  request(fap(3), aclDb, 2);
  ring().run();
  EXPECT_EQ(localGrant(fap(3), aclDb).allocation().numBanks(), 2U);
}

TEST_F(AgentReflectionTest, ARingOutsideTheAgentsBufferIsRefused) {
  Mox::Ptr<Mox::GenericIf> const machine = genericOf(agent->agentSm());
  // Taken before the write and compared after the throw: a refused ring must leave the agent with
  // the one it had.
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> const ring = agentSm().cmdRing();
  EXPECT_THROW(call(machine, 148, Op::write, nullptr,
                    list({generic(Mox::String8("AradTcam")), generic(U32{64}), generic(U64{8}),
                          generic(U32{0})})),
               Mox::RangeException);
  EXPECT_EQ(agentSm().cmdRing(), ring);
}

TEST_F(AgentReflectionTest, RemovingThePendingDownloadsLeavesTheManagerWorking) {
  Mox::Ptr<Mox::GenericIf> const manager = genericOf(agentSm().tcamManagerSm());
  EXPECT_NE(call(manager, 144, Op::remove), nullptr);
  call(manager, 145, Op::read, list({generic(Mox::String8("cop"))}));
  call(manager, 147, Op::read, list({}));
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(manager, 143, Op::read)), 16384U);
}

// Run again under a withdrawal in flight, a start-up pass would bring the withdrawn grant back from
// the published one. Every machine that has one refuses a second run and keeps what it holds.
TEST_F(AgentReflectionTest, AStartUpPassRunsOnlyWhenTheMachineIsBuilt) {
  request(fap(3), aclDb, 2, "acl");
  ring().run();
  // The held ring keeps the withdrawal's batch from completing, so acl's grant is still published,
  // the state in which a second start-up pass would do harm.
  ring().hold();
  withdraw(fap(3), aclDb, "acl");
  struct Case {
    Mox::Ptr<Mox::PtrInterface> machine;
    Mox::AttributeId handleInitialized;
    char const* refusal;
  };
  ResourceDir const& machines = *agentSm().resourceDir();
  for (Case const& c : {
           Case{agentSm().tcamAllocationSm(), 139,
                "range: TcamAllocationSm: handleInitialized runs once, when the machine is built"},
           Case{machines.sm(ResourceType::aradTcam), 265,
                "range: AradTcamSm: handleInitialized runs once, when the machine is built"},
           Case{machines.sm(ResourceType::kbpTcam), 269,
                "range: TcamSm: handleInitialized runs once, when the machine is built"},
           Case{machines.sm(ResourceType::kbpLsn), 260,
                "range: LsnSm: handleInitialized runs once, when the machine is built"},
       }) {
    EXPECT_EQ(
        failureOf([&] { call(genericOf(c.machine), c.handleInitialized, Op::read, list({})); }),
        c.refusal);
  }
  ring().run();
  request(fap(3), qosDb, 2, "qos");
  ring().run();
  EXPECT_FALSE(agentSm().localStatus()->grant().contains({fap(3), aclDb}));
  ASSERT_EQ(publishedGrants().size(), 1U);
  EXPECT_EQ(publishedGrants().front().owner(), "qos");
  // 0x3 is banks 0 and 1. Had acl's withdrawn grant come back holding them, qos would have been
  // given others.
  EXPECT_EQ(publishedGrants().front().allocation(), AradBankMap(0x3));
}

}  // namespace
}  // namespace AgentTest
