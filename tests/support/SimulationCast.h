#pragma once

// The cast of the random histories: the databases, cards, coprocessors and clients of the
// simulated switch, and what a request asks of each kind of bank. It is fixed, and every part of
// the simulation reads it: the history's dice choose among it (SimulationHistory.cpp), the clients'
// model keeps what its clients sent (SimulationClients.h), and the checks know its databases
// (SimulationChecks.h).

#include <string>
#include <vector>

#include "sim/Switch.h"
#include "support/AgentFixture.h"

namespace AgentTest {

// The kind of bank a database is asked for; a database that shares another's banks is asked for
// none of its own, and such a request is ignored.
enum class Kind { onChip, kbpTcam, kbpLsn, sharesBanks };

struct DbCase {
  std::string client;
  Kind kind;
  TcamDbInfo::Properties info;
  bool commonOnly = false;  // no slice has information of its own on the database

  Database db() const { return info.db; }
};

struct CardCase {
  std::string slice;
  std::vector<U32> faps;
  FapType fapType;
  Hardware::ChipType chipType;
};

struct CoprocessorCase {
  std::string name;
  U32 id;
  std::vector<U32> faps;
};

// What a request asks of each kind of bank.
struct Ask {
  struct Banks {
    U32 count = 0;
    BankMap inUse;
  };
  Banks onChip;
  Banks kbpTcam;
  Banks kbpLsn;
  U32 keyVersion = 0;

  Banks& of(Kind kind);
};

inline constexpr U32 allFapsNumber = 2046;

std::vector<DbCase> const& dbCases();
std::vector<CardCase> const& cardCases();
std::vector<CoprocessorCase> const& coprocessorCases();
std::vector<std::string> const& clientNames();
BankMap allBanksOf(Kind kind);

// Where the cast stands on the switch now: whether a card is there, and the FAPs of those that are.
bool present(Sim::Switch const& theSwitch, CardCase const& card);
std::vector<U32> presentFaps(Sim::Switch const& theSwitch);

}  // namespace AgentTest
