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
    EXPECT_EQ(made->parent(), agent.get());
    EXPECT_EQ(made->parentAttrId(), Agent::cmdRingConfigAttr);
  }
  EXPECT_FALSE(agent->cmdRingConfig());
}

TEST(AgentTest, ANamedChildIsKeptUnderItsNameAndReplacedUnderAnother) {
  Mox::Ptr<Agent> const agent = agentFactory("PeloTcam");
  Mox::Ptr<LocalConfig> const kept = agent->localConfigIs("localConfig");
  EXPECT_EQ(agent->localConfigIs("localConfig"), kept);
  Mox::Ptr<LocalConfig> const renamed = agent->localConfigIs("other");
  EXPECT_NE(renamed, kept);
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(agent->aradTcamStatusIs(), agent->aradTcamStatusIs());
}

TEST(AgentTest, ARemovedChildIsDetachedAndLivesOnWithWhoeverHoldsIt) {
  Mox::Ptr<Agent> agent = agentFactory("PeloTcam");
  Mox::Ptr<Hardware::Kbp::LsnStatus> const lsn = agent->kbpLsnStatusIs();
  Mox::Ptr<LocalConfig> const config = agent->localConfigIs("localConfig");
  EXPECT_EQ(agent->kbpLsnStatusDel(), lsn);
  EXPECT_EQ(lsn->parent(), nullptr);
  EXPECT_FALSE(agent->kbpLsnStatusDel());
  agent = nullptr;
  EXPECT_EQ(config->parent(), nullptr);
}

TEST(AgentTest, TheAgentNamesItsOwnAttributesOnly) {
  Mox::Ptr<Agent> const agent = agentFactory("agent");
  EXPECT_EQ(agent->attributeString(514), "localConfig");
  EXPECT_EQ(agent->attributeString(523), "agentSm");
  EXPECT_EQ(agent->attributeString(513), "");
  EXPECT_EQ(agent->attributeString(524), "");
}

}  // namespace
