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
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include <gmock/gmock.h>

#include "support/SimulationTerms.h"
#include "support/SimulationWorld.h"

namespace AgentTest {
namespace {

// The histories that CI plays. The 32-bit build runs its tests emulated, many times slower: a few
// histories show that they play the same there.
constexpr U64 ciSeeds = sizeof(void*) == 8 ? 16 : 3;
constexpr int stepsPerHistory = 160;
// A database without reserved banks takes them among banks 0 to 11, those of a 320-bit key in
// pairs that start on an even bank.
constexpr unsigned firstFitBanks = 12;

// Dice that throw the same on every platform: the engine's sequence is fixed by the standard,
// where the library's distributions are not.
class Dice {
 public:
  explicit Dice(U64 seed) : engine_(seed) {}

  U32 below(U32 count) { return static_cast<U32>(engine_() % count); }
  U32 between(U32 low, U32 high) { return low + below(high - low + 1); }
  bool chance(U32 percent) { return below(100) < percent; }
  template <class T>
  T const& pick(std::vector<T> const& among) {
    return among[below(static_cast<U32>(among.size()))];
  }

 private:
  std::mt19937_64 engine_;
};

// One history: the world it plays on and the dice that choose its actions.
class History : public SimulationWorld {
 public:
  explicit History(U64 seed)
      : SimulationWorld(seed),
        dice_(seed),
        directoryDice_(~seed),
        faultDice_(seed ^ faultSalt),
        handOverDice_(seed ^ handOverSalt) {}

  // The steps, the settling and its checks, the withdrawal of everything and the last checks.
  // Empty when every invariant held; else what broke, with the seed and the script.
  std::string play(int steps) {
    setUp(!faultDice_.chance(20));
    for (int step = 0; step < steps && failure().empty(); ++step) playOneStep();
    settle();
    checkSettled();
    withdrawEverything();
    checkAllFree();
    return report();
  }

 private:
  void playOneStep() {
    if (faultDice_.chance(4)) ringRefuse();
    if (!holdingBack_.empty() && handOverDice_.chance(15)) holderOfTheOthersGoes();
    U32 const roll = dice_.below(100);
    if (roll < 37) return request(false);
    if (roll < 40) return requestEveryBankLeft();
    if (roll < 46) return request(true);
    if (roll < 58) return withdrawOne();
    if (roll < 62) return ringHold();
    if (roll < 66) return ringStep();
    if (roll < 68) return takeABatch();
    if (roll < 72) return ringRun();
    if (roll < 76) return cardComesOrGoes();
    if (roll < 80) return coprocessorChanges();
    if (roll < 82) return interruptOne();
    if (roll < 85) return clientStatesAVersion();
    if (roll < 89) return restart();
    bool const briefly = dice_.chance(50);
    if (directoryDice_.chance(25)) return clientDirectoryChanges();
    waitFor(briefly ? "0.001" : "11");
  }

  // A client's whole directory goes, or comes back. It has dice of its own, so that the other
  // actions draw what they drew before directories moved.
  void clientDirectoryChanges() {
    std::string const& client = directoryDice_.pick(clientNames());
    if (away(client)) {
      clientComesBack(client);
    } else if (theSwitch().requests()->entity<TcamRequestDir>(client)) {
      clientGoes(client);
    }
  }

  // A client that is away comes back before it writes anything.
  void bringBack(std::string const& client) {
    if (away(client)) clientComesBack(client);
  }

  // A client asks for banks of its database's kind on one FAP or on all. A sound request keeps
  // some of the banks it knows it holds, and asks for at least as many; a garbled one does not.
  // Now and then another client writes the same key, and the agent ignores it while the key's
  // owner holds it.
  void request(bool garbled) {
    DbCase const& dbCase = dice_.pick(dbCases());
    std::string const& client = dice_.chance(5) ? dice_.pick(clientNames()) : dbCase.client;
    bringBack(client);
    requestOn(client, keyFor(dbCase), dbCase, garbled);
  }

  void requestOn(std::string const& client, TcamReqKey const& key, DbCase const& dbCase,
                 bool garbled) {
    Ask ask;
    Ask::Banks& banks = ask.of(dbCase.kind);
    banks.inUse = keptBanks(client, key, dbCase);
    banks.count = std::max(wantedBanks(dbCase), banks.inUse.numBanks());
    if (garbled) garble(dbCase, key, ask);
    ask.keyVersion = dice_.chance(20) ? platform().tcamKeyVersion().value() : 0;
    requestIs(client, key, ask);
  }

