#include "support/SimulationHistory.h"

#include <random>
#include <utility>
#include <vector>

#include "support/SimulationTerms.h"
#include "support/SimulationWorld.h"

namespace AgentTest {
namespace {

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
    if (clients().away(client)) {
      clientComesBack(client);
    } else if (theSwitch().requests()->entity<TcamRequestDir>(client)) {
      clientGoes(client);
    }
  }

  // A client that is away comes back before it writes anything.
  void bringBack(std::string const& client) {
    if (clients().away(client)) clientComesBack(client);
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
    BankMap const known = clients().knownBanks(client, key, dbCase.kind);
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
    std::vector<std::pair<std::string, TcamReqKey>> const sent = clients().sentRequests();
    if (sent.empty()) return;
    auto const& [client, key] = dice_.pick(sent);
    withdraw(client, key);
  }

  void cardComesOrGoes() {
    CardCase const& card = dice_.pick(cardCases());
    if (present(theSwitch(), card)) {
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
    std::vector<U32> const faps = presentFaps(theSwitch());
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
    if (!clients().away(holdingBack_) &&
        theSwitch().requests()->entity<TcamRequestDir>(holdingBack_)) {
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
    std::vector<std::pair<std::string, TcamReqKey>> const sent = clients().sentRequests();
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

  // The banks that neither the published nor the local grant of the key holds.
  BankMap foreignBanks(TcamReqKey const& key, Kind kind) {
    BankMap held = allocationOf(theSwitch().grantStatus()->grant(key), kind);
    if (running()) held |= allocationOf(localGrant(key.fapId(), key.db()), kind);
    return allBanksOf(kind).without(held);
  }

  // What no client knows, read from the running agent: the on-chip banks that the key could have,
  // those free on every FAP that it names and those that its local grant holds.
  BankMap onChipBanksLeft(TcamReqKey const& key) {
    if (!running() || !built()) return {};
    BankMap left = allAradTcamBanks;
    auto const records = agent->localStatus()->resource(ResourceType::aradTcam);
    for (auto const& [fapId, record] : records->fapResourceStatus()) {
      if (fapId.isSupported() && covers(key, fapId)) left &= record->unallocatedBanks();
    }
    return left | allocationOf(localGrant(key.fapId(), key.db()), Kind::onChip);
  }

  bool attached(CoprocessorCase const& coprocessor) {
    return theSwitch().coprocessors()->coprocessor().contains(coprocessor.name);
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

}  // namespace

std::string playHistory(U64 seed, int steps) {
  History history(seed);
  return history.play(steps);
}

}  // namespace AgentTest
