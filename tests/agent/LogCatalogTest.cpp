/*
 * Pins down the catalog of log messages: its size and order, one message's text, the rate limits,
 * and the severity and operator action of each entry. The tests walk the live catalog and compare
 * it with tables kept here, which list only the exceptions to a default. Adding a message
 * therefore means updating the count, and also the tables if the message departs from the
 * defaults.
 */
#include <map>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "agent/LogCatalog.h"

namespace {

using Hardware::Pelo::logCatalog;
using Hardware::Pelo::PELO_EXPECTED_AGENT_EXIT;

TEST(LogCatalogTest, TheCatalogHoldsFiftySevenDistinctMessagesAndTheAgentsIsTheThirtySixth) {
  std::set<std::string> names;
  // The set drops repeated names, so it reaches 57 only if no two entries share one.
  for (Mox::LogHandle const& handle : logCatalog()) names.insert(handle.name());
  EXPECT_EQ(logCatalog().size(), 57U);
  EXPECT_EQ(names.size(), 57U);
  // Index 35 is the thirty-sixth entry. Comparing addresses shows that the catalog refers to the
  // global handle itself and not to a copy, and inserting a message ahead of it breaks this check.
  EXPECT_EQ(&logCatalog()[35], &PELO_EXPECTED_AGENT_EXIT);
}

TEST(LogCatalogTest, TheAgentsMessageNamesTheAgentAndWhyItRestarts) {
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.name(), "PELO_EXPECTED_AGENT_EXIT");
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.severity(), Mox::LogSeverity::info);
  // The order matters: the first argument fills the agent's name and the second the reason.
  std::array<Mox::String8, 2> const args{"PeloTcam", "tcam profile changed"};
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.text(args),
            "Agent for PeloTcam will exit and restart because tcam profile changed.");
  EXPECT_EQ(PELO_EXPECTED_AGENT_EXIT.recommendedAction(), Mox::NoActionRequired);
}

TEST(LogCatalogTest, OnlyThreeMessagesAreHeldBackAndTheirIntervalsAreTheCatalogs) {
  std::map<std::string, double> limited;
  for (Mox::LogHandle const& handle : logCatalog()) {
    // An interval of 0 means that the message is not held back, so only the others are collected.
    if (handle.rateLimitInterval() != 0) limited[handle.name()] = handle.rateLimitInterval();
  }
  // The matcher compares in order and the map sorts by name, so a new entry has to go in at its
  // alphabetical place.
  EXPECT_THAT(limited, testing::ElementsAre(std::pair{"ETH_MACADDRBANKFULL", 60.0},
                                            std::pair{"PELO_INTERRUPT_OCCURRED", 7200.0},
                                            std::pair{"PELO_NIMBFPGA_ILKN_FLAP", 60.0}));
}

