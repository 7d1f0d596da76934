#pragma once

// The checks of the random histories: the invariants that hold after every action, whenever the
// ring has drained, as each publication is made, and once the history has settled, and the first
// of them that broke. They read the chips from the commands that the ring wrote
// (SimulationChips.cpp), what is published against the clients' requests
// (SimulationPublication.cpp), and the bank records of the running agent against its grants
// (SimulationChecks.cpp). What the chips hold they decode with addresses and fields of their own,
// never with the agent's descriptors.
//
// The checks own the clients' model, which the actions write and the checks read, and watch the
// S-channel, the ring and the publications from the fixture's start on. The actions tell them of
// what moves the chips that no watch sees: a card that comes, a coprocessor given or taken, a
// refusal to come, the agent that stops or starts.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cmds/TcamDownloadCmds.h"
#include "support/AgentFixture.h"
#include "support/SimulationCast.h"
#include "support/SimulationClients.h"

namespace AgentTest {

class ChipWatch;
class RingWatch;
class PublicationWatch;

class SimulationChecks : public AgentFixture {
 protected:
  SimulationChecks();
  ~SimulationChecks() override;

  ClientModel& clients() { return clients_; }
  ClientModel const& clients() const { return clients_; }

  // What the actions tell the checks, before and after they play it on the switch. A card's FAPs
  // come fresh: nothing is downloaded to them, nor filled or reset, until the card is there; then
  // the clients fill them again with the banks that they know they hold.
  void cardComing(CardCase const& card);
  void cardCame(CardCase const& card);
  // Nothing is published yet, which the blank chips hold.
  void nothingPublishedYet() { blank_.clear(); }
  // The record that a coprocessor is given, and one that goes; the record last given, which a
  // coprocessor keeps while it is away.
  void coprocessorGiven(std::string const& name, Cmdpipe::Coprocessor const& record);
  void coprocessorTaken(std::string const& name);
  std::optional<Cmdpipe::Coprocessor> lastGiven(std::string const& name) const;
  // The ring is to refuse the next batch that it takes; and whether it still is.
  void refusalComing() { refusalPending_ = true; }
  bool refusalPending() const { return refusalPending_; }
  void agentStopping();
  void agentStopped();
  void agentStarting();
  void agentStarted();
  // From here on, a FAP counts as downloaded only once a download reaches it again.
  void downloadsForgotten() { downloaded_.clear(); }

  bool running() const { return agent != nullptr; }
  // Whether a batch of the running agent waits for the ring.
  bool batchQueued() const;

  // After every action.
  void checkThroughout();
  // Once the history has settled, and once every client has withdrawn.
  void checkSettled();
  void checkAllFree();

  std::string const& failure() const { return failure_; }
  void fail(std::string const& what);

 private:
  friend class ChipWatch;
  friend class RingWatch;
  friend class PublicationWatch;

  // Who last held an on-chip bank under a published grant.
  struct Holder {
    TcamReqKey key;
    U32 requestId = 0;
  };

  // Runs a check and names it in the failure that it finds.
  template <class Check>
  void underCheck(char const* name, Check const& check);
  bool drained();
  void checkOneHolder();
  void checkNotCarved(FapId fapId, std::map<unsigned, TcamGrant> const& lsnHolders);
  void checkEveryRequestAnswered();
  bool taken(std::string const& client, TcamReqKey const& key, TcamRequest const& request,
             TcamGrant const& published);
  bool answerable(TcamReqKey const& key, TcamRequest const& request, TcamGrant const& published);
  bool heldByAnother(std::string const& client, TcamReqKey const& key);
  void checkChipsArePublished();
  // The block through which the ring last wrote an address of the chips.
  U32 blockOf(U32 address) const;
  bool refusesOutOfRange(std::string const& report);
  void checkBankRecords(Kind kind);
  void checkUdaBanks();
  void checkDecisions();
  void checkNoWithdrawalLost();
  void checkChips();
  void checkChip(FapId fapId, CardCase const& card);
  void checkKbp(FapId fapId);
  void checkLtr(FapId fapId, U8 program, Sim::Chip const& chip);
  void checkKbpBlocks(FapId fapId, Sim::Chip const& chip);
  TcamGrant kbpGrantInForce(FapId fapId, Database database);
  // A grant or a coprocessor has just been published.
  void grantPublished(TcamReqKey const& key);
  void coprocessorPublished(Mox::Name const& name);
  void downloadTaken(std::string const& name, Cmdpipe::Coprocessor const& record,
                     Mox::Ptr<TcamDownloadCmds> const& download);
  void resetSeen(FapId fapId, AradBankMap banks);
  // When a batch of the running agent had run, and the FAPs whose grants it programmed.
  struct BatchRun {
    U64 end = 0;
    std::set<U32> programmed;
  };
  void cmdletSeen(FapId fapId, bool writesOwners);
  BatchRun publishedBatchRun();
  void checkHeldInFull(TcamGrant const& grant);
  void checkWipedBefore(TcamGrant const& grant);
  bool mayHoldUnwiped(Holder const& holder, TcamGrant const& grant, unsigned bank) const;
  void noteHeld(FapId fapId, TcamGrant const& grant, BankMap banks, U64 run);
  bool cardThereSince(TcamReqKey const& key, U64 moment);
  bool downloadReaches(FapId fapId) const;

  std::string failure_;
  ClientModel clients_;
  std::vector<std::string> swallowed_;
  Mox::ExceptionSink formerSink_;
  Mox::Ptr<ChipWatch> watch_;
  Mox::Ptr<RingWatch> ringWatch_;
  Mox::Ptr<PublicationWatch> publicationWatch_;
  // The record that each coprocessor was last given, which it keeps while it is away; when it last
  // changed; and when the ring last took up a download for each of its identities and
  // generations. Moments count the changes and the downloads taken.
  std::map<std::string, Cmdpipe::Coprocessor> lastAttached_;
  U64 moment_ = 0;
  std::map<std::string, U64> changedAt_;
  std::map<std::tuple<std::string, U32, U64>,
           std::vector<std::pair<U64, Mox::Ptr<TcamDownloadCmds>>>>
      downloadedAt_;
  // Per FAP, the on-chip banks that a client may have filled since the chip last reset them, and
  // who did: the chips outlive the agent, and so does this.
  std::map<U32, std::map<unsigned, Holder>> unwiped_;
  // Time counts the cmdlets that reached the chips. Per FAP and bank, when the last reset came;
  // per batch of the running agent, in the order they were queued from 1, how it ran.
  U64 cmdlets_ = 0;
  std::map<U32, std::map<unsigned, U64>> lastReset_;
  std::map<U64, BatchRun> batchRuns_;
  // The local grants after the last action, or the published ones while no agent runs.
  std::map<TcamReqKey, TcamGrant> before_;
  // FAPs whose profiles were downloaded since their card arrived and the agent started.
  std::set<U32> downloaded_;
  // FAPs whose card came back, fresh, and that no download has reached since: they hold nothing
  // that is published until their coprocessor's download.
  std::set<U32> blank_;
  // When each FAP's card last came; when the agent last started; when the download that the ring
  // runs now was queued, if it runs one. A download rewrites a FAP whose card came before it was
  // queued.
  std::map<U32, U64> cardAt_;
  U64 startedAt_ = 0;
  std::optional<U64> downloadQueuedAt_;
  // The ring is to refuse the next batch that it takes.
  bool refusalPending_ = false;
};

}  // namespace AgentTest