  // A client of a database without reserved banks asks for every on-chip bank that its key has
  // left, so that the TCAM of its FAP, or of every FAP, is full.
  void requestEveryBankLeft() {
    static std::vector<DbCase> const fillers = [] {
      std::vector<DbCase> cases;
      for (DbCase const& dbCase : dbCases()) {
        if (dbCase.kind == Kind::onChip && dbCase.info.reservedBank.empty())
          cases.push_back(dbCase);
      }
      return cases;
    }();
    DbCase const& dbCase = dice_.pick(fillers);
    bringBack(dbCase.client);
    TcamReqKey const key = keyFor(dbCase);
    Ask ask;
    ask.onChip.inUse = keptBanks(dbCase.client, key, dbCase);
    BankMap const left = onChipBanksLeft(key);
    unsigned const width = dbCase.info.keySize == DbKeySize::bits320 ? 2 : 1;
    BankMap banks = ask.onChip.inUse;
    for (unsigned bank = 0; bank < firstFitBanks; bank += width) {
      if (left.contains(BankMap::run(bank, width))) banks |= BankMap::run(bank, width);
    }
    ask.onChip.count = banks.numBanks();
    requestIs(dbCase.client, key, ask);
  }

  TcamReqKey keyFor(DbCase const& dbCase) {
    static std::vector<U32> const keyFaps = {0, 1, 2, 3, allFapsNumber};
    U32 const number = dice_.pick(keyFaps);
    return {number == allFapsNumber ? allFaps : fap(number), dbCase.db()};
  }

  // Mostly a few banks; now and then more than a FAP has left, so that the banks run out.
  U32 wantedBanks(DbCase const& dbCase) {
    bool const greedy = dice_.chance(8);
    switch (dbCase.kind) {
      case Kind::kbpTcam: return greedy ? dice_.between(20, 28) : dice_.between(1, 6);
      case Kind::kbpLsn: return greedy ? 7 : dice_.between(1, 3);
      default: break;
    }
    if (dbCase.info.keySize == DbKeySize::bits320) return 2 * (greedy ? 6 : dice_.between(1, 2));
    if (!dbCase.info.reservedBank.empty()) return dice_.between(1, 2);
    return greedy ? dice_.between(8, 12) : dice_.between(0, 4);
  }

  // A 320-bit database keeps its banks in pairs.
  BankMap keptBanks(std::string const& client, TcamReqKey const& key, DbCase const& dbCase) {
    BankMap const known = knownBanks(client, key, dbCase.kind);
    if (dice_.chance(30)) return known;
    unsigned const width = dbCase.info.keySize == DbKeySize::bits320 ? 2 : 1;
    BankMap kept;
    for (unsigned const bank : known) {
      if (bank % width == 0 && dice_.chance(50)) kept |= BankMap::run(bank, width) & known;
    }
    return kept;
  }

  // A bank that the key does not hold marked in use, fewer banks than those in use, two kinds at
  // once, an odd count of 320-bit banks, or more banks of some kind than there are.
  void garble(DbCase const& dbCase, TcamReqKey const& key, Ask& ask) {
    Ask::Banks& banks = ask.of(dbCase.kind);
    switch (dice_.below(5)) {
      case 0: {
        BankMap const foreign = foreignBanks(key, dbCase.kind);
        if (foreign.empty()) return;
        std::vector<unsigned> candidates;
        for (unsigned const bank : foreign) candidates.push_back(bank);
        banks.inUse |= BankMap::of(dice_.pick(candidates));
        banks.count = std::max(banks.count, banks.inUse.numBanks());
        return;
      }
      case 1:
        if (!banks.inUse.empty()) banks.count = banks.inUse.numBanks() - 1;
        return;
      case 2: ask.of(dbCase.kind == Kind::onChip ? Kind::kbpTcam : Kind::onChip).count = 1; return;
      case 3: {
        static std::vector<Kind> const kinds = {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn};
        Kind const kind = dice_.pick(kinds);
        U32 const beyond = allBanksOf(kind).numBanks() + dice_.between(1, 4);
        ask.of(kind).count = dice_.chance(20) ? ~U32{0} : beyond;
        return;
      }
      default:
        if (dbCase.info.keySize == DbKeySize::bits320) banks.count |= 1;
        return;
    }
  }

  // The chips take up a batch, or two, such as both of a KBP grant, and the agent may restart
  // before their completions are reported. With nothing queued, a client first asks on the held
  // ring, so that there is a batch to take.
  void takeABatch() {
    if (!batchQueued()) {
      ringHold();
      withFaultDice([&] { request(false); });
    }
    ringTake();
    if (faultDice_.chance(30)) ringTake();
    if (dice_.chance(50)) restart();
  }

