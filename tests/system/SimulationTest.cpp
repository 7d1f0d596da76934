// Random histories of the whole agent on the simulated chassis, with virtual time. A seed gives a
// history: clients ask for, grow, shrink, withdraw and garble their requests for all three kinds
// of bank, fill the on-chip TCAM and write each other's keys, the ring is held, stepped and
// taken, and refuses a batch now and then, cards and coprocessors come and go, interrupts arrive,
// clients state other key versions, clients' directories go and come back, also while they hold
// the others back, and the agent restarts, also with the TCAM full, with no coprocessor to
// download to, with batches that ran and whose completions were not yet reported, or with a key
// that one client let go and another asked for while none ran. After every step the invariants of
// the bank records hold and no bank is published twice; whenever the ring has drained, the chips
// hold what is published and every request that the agent takes is answered; once the faults stop,
// what is published is what the agent decided, and no withdrawal is lost. A failure prints its seed
// and the history as a script for pelo-tcam-host.
//
// PELO_SIMULATION_SEEDS=FIRST-LAST plays other seeds, and PELO_SIMULATION_MINUTES=M plays seeds
// from FIRST on (or from 1000) until M minutes have passed.

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <utility>

#include <gmock/gmock.h>

#include "support/SimulationHistory.h"

namespace AgentTest {
namespace {

// The histories that CI plays. The 32-bit build runs its tests emulated, many times slower: a few
// histories show that they play the same there.
constexpr U64 ciSeeds = sizeof(void*) == 8 ? 16 : 3;
constexpr int stepsPerHistory = 160;

std::string playSeed(U64 seed) { return playHistory(seed, stepsPerHistory); }

class SimulationTest : public testing::TestWithParam<U64> {};

TEST_P(SimulationTest, EveryInvariantHoldsThroughARandomHistory) {
  std::string const failure = playSeed(GetParam());
  EXPECT_TRUE(failure.empty()) << failure;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimulationTest, testing::Range(U64{1}, ciSeeds + 1));

// Seeds beyond the first ones whose histories once broke an invariant: each keeps its fault from
// coming back.
constexpr U64 foundSeeds[] = {
    46,        59,        2097,      6076,      100203,    100544,    101028,    101323,
    102510,    102947,    230603,    240811,    300039,    300667,    700866,    800414,
    820043,    860028,    916380,    1000144,   1000259,   1000363,   1000568,   1000812,
    1120430,   1140179,   1140341,   1160020,   1160301,   1400357,   1800066,   1900057,
    1900363,   915000067, 915000439, 915000957, 915001001, 915001285, 915001646, 915001818,
    915002346, 5500182,   5600208,   7200059,   7600831,   7700082,   7800414,   7800606,
    9800877,   10400119,  10600475,  10700615,  9601511,   11801347,  30000028,  30000050,
    33100291,  33200270,  36000029,  36000081,  36000086,  36000138,  36100016,  36100113,
    36200009,  36200024,  36300018,  36300144,  36400065,  36500055,  36600022,  36700005,
    36800043,  36900057,  37000018,  37100056,  36000085,  36500030,  36500061,  36100059,
    36200206,  36200231,  36400042,  36400086,  36400216,  36500066,  36600007,  36700000,
    36700027,  37000076,  40300009,  40300050,  40300079,  40300218,  40500173,  40600235,
    36600082,  36600223,  36800169,  37100071,  37100142,  36200183,  36700048,  35000079,
    35100348,  44000131,  60000103,  61100053,  40500316,  44000282,  60000763,  60000247,
    36100192,  41000220,  60900763,  61000417,  44000268,  61000875,  80300374,  80700232,
    90600469,  110400250, 111000165, 120000169, 120900504, 150400316, 150100676, 150700497,
    190000478, 200500336, 210000608, 190700669, 210000292, 240200694, 250800497};
// The emulated 32-bit build plays a few of them, as it plays few of the first ones.
constexpr std::size_t foundSeedsPlayed = sizeof(void*) == 8 ? std::size(foundSeeds) : 3;
INSTANTIATE_TEST_SUITE_P(FoundSeeds, SimulationTest,
                         testing::ValuesIn(foundSeeds, foundSeeds + foundSeedsPlayed));

// "FIRST-LAST", or a first seed alone.
std::pair<U64, U64> seedRange(char const* text) {
  std::istringstream in(text ? text : "");
  U64 first = 1000;
  U64 last = ~U64{0};
  char dash = 0;
  U64 given = 0;
  if (in >> first && in >> dash && dash == '-' && in >> given) last = given;
  return {first, last};
}

TEST(LongSimulationTest, PlaysTheSeedsOrTheMinutesThatTheEnvironmentGives) {
  char const* const seeds = std::getenv("PELO_SIMULATION_SEEDS");
  char const* const minutes = std::getenv("PELO_SIMULATION_MINUTES");
  if (!seeds && !minutes) GTEST_SKIP() << "set PELO_SIMULATION_SEEDS or PELO_SIMULATION_MINUTES";
  auto const [first, last] = seedRange(seeds);
  auto const end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::ratio<60>>(
                                                          minutes ? std::atof(minutes) : 1e9);
  U64 played = 0;
  U64 failed = 0;
  for (U64 seed = first; seed <= last && std::chrono::steady_clock::now() < end; ++seed, ++played) {
    std::string const failure = playSeed(seed);
    if (!failure.empty()) ++failed;
    EXPECT_TRUE(failure.empty()) << failure;
  }
  std::cout << "played " << played << " histories from seed " << first << ", " << failed
            << " failed\n";
}

}  // namespace
}  // namespace AgentTest
