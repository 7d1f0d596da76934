#pragma once

// The clients' model: what each client of the cast sent under each key and what it knows that it
// holds, as a client knows it, from its own requests and the published grants alone. The actions
// write it as they play a request, a withdrawal or a directory that goes and comes back; the
// history's dice choose the banks that a request keeps from it, and the checks read from it which
// banks a client fills and keeps in use. The checks own it (SimulationChecks.h).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/Switch.h"
#include "support/SimulationCast.h"

namespace AgentTest {

class ClientModel {
 public:
  explicit ClientModel(Sim::Switch const& theSwitch) : switch_(theSwitch) {}

  // A request of the client under the key, which the caller writes to its directory: its
  // identifier, the next one.
  U32 requestSent(std::string const& client, TcamReqKey const& key, Ask const& ask);
  void withdrawn(std::string const& client, TcamReqKey const& key);
  // A client's directory goes; the client keeps its grants while it is away. It comes back empty,
  // as a client makes it anew: it has sent nothing, and knows no bank of its own until it asks
  // again.
  void goes(std::string const& client);
  void comesBack(std::string const& client);
  bool away(std::string const& client) const { return away_.contains(client); }
  std::set<std::string> const& away() const { return away_; }

  // The identifier of the client's latest request under the key; 0 where it sent none or has
  // withdrawn it.
  U32 latestRequestId(std::string const& client, TcamReqKey const& key) const;
  // What the request of that identifier kept in use of the on-chip banks that its client knew it
  // held; none for a request never sent.
  std::optional<BankMap> keptOnChip(U32 requestId) const;

  // What the clients know: the banks of the key's published grant that the client may keep in
  // use, none where another client owns the grant. It answers the client's latest request with
  // all of them; an older one only with those that the latest request kept.
  BankMap knownBanks(std::string const& client, TcamReqKey const& key, Kind kind) const;
  // The on-chip banks of the key's published grant that its client fills: those it knows, but of a
  // grant that answers an older request only those that the latest request kept knowingly. A bank
  // that a garbled request marked in use without knowing it held it stays empty, though the grant
  // of an older request shows it later.
  BankMap filledBanks(std::string const& client, TcamReqKey const& key) const;
  // Of the on-chip banks that a published grant shows, those that its client may still fill. A
  // failure for want of information leaves its request standing, to be decided again: the client
  // fills none of the banks that the request gave up, though a newer request marks them in use.
  BankMap stillFilled(TcamGrant const& published) const;

  // Every key that a client has a request under, and the request as the client wrote it (none
  // where it has no directory), read from the clients' directories.
  std::vector<std::pair<std::string, TcamReqKey>> sentRequests() const;
  TcamRequest clientRequest(std::string const& client, TcamReqKey const& key) const;

 private:
  Sim::Switch const& switch_;  // the fixture's, which outlives the model
  U32 nextRequestId_ = 1;
  // What each client's latest request under a key kept in use, and its identifier; 0 once
  // withdrawn.
  std::map<std::pair<std::string, TcamReqKey>, std::pair<U32, Ask>> sent_;
  // What each request ever sent kept in use of the on-chip banks that its client knew it held, by
  // its identifier.
  std::map<U32, BankMap> keptOnChip_;
  // The clients whose directory has gone.
  std::set<std::string> away_;
};

}  // namespace AgentTest