  // Plays an action on other dice, so that the others draw what they drew before.
  template <class Action>
  void withDice(Dice& dice, Action const& action) {
    std::swap(dice_, dice);
    action();
    std::swap(dice_, dice);
  }
  template <class Action>
  void withFaultDice(Action const& action) {
    withDice(faultDice_, action);
  }

  void withdrawOne() {
    std::vector<std::pair<std::string, TcamReqKey>> const sent = sentRequests();
    if (sent.empty()) return;
    auto const& [client, key] = dice_.pick(sent);
    withdraw(client, key);
  }

  void cardComesOrGoes() {
    CardCase const& card = dice_.pick(cardCases());
    if (present(card)) {
      cardDel(card);
    } else {
      cardIs(card);
    }
  }

  void coprocessorChanges() {
    CoprocessorCase const& coprocessor = dice_.pick(coprocessorCases());
    if (attached(coprocessor) && dice_.chance(30)) {
      coprocessorDel(coprocessor);
    } else {
      coprocessorIs(coprocessor, dice_.between(1, 3));
    }
  }

  void interruptOne() {
    static std::vector<U32> const interrupts = {10419, 10420, 10435, 10500};
    std::vector<U32> const faps = presentFaps();
    if (!faps.empty()) interrupt(dice_.pick(faps), dice_.pick(interrupts));
  }

  // A client that states another version than the platform's holds every client's requests back
  // until it agrees again.
  void clientStatesAVersion() {
    U32 const current = platform().tcamKeyVersion().value();
    U32 const version = dice_.chance(50) ? current + 1 : dice_.chance(50) ? current : 0;
    std::string const& client = dice_.pick(clientNames());
    bringBack(client);
    clientVersionIs(client, version);
    if (version != 0 && version != current) {
      holdingBack_ = client;
    } else if (holdingBack_ == client) {
      holdingBack_.clear();
    }
  }

  // The client that holds the others back goes, while they may have asked for banks since.
  void holderOfTheOthersGoes() {
    if (!away(holdingBack_) && theSwitch().requests()->entity<TcamRequestDir>(holdingBack_)) {
      clientGoes(holdingBack_);
    }
    holdingBack_.clear();
  }

  // Whatever the ring holds or has queued is lost with the agent, and the clients may change
  // their requests while none runs.
  void restart() {
    stopAgent();
    for (U32 change = dice_.below(4); change > 0; --change) {
      if (dice_.chance(70)) {
        request(dice_.chance(15));
      } else {
        withdrawOne();
      }
    }
    if (directoryDice_.chance(30)) clientDirectoryChanges();
    if (handOverDice_.chance(30)) handOverWhileStopped();
    if (faultDice_.chance(25)) detachCoprocessors();
    startAgent();
  }

  // A client lets a key go and another client asks for it while no agent runs: the start gives it
  // to the asker whichever directory it passes first.
  void handOverWhileStopped() {
    std::vector<std::pair<std::string, TcamReqKey>> const sent = sentRequests();
    if (sent.empty()) return;
    auto const [holder, key] = handOverDice_.pick(sent);
    std::string const& taker = handOverDice_.pick(clientNames());
    if (taker == holder) return;
    withdraw(holder, key);
    bringBack(taker);
    withDice(handOverDice_, [&] { requestOn(taker, key, caseOf(key.db()), false); });
  }

  // The agent starts with no coprocessor to download to: only its own replay brings the chips
  // back to what is published.
  void detachCoprocessors() {
    for (CoprocessorCase const& coprocessor : coprocessorCases()) {
      if (attached(coprocessor)) coprocessorDel(coprocessor);
    }
  }

  // The refusals and the starts without a coprocessor have dice of their own too.
  static constexpr U64 faultSalt = 0x5eed5eed5eed5eed;
  // And so do the hand-overs of a key between clients and the hold-backs that a client leaves.
  static constexpr U64 handOverSalt = 0x0ca11ed0ca11ed00;

  Dice dice_;
  Dice directoryDice_;
  Dice faultDice_;
  Dice handOverDice_;
  std::string holdingBack_;  // the client that last stated a version that holds the others back
};

std::string playSeed(U64 seed) {
  History history(seed);
  return history.play(stepsPerHistory);
}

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
    190000478, 200500336, 210000608, 190700669, 210000292};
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
