/*
 * Checks that a redundancy status notifies on a real change and stays silent when a value is set
 * again. Setters on the status lead to callbacks on Watch, which write into calls in order.
 */
#include <gmock/gmock.h>

#include "redundancy/RedundancyStatus.h"
#include "support/Recording.h"

namespace {

using Redundancy::RedundancyMode;
using Redundancy::RedundancyProtocol;
using Redundancy::RedundancyStatus;
using testing::ElementsAre;

class Watch : public Recording<RedundancyStatus::NotifieeConst> {
 public:
  using Recording::Recording;
  void onProtocol() override { record("protocol"); }
  void onMode() override { record("mode"); }
  void onSwitchoverStage(Mox::String8 const& stage) override { record("stage " + stage); }
};

TEST(RedundancyStatusTest, EachChangeNotifiesOnceAndAStageByItsName) {
  auto const status = Mox::make<RedundancyStatus>("redundancy");
  Calls calls;
  auto const watch = watching<Watch>(status, calls);

  status->protocolIs(RedundancyProtocol::staged);
  status->protocolIs(RedundancyProtocol::staged);
  status->modeIs(RedundancyMode::switchover);
  // Reads the same as a stage never set, yet it notifies, because the stage is new to the status.
  // The next call changes it to true and the third changes nothing, hence two stage lines.
  status->switchoverStageIs("CriticalServices", false);
  status->switchoverStageIs("CriticalServices", true);
  status->switchoverStageIs("CriticalServices", true);
  EXPECT_THAT(calls,
              ElementsAre("protocol", "mode", "stage CriticalServices", "stage CriticalServices"));

  EXPECT_TRUE(status->switchoverStage("CriticalServices"));
  EXPECT_FALSE(status->switchoverStage("NotReached"));
  EXPECT_EQ(Mox::valueToStrep(status->mode()), "4");
}

}  // namespace
