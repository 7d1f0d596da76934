#pragma once

// The world of the random histories: a fixed cast of databases, cards, coprocessors and clients on
// the simulated switch, the actions a history is made of, each written down as a line of a script
// for pelo-tcam-host as it is played, and the invariants that are checked after every action,
// whenever the ring has drained, and once the history has settled. The dice and the choice of
// actions are the history's own. What the chips hold is read from the commands that they received
// (SimulationChips.cpp), what is published against the clients' requests in
// SimulationPublication.cpp.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cmds/TcamDownloadCmds.h"
#include "support/AgentFixture.h"

namespace AgentTest {

class ChipWatch;
class RingWatch;
class PublicationWatch;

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

class SimulationWorld : public AgentFixture {
 public:
  static std::vector<DbCase> const& dbCases();
  static std::vector<CardCase> const& cardCases();
  static std::vector<CoprocessorCase> const& coprocessorCases();
  static std::vector<std::string> const& clientNames();
  static BankMap allBanksOf(Kind kind);

 protected:
  explicit SimulationWorld(U64 seed);
  ~SimulationWorld() override;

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
  bool away(std::string const& client) const { return away_.contains(client); }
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

  // What the clients know: the banks of the key's published grant that the client may keep in
  // use, none where another client owns the grant. It answers the client's latest request with
  // all of them; an older one only with those that the latest request kept.
  BankMap knownBanks(std::string const& client, TcamReqKey const& key, Kind kind);
  // The on-chip banks of the key's published grant that its client fills: those it knows, but of a
  // grant that answers an older request only those that the latest request kept knowingly. A bank
  // that a garbled request marked in use without knowing it held it stays empty, though the grant
  // of an older request shows it later.
  BankMap filledBanks(std::string const& client, TcamReqKey const& key);
  // The banks that neither the published nor the local grant of the key holds.
  BankMap foreignBanks(TcamReqKey const& key, Kind kind);
  // What no client knows, read from the running agent: the on-chip banks that the key could have,
  // those free on every FAP that it names and those that its local grant holds.
  BankMap onChipBanksLeft(TcamReqKey const& key);
  // Every key that a client has a request under.
  std::vector<std::pair<std::string, TcamReqKey>> sentRequests();
  bool present(CardCase const& card);
  bool attached(CoprocessorCase const& coprocessor);
  std::vector<U32> presentFaps();
  bool cardThereSince(TcamReqKey const& key, U64 moment);
  bool running() const { return agent != nullptr; }
  // Whether a batch of the running agent waits for the ring.
  bool batchQueued() const;

  // The end of a history: the faults stop and the ring drains; then every client, back if it was
  // away, withdraws.
  void settle();
  void checkSettled();
  void withdrawEverything();
  void checkAllFree();

  std::string const& failure() const { return failure_; }
  // Empty without a failure; else the failure, the seed and the script.
  std::string report() const;

 private:
  friend class ChipWatch;
  friend class RingWatch;
  friend class PublicationWatch;

  // Who last held an on-chip bank under a published grant.
  struct Holder {
    TcamReqKey key;
    U32 requestId = 0;
  };

  void TestBody() override {}

  // Writes the line, plays the action and checks.
  template <class Action>
  void act(std::string const& line, Action const& action);
  void fail(std::string const& what);

  void checkThroughout();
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
  TcamRequest clientRequest(std::string const& client, TcamReqKey const& key);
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

  U64 seed_;
  std::string script_;
  std::string failure_;
  std::vector<std::string> swallowed_;
  Mox::ExceptionSink formerSink_;
  Mox::Ptr<ChipWatch> watch_;
  Mox::Ptr<RingWatch> ringWatch_;
  Mox::Ptr<PublicationWatch> publicationWatch_;
  // The record that each coprocessor was last given, which it keeps while it is away; when it last
  // changed; and when the ring last took up a download for each of its identities and
  // generations. Moments count the changes and the downloads taken.
  std::map<std::string, Cmdpipe::Coprocessor> lastAttached_;
  std::map<std::string, std::set<U64>> generations_;  // that each coprocessor has had
  U64 moment_ = 0;
  std::map<std::string, U64> changedAt_;
  std::map<std::tuple<std::string, U32, U64>,
           std::vector<std::pair<U64, Mox::Ptr<TcamDownloadCmds>>>>
      downloadedAt_;
  U32 nextRequestId_ = 1;
  // What each client's latest request under a key kept in use, and its identifier; 0 once
  // withdrawn.
  std::map<std::pair<std::string, TcamReqKey>, std::pair<U32, Ask>> sent_;
  // What each request ever sent kept in use of the on-chip banks that its client knew it held, by
  // its identifier.
  std::map<U32, BankMap> keptOnChip_;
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
  bool downloadReaches(FapId fapId) const;
  // The ring is to refuse the next batch that it takes.
  bool refusalPending_ = false;
  // The clients whose directory has gone.
  std::set<std::string> away_;
};

}  // namespace AgentTest
