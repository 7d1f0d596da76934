/*
 * Plays the host for one agent and follows a mount from request to report. The test gives the
 * agent its entity manager, cell and redundancy status, then calls doInit, which asks for a mount
 * of the cell's status. The result reaches doMountsComplete only when the activity loop runs.
 */
#include <vector>

#include <gmock/gmock.h>

#include "hostkit/CAgent.h"
#include "mox/ActivityLoop.h"
#include "pelo/Status.h"

namespace {

using testing::ElementsAre;

// An agent that mounts what its host's cell publishes, as real agents do.
class CellAgent : public Hostkit::CAgent {
 public:
  using CAgent::CAgent;

  void doInit() override {
    Mox::Ptr<Velm::MountGroup> const group = entityManager()->getMountGroup(this);
    group->doMount({cellPath() + "/status", "Hardware::Pelo::Status", "r"});
    group->doClose(false, "", 0.0);
  }

  void doMountsComplete(Velm::MountStatus status,
                        Mox::Ptr<Velm::EntityManager> const& entityManager) override {
    statuses.push_back(status);
    // Looks up the path that doInit mounted. The test compares the result with the object it put
    // in the store, so the mount has to yield that same object.
    found = entityManager->getEntity(cellPath() + "/status");
  }

  std::vector<Velm::MountStatus> statuses;
  Mox::Ptr<Mox::Entity> found;
};

TEST(CAgentTest, AnAgentMountsThroughWhatItsHostGaveItAndHearsOfItLater) {
  auto const store = Mox::make<Velm::Store>();
  auto const status = store->entityIs<Hardware::Pelo::Status>("cell/7/status");
  auto const redundancy = Mox::make<Redundancy::RedundancyStatus>("redundancy");

  auto const agent = Mox::make<CellAgent>("agent");
  agent->entityManagerIs(Mox::make<Velm::EntityManager>(store));
  agent->cellIdIs(7);
  agent->cellPathIs("cell/7");
  agent->redundancyStatusIs(redundancy);
  // doInit uses the entity manager and the cell path, so both are set before this call.
  agent->doInit();
  EXPECT_TRUE(agent->statuses.empty());

  Mox::activityLoop().run();
  EXPECT_THAT(agent->statuses, ElementsAre(Velm::MountStatus::complete));
  EXPECT_EQ(agent->found, status);
  EXPECT_EQ(agent->name(), "agent");
  EXPECT_EQ(agent->cellId(), 7);
  EXPECT_EQ(agent->redundancyStatus(), redundancy);
}

}  // namespace
