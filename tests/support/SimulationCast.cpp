/*
 * Holds the fixed tables that the random histories draw from, with small look-ups over them. Each
 * table is a function-local static returned by const reference, so it is built on the first call
 * and shared by later callers. Other functions map a kind to its banks, or compare the card table
 * with a switch's platform to tell which FAPs are there now.
 */
#include "support/SimulationCast.h"

namespace AgentTest {

using Hardware::ChipType;

// Returns a reference into this Ask, so a caller can fill in banks through it while the object
// lives. Kind::sharesBanks has no field of its own and lands on onChip.
Ask::Banks& Ask::of(Kind kind) {
  switch (kind) {
    case Kind::kbpTcam: return kbpTcam;
    case Kind::kbpLsn: return kbpLsn;
    default: return onChip;
  }
}

// The cast. Databases 9 and 23 are system databases that share their reserved bank 12; 20 shares
// the banks of 5; 7 has 320-bit keys; 40 and 41 are KBP TCAM databases of both UDA widths, which
// program 3 searches on KPUs 0 and 1, and 42 asks for LSN banks. The slices have no information of
// their own on 11, 20 and 41.
std::vector<DbCase> const& dbCases() {
  using Hardware::Kbp::Kpu;
  static std::vector<DbCase> const cases = {
      {"acl",
       Kind::onChip,
       {.db = db(5), .profileIndex = DbProfileIndex(1), .ownerBits = OwnerBits(1), .andBits = 3}},
      {"qos",
       Kind::onChip,
       {.db = db(7),
        .keySize = DbKeySize::bits320,
        .profileIndex = DbProfileIndex(2),
        .ownerBits = OwnerBits(2)}},
      {"pbr",
       Kind::onChip,
       {.db = db(11), .profileIndex = DbProfileIndex(5), .ownerBits = OwnerBits(3), .orBits = 5},
       true},
      {"sys",
       Kind::onChip,
       {.db = Database::dbSystem,
        .profileIndex = DbProfileIndex(6),
        .ownerBits = OwnerBits(1),
        .reservedBank = AradBankMap(0x1000)}},
      {"sys",
       Kind::onChip,
       {.db = Database::dbSystem6,
        .profileIndex = DbProfileIndex(7),
        .ownerBits = OwnerBits(2),
        .reservedBank = AradBankMap(0x1000)}},
      {"acl",
       Kind::sharesBanks,
       {.db = db(20),
        .profileIndex = DbProfileIndex(8),
        .ownerBits = OwnerBits(1),
        .primaryDb = db(5)},
       true},
      {"fib",
       Kind::kbpTcam,
       {.db = db(40),
        .storage = DbStorage::kbp,
        .keySize = DbKeySize::udaPair,
        .kpu = Kpu(0),
        .programs = {3}}},
      {"fib",
       Kind::kbpTcam,
       {.db = db(41),
        .storage = DbStorage::kbp,
        .keySize = DbKeySize::bits320,
        .kpu = Kpu(1),
        .programs = {3}},
       true},
      {"lpm",
       Kind::kbpLsn,
       {.db = db(42),
        .storage = DbStorage::kbp,
        .keySize = DbKeySize::udaPair,
        .kpu = Kpu(0),
        .programs = {4}}},
  };
  return cases;
}

// No FAP is on two cards; presentFaps() joins the lists without removing duplicates and relies on
// this.
std::vector<CardCase> const& cardCases() {
  static std::vector<CardCase> const cases = {
      {"slice1", {0, 1}, FapType::banks16, ChipType::model5},
      {"slice2", {2, 3}, FapType::banks14, ChipType::model3},
  };
  return cases;
}

std::vector<CoprocessorCase> const& coprocessorCases() {
  // FAPs 2 and 3 belong to both coprocessors, 0 and 1 to cop0 alone.
  static std::vector<CoprocessorCase> const cases = {{"cop0", 1, {0, 1, 2, 3}},
                                                     {"cop1", 2, {2, 3}}};
  return cases;
}

std::vector<std::string> const& clientNames() {
  // Holds each client name of dbCases() once, though acl, sys and fib have two databases each.
  static std::vector<std::string> const names = {"acl", "qos", "pbr", "sys", "fib", "lpm"};
  return names;
}

BankMap allBanksOf(Kind kind) {
  switch (kind) {
    case Kind::kbpTcam: return allKbpTcamBanks;
    case Kind::kbpLsn: return allKbpLsnBanks;
    default: return allAradTcamBanks;
  }
}

bool present(Sim::Switch const& theSwitch, CardCase const& card) {
  // The first FAP stands for the whole card, so a card needs at least one: front() of an empty
  // vector is undefined.
  return !theSwitch.platform()->fapName(fap(card.faps.front())).empty();
}

std::vector<U32> presentFaps(Sim::Switch const& theSwitch) {
  std::vector<U32> faps;
  for (CardCase const& card : cardCases()) {
    // Keeps table order: {0, 1, 2, 3} with both cards there, {2, 3} with slice2 alone.
    if (present(theSwitch, card)) faps.insert(faps.end(), card.faps.begin(), card.faps.end());
  }
  return faps;
}

}  // namespace AgentTest
