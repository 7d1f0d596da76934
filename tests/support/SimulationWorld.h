#pragma once

// The world of the random histories: the actions that a history is made of, on the cast of the
// simulated switch (SimulationCast.h), each written down as a line of a script for pelo-tcam-host
// as it is played, and followed by the checks (SimulationChecks.h). An action writes what the
// clients sent into their model, and tells the checks what it moves on the chips. Which actions a
// history plays, its dice choose (SimulationHistory.cpp).

#include <map>
#include <set>
#include <string>

#include "support/SimulationCast.h"
#include "support/SimulationChecks.h"

namespace AgentTest {

class SimulationWorld : public SimulationChecks {
 protected:
  explicit SimulationWorld(U64 seed) : seed_(seed) {}

  // The actions. Each is written to the script, played, and followed by the checks of the
  // invariants that hold throughout.
  // The cast's information and cards, then the agent's first start, with a coprocessor attached
  // before it or none.
  void setUp(bool withCoprocessor);
  void requestIs(std::string const& client, TcamReqKey const& key, Ask const& ask);
  void withdraw(std::string const& client, TcamReqKey const& key);
  void cardIs(CardCase const& card);
  void cardDel(CardCase const& card);
  // A generation other than its last one that the coprocessor had before comes as a new one: a
  // coprocessor changes generation only when it restarts, and a restart never brings back an old
  // one.
  void coprocessorIs(CoprocessorCase const& coprocessor, U64 genId);
  void coprocessorDel(CoprocessorCase const& coprocessor);
  void interrupt(U32 fapNumber, U32 interruptId);
  void clientVersionIs(std::string const& client, U32 version);
  // A client's whole directory goes; the client keeps its grants while it is away.
  void clientGoes(std::string const& client);
  // It comes back empty, as a client makes it anew: the agent withdraws what the client held, and
  // the client knows no bank of its own until it asks again.
  void clientComesBack(std::string const& client);
  void ringHold();
  void ringStep();
  void ringTake();
  void ringRun();
  // The ring refuses every command of the next batch that it takes, as a command error would: that
  // batch reaches no chip.
  void ringRefuse();
  void stopAgent();
  void startAgent();
  void waitFor(std::string const& seconds);

  // The end of a history: the faults stop and the ring drains; then every client, back if it was
  // away, withdraws.
  void settle();
  void withdrawEverything();

  // Empty without a failure; else the failure, the seed and the script.
  std::string report() const;

 private:
  void TestBody() override {}

  // Writes the line, plays the action and checks.
  template <class Action>
  void act(std::string const& line, Action const& action);

  U64 seed_;
  std::string script_;
  std::map<std::string, std::set<U64>> generations_;  // that each coprocessor has had
};

}  // namespace AgentTest
