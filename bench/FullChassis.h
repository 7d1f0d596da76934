#pragma once

// A full chassis for measuring the agent: 96 FAPs of chip type 5 on 24 cards of four, the on-chip
// databases they search, and a started agent with its text traces off. A request goes the whole
// road: the client's directory, the decision, the ring, the simulated chips, the publication.

#include "hostkit/AgentFactory.h"
#include "sim/Switch.h"

namespace Bench {

using Hardware::Pelo::FapId;
using Hardware::Pelo::AradTcam::Database;

class FullChassis {
 public:
  static constexpr U32 numFaps = 96;
  static constexpr U32 fapsPerCard = 4;
  // Each fills one of the twelve first-fit banks of every FAP; the measured grant takes another.
  static constexpr U32 firstFillerDb = 5;
  static constexpr U32 numFillerDbs = 11;
  static constexpr auto measuredDb = static_cast<Database>(firstFillerDb + numFillerDbs);

  FullChassis();
  FullChassis(FullChassis const&) = delete;
  FullChassis& operator=(FullChassis const&) = delete;
  ~FullChassis();

  // `numBanks` on-chip banks of the key under a new request identifier, and the activity loop
  // until it is idle: the batch has run and its grant is published.
  void request(FapId fapId, Database database, U32 numBanks);
  void withdraw(FapId fapId, Database database);

  // The fillers go to every FAP but the last, which stays bare.
  static constexpr U32 numFilledFaps = numFaps - 1;

  // What becomes of the sim's record of cmdlets while the fillers are made. A measure of one grant
  // forgets it a grant's worth at a time, and so must the fillers beside it: the record of 1,000
  // grants freed at once leaves the allocator's free lists such that each later grant costs some
  // 2,800 instructions more in malloc, all of them in the sim's record and none in the agent.
  enum class FillerCmdlets { kept, forgottenEach };

  // One-bank grants of the filler databases, FAP after FAP, so that up to 1,045 of them leave
  // every FAP a first-fit bank for the measured grant.
  void fill(U32 count, FillerCmdlets cmdlets);
  void unfill(U32 count);

  // Whether the key's grant is published with the banks asked for.
  bool published(FapId fapId, Database database, U32 numBanks) const;
  std::size_t numPublished() const;

  // Drops the agent and starts another over the state that it left, until it has replayed the
  // published grants.
  void restart();

  // The sim keeps every cmdlet for a reader; a long measure drops them.
  void forgetCmdlets() { switch_.chassis()->takeCmdlets(); }

 private:
  void start();

  Sim::Switch switch_;
  Mox::Ptr<Hostkit::CAgent> agent_;
  U32 nextRequestId_ = 1;
};

}  // namespace Bench
