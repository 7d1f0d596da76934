/*
 * Checks when the agent ends its process and with what status: zero after failed mounts or a
 * changed key version, one when a mount is empty or the DMA buffer cannot be had. Exits and sleeps
 * are recorded, not carried out, so a test goes on after an exit, and exits is a running list that
 * grows until it is cleared. A log sink, in place for the fixture's lifetime, catches the agent's
 * messages.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "bufpin/Bufpin.h"
#include "mox/Log.h"
#include "support/AgentFixture.h"

namespace AgentTest {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ExitTest : public AgentFixture {
 protected:
  ExitTest()
      : formerLogSink_(Mox::logSinkIs([this](Mox::LogLine const& line) {
          logs.push_back(Mox::concat(line.name, ": ", line.text));
        })) {}
  // The sink's lambda holds this and writes to logs, so the former sink must be back before the
  // members are destroyed.
  ~ExitTest() override { Mox::logSinkIs(formerLogSink_); }

  std::vector<std::string> logs;

 private:
  Mox::LogSink formerLogSink_;
};

TEST_F(ExitTest, FailedMountsEndTheProcessWithStatusZeroAfterASecond) {
  theSwitch().store()->entityIs<Mox::Dir>("cell/1/hardware/pciDeviceStatusDir");
  testing::internal::CaptureStderr();
  start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mounts failed, fatal error, exiting\n");
  EXPECT_THAT(sleeps, ElementsAre(1U));
  EXPECT_THAT(exits, ElementsAre(0));
  EXPECT_FALSE(agent->localConfig());
}

TEST_F(ExitTest, AMountThatHoldsNothingEndsTheProcessWithAFailureAndMakesNothing) {
  Mox::Ptr<Mox::Dir> const status =
      Mox::dynamicCast<Mox::Dir>(theSwitch().store()->entity("hardware/pelo/system/status"));
  // The path is still there but its entry is gone; unlike failed mounts, this ends with status 1.
  status->entityPtrDel("pelo");
  testing::internal::CaptureStderr();
  start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PeloTcam cannot start: the mount hardware/pelo/system/status/pelo holds no "
            "Hardware::Pelo::Status\n");
  EXPECT_THAT(exits, ElementsAre(1));
  EXPECT_FALSE(agent->localConfig());
  EXPECT_FALSE(agent->agentSm());
}

TEST_F(ExitTest, ANewKeyVersionEndsTheAgentForARestartBeforeTheWaitEndsAndAfter) {
  for (RedundancyMode const mode : {RedundancyMode::none, RedundancyMode::active}) {
    redundancy().modeIs(mode);
    start();
    // Counted up from the current value, since a fixed one would be no change in the second round.
    platform().tcamKeyVersionIs(OlmTcam::TcamKeyVersion(platform().tcamKeyVersion().value() + 1));
    EXPECT_THAT(logs, ElementsAre("PELO_EXPECTED_AGENT_EXIT: Agent for PeloTcam will exit and "
                                  "restart because tcam profile changed."));
    EXPECT_THAT(exits, ElementsAre(0));
    logs.clear();
    exits.clear();
    stop();
  }
}

TEST_F(ExitTest, InASimulationANewKeyVersionIsOnlyLogged) {
  setenv("SIMULATION_VMID", "1", 1);
  start();
  platform().tcamKeyVersionIs(OlmTcam::TcamKeyVersion(9));
  unsetenv("SIMULATION_VMID");
  EXPECT_THAT(logs, testing::SizeIs(1));
  EXPECT_THAT(exits, IsEmpty());
}

TEST_F(ExitTest, AStartUpThatCannotHaveItsDmaBufferEndsTheProcessAndNeverRunsAgain) {
  // The buffer's name is taken before the process changes its own, so the agent's allocation of it
  // fails. In mode none the start only waits; the switch to active begins the build that fails.
  bufpin_alloc_func("PeloTcam-cmdring", AgentSm::cmdRingSize, "@PeloTcamAgent");
  setenv("AGENT_PROCESS_NAME", "someone else", 1);
  redundancy().modeIs(RedundancyMode::none);
  start();
  testing::internal::CaptureStderr();
  redundancy().modeIs(RedundancyMode::active);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr("the DMA buffer PeloTcam-cmdring cannot be allocated"));
  unsetenv("AGENT_PROCESS_NAME");
  EXPECT_THAT(exits, ElementsAre(1));
  EXPECT_FALSE(built());
  EXPECT_FALSE(agentSm().tcamAllocationSm());
  // A further mode change could set off another attempt, but exits keeps its single entry, so none
  // was made.
  redundancy().modeIs(RedundancyMode::switchover);
  EXPECT_THAT(exits, ElementsAre(1));
  EXPECT_FALSE(built());
}

// A machine that the agent let go, or one marked for deletion, must not end the process.
TEST_F(ExitTest, AMachineSwitchedOffOrMarkedHearsNoNewKeyVersionUntilItIsBack) {
  auto const nextKeyVersion = [this] {
    platform().tcamKeyVersionIs(OlmTcam::TcamKeyVersion(platform().tcamKeyVersion().value() + 1));
  };
  start();
  Mox::Ptr<AgentSm> const removed = agent->agentSmDel();
  EXPECT_FALSE(removed->hasNotificationActive());
  // Changes missed while the machine is switched off or marked are not made up for: of the four in
  // this test, only the second and the fourth end the process.
  nextKeyVersion();
  EXPECT_THAT(exits, IsEmpty());
  removed->hasNotificationActiveIs(true);
  nextKeyVersion();
  EXPECT_THAT(exits, ElementsAre(0));
  removed->moxDoZombieReactors(true);
  nextKeyVersion();
  EXPECT_THAT(exits, ElementsAre(0));
  removed->moxDoZombieReactors(false);
  nextKeyVersion();
  EXPECT_THAT(exits, ElementsAre(0, 0));
}

// Another platform status may hold other TCAM profiles; the first one after none is the agent's
// own.
TEST_F(ExitTest, AnotherPlatformStatusCountsAsANewKeyVersionAndAFirstOneDoesNot) {
  start();
  Mox::Ptr<Status> const former = &platform();
  Mox::Ptr<Status> const other = Mox::make<Status>("other");
  agentSm().hwPeloStatusIs(other);
  // The same status given again is no change, so one exit stands for both calls.
  agentSm().hwPeloStatusIs(other);
  EXPECT_THAT(exits, ElementsAre(0));
  agentSm().hwPeloStatusIs(nullptr);
  EXPECT_EQ(agentSm().hwPeloStatus(), nullptr);
  // This status is no longer the agent's, so its new version goes unheard.
  other->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(7));
  agentSm().hwPeloStatusIs(former);
  EXPECT_THAT(exits, ElementsAre(0));
  former->tcamKeyVersionIs(OlmTcam::TcamKeyVersion(8));
  EXPECT_THAT(exits, ElementsAre(0, 0));
}

// A removed platform status is handed back once; no key version of it ends the agent, and one
// that waits to be built waits for another.
TEST_F(ExitTest, ARemovedPlatformStatusEndsNothingAndKeepsAWaitingAgentWaiting) {
  redundancy().modeIs(RedundancyMode::none);
  start();
  Mox::Ptr<Status> const removed = agentSm().hwPeloStatusDel();
  EXPECT_EQ(removed, &platform());
  EXPECT_FALSE(agentSm().hwPeloStatus());
  EXPECT_FALSE(agentSm().hwPeloStatusDel());
  platform().tcamKeyVersionIs(OlmTcam::TcamKeyVersion(platform().tcamKeyVersion().value() + 1));
  // Called by hand while the agent has no status: it must end nothing.
  agentSm().handleTcamKeyVersion();
  redundancy().modeIs(RedundancyMode::active);
  EXPECT_THAT(exits, IsEmpty());
  EXPECT_FALSE(built());
  agentSm().hwPeloStatusIs(removed);
  // The mode turned active while the status was missing, so the handler is called to decide again,
  // now that both are there.
  agentSm().handleRedundancyStatus();
  EXPECT_TRUE(built());
}

}  // namespace
}  // namespace AgentTest
