#include <set>
#include <string>

#include <gmock/gmock.h>

#include "agent/LogCatalog.h"

namespace {

using Hardware::Pelo::logCatalog;
using Hardware::Pelo::PELO_EXPECTED_AGENT_EXIT;

TEST(LogCatalogTest, TheCatalogHoldsFiftySevenDistinctMessagesAndTheAgentsIsTheThirtySixth) {
  std::set<std::string> names;
  for (Mox::LogHandle const& handle : logCatalog()) names.insert(handle.name());
  EXPECT_EQ(logCatalog().size(), 57U);
  EXPECT_EQ(names.size(), 57U);
  EXPECT_EQ(&logCatalog()[35], &PELO_EXPECTED_AGENT_EXIT);
}

TEST(LogCatalogTest, TheAgentsMessageNamesTheAgentAndWhyItRestarts) {
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.name(), "PELO_EXPECTED_AGENT_EXIT");
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.severity(), Mox::LogSeverity::info);
  std::array<Mox::String8, 2> const args{"PeloTcam", "tcam profile changed"};
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.text(args),
            "Agent for PeloTcam will exit and restart because tcam profile changed.");
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.recommendedAction(), Mox::NoActionRequired);
}

TEST(LogCatalogTest, OnlyThreeMessagesAreHeldBackAndTheirIntervalsAreTheCatalogs) {
  std::map<std::string, double> limited;
  for (Mox::LogHandle const& handle : logCatalog()) {
    if (handle.rateLimitInterval() != 0) limited[handle.name()] = handle.rateLimitInterval();
  }
  EXPECT_THAT(limited, testing::ElementsAre(std::pair{"ETH_MACADDRBANKFULL", 60.0},
                                            std::pair{"PELO_INTERRUPT_OCCURRED", 7200.0},
                                            std::pair{"PELO_NIMBFPGA_ILKN_FLAP", 60.0}));
}

}  // namespace