// Every message outside these lists is an error whose operator should call support if it persists.
TEST(LogCatalogTest, EachMessageHasTheSeverityAndTheActionOfItsRow) {
  using Mox::LogSeverity;
  // Severity and action are looked up separately, so a message may be in one table and not in
  // another. PELO_AGENT_EXITING is a warning that keeps the default action, while
  // PELO_EGRESS_CONSISTENT is an error that needs no action.
  std::map<std::string, LogSeverity> const severities = {
      {"ETH_MACADDRBANKFULL", LogSeverity::warning},
      {"PELO_INGRESS_RESET", LogSeverity::warning},
      {"PELO_RESET_FULL_CHIP", LogSeverity::warning},
      {"PELO_REQUEST_RESET", LogSeverity::warning},
      {"PELO_NIMBFPGA_CRC_ERROR", LogSeverity::warning},
      {"PELO_STUCK_SCHEDULER_SHAPER", LogSeverity::warning},
      {"PELO_RESET_EGRESS_SCHEDULER", LogSeverity::warning},
      {"PELO_STUCK_VOQ_WITH_CREDITS", LogSeverity::warning},
      {"PELO_AGENT_EXITING", LogSeverity::warning},
      {"PELO_FE600_WITHDRAWN_FROM_FABRIC", LogSeverity::warning},
      {"PELO_FE600_RESTORED_TO_FABRIC", LogSeverity::warning},
      {"PELO_POSSIBLE_FABRIC_ERROR", LogSeverity::warning},
      {"PELO_SERDES_WITHDRAWN_FROM_FABRIC", LogSeverity::warning},
      {"PELO_SERDES_RESTORED_TO_FABRIC", LogSeverity::warning},
      {"PELO_POWER_OFF_AFTER_PERSISTENT_DMA_FAILURE", LogSeverity::warning},
      {"PELO_IRR_MCDB_PARITY_ERROR_CORRECTED", LogSeverity::warning},
      {"PELO_CHIP_LEVEL_STORM_CONTROL_NOT_SUPPORTED_IN_NON_ARAD_CHIPS", LogSeverity::warning},
      {"PELO_HASH_PRESET_ON_MIXED_FAPTYPE_SYSTEM", LogSeverity::warning},
      {"PELO_INIT_SUCCEEDED", LogSeverity::info},
      {"PELO_EXPECTED_INGRESS_RESET", LogSeverity::info},
      {"PELO_FABRIC_REQUEST_AUDIT", LogSeverity::info},
      {"PELO_EXPECTED_AGENT_EXIT", LogSeverity::info},
      {"PELO_DRAM_RETUNE", LogSeverity::info},
      {"PELO_PETRA_NOT_QUIET", LogSeverity::debug},
  };
  std::set<std::string> const noAction = {
      "PELO_INIT_SUCCEEDED",
      "PELO_INGRESS_RESET",
      "PELO_RESET_FULL_CHIP",
      "PELO_REQUEST_RESET",
      "PELO_EXPECTED_INGRESS_RESET",
      "PELO_ROUTING_OVERFLOW_RECOVERY_COMPLETED",
      "PELO_IPV6_ROUTING_OVERFLOW_RECOVERY_COMPLETED",
      "PELO_FABRIC_REQUEST_AUDIT",
      "PELO_NIMBFPGA_CRC_ERROR",
      "PELO_PETRA_NOT_QUIET",
      "PELO_RESET_EGRESS_SCHEDULER",
      "PELO_STUCK_VOQ_INCONSISTENT_QUEUE",
      "PELO_STUCK_VOQ_WITH_CREDITS",
      "PELO_EXPECTED_AGENT_EXIT",
      "PELO_EGRESS_CONSISTENT",
      "PELO_FE600_RESTORED_TO_FABRIC",
      "PELO_RACL_MAX_LIMIT",
      "PELO_SERDES_RESTORED_TO_FABRIC",
      "PELO_IRR_MCDB_PARITY_ERROR_CORRECTED",
      "PELO_CHIP_LEVEL_STORM_CONTROL_NOT_SUPPORTED_IN_NON_ARAD_CHIPS",
      "PELO_HASH_PRESET_ON_MIXED_FAPTYPE_SYSTEM",
      "PELO_DRAM_RETUNE",
      "PELO_MIRROR_RATE_LIMIT_INCOMPATIBLE"};
  // Differs from the default action, which asks the operator to call support only if the message
  // persists.
  std::set<std::string> const contactSupport = {
      "PELO_NIMBFPGA_SEU_ERROR", "PELO_FE600_WITHDRAWN_FROM_FABRIC", "PELO_DDR_NO_INFO"};
  std::map<std::string, std::string> const ownActions = {
      {"HARDWARE_REG_ACCESS_FAILED", "Reset the linecard"},
      {"HARDWARE_CHIP_BAD_VERSION", "Remove and insert the card"},
      {"HARDWARE_NOT_PRESENT", "Remove and insert the card"},
      {"PELO_FABRIC_NOT_PRESENT", "Reinsert the fabriccards."},
      {"PELO_ROUTING_OVERFLOW", "Reconfigure your network."},
      {"PELO_ROUTING_OVERFLOW_RECOVERY_STARTED",
       "Reconfigure your network if routing overflow persists."},
      {"PELO_IPV6_ROUTING_OVERFLOW", "Reconfigure your network."},
      {"PELO_IPV6_ROUTING_OVERFLOW_RECOVERY_STARTED",
       "Reconfigure your network if ipv6 routing overflow persists."},
  };
  // The loop runs over the catalog, not the tables, so a misspelt table name is not matched and
  // its message is held to the defaults. As an example, HARDWARE_NOT_PRESENT is in `ownActions`
  // alone, so it must be an error with the action "Remove and insert the card".
  for (Mox::LogHandle const& handle : logCatalog()) {
    std::string const name = handle.name();
    auto const severity = severities.find(name);
    // The name is added to the failure output because the loop carries on after a failed check,
    // and the values alone would not tell which message was wrong.
    EXPECT_EQ(handle.severity(),
              severity == severities.end() ? LogSeverity::error : severity->second)
        << name;
    // Starts from the default, and each later match overwrites the earlier one, so a message's own
    // action would win over the other lists. No name is in two of them at present, so the order
    // does not affect the outcome.
    std::string action = Mox::CallSupportIfPersists;
    if (noAction.contains(name)) action = Mox::NoActionRequired;
    if (contactSupport.contains(name)) action = Mox::ContactSupport;
    if (auto const own = ownActions.find(name); own != ownActions.end()) action = own->second;
    // Only the start of this message's action is compared. It is in none of the action lists, so
    // `action` still holds the default here and goes unused.
    if (name == "ETH_MACADDRBANKFULL") {
      EXPECT_THAT(handle.recommendedAction(),
                  testing::StartsWith("Reduce the number of host table entries"));
    } else {
      EXPECT_EQ(handle.recommendedAction(), action) << name;
    }
    // These two hold for the whole catalog, including the three messages that have an interval:
    // they differ from the rest in the interval alone.
    EXPECT_EQ(handle.rateLimitCount(), 1) << name;
    EXPECT_EQ(handle.rateLimitArgs(), 0) << name;
  }
}

}  // namespace
