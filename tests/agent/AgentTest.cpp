/*
 * Checks how the agent owns its children: creating, naming, replacing and removing them, and what
 * becomes of a child that outlives its place in the agent. Each test builds its own agent from the
 * factory, so no state passes between them. Pointer equality tells a kept child from a new one,
 * and the parent pointer tells an attached child from a detached one.
 */
#include <gmock/gmock.h>

#include "agent/Agent.h"

namespace {

using namespace Hardware::Pelo::AradTcam;

TEST(AgentTest, ACreatorMakesANewChildEachTimeAndStoresNone) {
  Mox::Ptr<Agent> const agent = agentFactory("PeloTcam");
  Mox::Ptr<Cmdpipe::CmdRingConfig> const first = agent->newCmdRingConfig("cmdRingConfig");
  Mox::Ptr<Cmdpipe::CmdRingConfig> const second = agent->newCmdRingConfig("cmdRingConfig");
  EXPECT_NE(first, second);
  for (auto const& made : {first, second}) {
    // A created child already points to the agent and knows its attribute, although the agent does
    // not hold it, as the last check shows.
    EXPECT_EQ(made->parent(), agent.get());
    EXPECT_EQ(made->parentAttrId(), Agent::cmdRingConfigAttr);
  }
  EXPECT_FALSE(agent->cmdRingConfig());
}

TEST(AgentTest, ANamedChildIsKeptUnderItsNameAndReplacedUnderAnother) {
  Mox::Ptr<Agent> const agent = agentFactory("PeloTcam");
  Mox::Ptr<LocalConfig> const kept = agent->localConfigIs("localConfig");
  // Asking again under the same name must return the same object, not an equal one, since others
  // may hold pointers to it.
  EXPECT_EQ(agent->localConfigIs("localConfig"), kept);
  Mox::Ptr<LocalConfig> const renamed = agent->localConfigIs("other");
  EXPECT_NE(renamed, kept);
  // `kept` is still held here, so the replaced object can be examined after the agent has let go
  // of it.
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(agent->aradTcamStatusIs(), agent->aradTcamStatusIs());
}

TEST(AgentTest, ARemovedChildIsDetachedAndLivesOnWithWhoeverHoldsIt) {
  Mox::Ptr<Agent> agent = agentFactory("PeloTcam");
  Mox::Ptr<Hardware::Kbp::LsnStatus> const lsn = agent->kbpLsnStatusIs();
  Mox::Ptr<LocalConfig> const config = agent->localConfigIs("localConfig");
  EXPECT_EQ(agent->kbpLsnStatusDel(), lsn);
  EXPECT_EQ(lsn->parent(), nullptr);
  // A second removal finds nothing and returns null instead of failing.
  EXPECT_FALSE(agent->kbpLsnStatusDel());
  // Drops the test's only reference to the agent, which is why `agent` is not const here. The
  // child must not be left pointing to a destroyed parent.
  agent = nullptr;
  EXPECT_EQ(config->parent(), nullptr);
}

// Without a redundancy status the machine waits and builds nothing, so the other inputs may be
// missing. Each input lands in its own field: two coprocessor statuses swapped make another
// machine.
TEST(AgentTest, TheStartUpMachineIsKeptOnTheSameInputsAndReplacedOnOthers) {
  Mox::Ptr<Agent> const agent = agentFactory("PeloTcam");
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const tcam = agent->newAttachedCoprocessor("tcam");
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const attached = agent->newAttachedCoprocessor("attached");
  auto const startUp = [&](Mox::Ptr<Cmdpipe::CoprocessorStatus> const& tcamCoprocessor,
                           Mox::Ptr<Cmdpipe::CoprocessorStatus> const& attachedCoprocessor) {
    // The two coprocessors are the thirteenth and fourteenth of fifteen arguments and have the
    // same type, so the compiler would not notice them swapped. The checks on the accessors below
    // do.
    return agent->agentSmIs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, tcamCoprocessor,
                            attachedCoprocessor, nullptr);
  };
  Mox::Ptr<AgentSm> const held = startUp(tcam, attached);
  EXPECT_EQ(startUp(tcam, attached), held);
  EXPECT_TRUE(held->hasNotificationActive());
  Mox::Ptr<AgentSm> const swapped = startUp(attached, tcam);
  EXPECT_NE(swapped, held);
  EXPECT_EQ(swapped->tcamCoprocessor(), attached);
  EXPECT_EQ(swapped->attachedCoprocessor(), tcam);
  EXPECT_EQ(agent->agentSm(), swapped);
  // The replaced machine must stop reacting even though `held` keeps it alive, or two machines
  // would act on the same inputs.
  EXPECT_FALSE(held->hasNotificationActive());
}

TEST(AgentTest, TheAgentNamesItsOwnAttributesOnly) {
  Mox::Ptr<Agent> const agent = agentFactory("agent");
  // 514 and 523 are checked along with the numbers just outside them, 513 and 524, so a range that
  // is off by one at either end fails.
  EXPECT_EQ(agent->attributeString(514), "localConfig");
  EXPECT_EQ(agent->attributeString(523), "agentSm");
  EXPECT_EQ(agent->attributeString(513), "");
  EXPECT_EQ(agent->attributeString(524), "");
}

}  // namespace
