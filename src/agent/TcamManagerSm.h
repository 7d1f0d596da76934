#pragma once

#include <map>
#include <utility>
#include <vector>

#include "agent/HandOver.h"
#include "agent/ProgrammingInFlight.h"
#include "alloc/ResourceDir.h"
#include "cmdpipe/CmdRingConfig.h"
#include "cmdpipe/CmdRingStatus.h"
#include "cmdpipe/CoprocessorStatus.h"
#include "cmds/TcamDownloadCmds.h"
#include "mox/Clock.h"
#include "mox/StateMachine.h"
#include "pelo/AgentInterruptData.h"
#include "pelo/GrantStatus.h"
#include "pelo/PeloInterruptStatus.h"
#include "pelo/Status.h"
#include "types/KbpStatus.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// Stands between the local grants and what the switch sees: it has the resource machines program
// each changed grant, publishes a grant once the ring has carried out its reservation batch, has
// the TCAM profiles downloaded to coprocessors that appear or restart and after FAP interrupts, and
// records the coprocessors whose download has completed. The start-up machine owns it.
//
// A grant is published once the batches that carried it have run, and only if the ring refused a
// command of none of them, since only then do the chips hold it; a grant that took banks another
// key gave up waits until the grant that gave them up is published. A refused batch of a key's
// current grant leaves the key unsettled: the banks of its published grant stay its own in the
// resource machines until a batch of the key runs without refusal (docs/architecture.md has the
// whole rule). To know what is in flight, it watches the ring configuration as well as its five
// inputs, and the platform status for the cards that arrive.
class TcamManagerSm : public Mox::StateMachine {
 public:
  // What the manager works on, in the order of its registered constructor parameters.
  struct Inputs {
    Mox::Ptr<LocalStatus const> localStatus;
    Mox::Ptr<GrantStatus> grantStatus;
    Mox::Ptr<ResourceDir> resourceDir;
    // Where the coprocessors whose download has completed are recorded.
    Mox::Ptr<Cmdpipe::CoprocessorStatus> tcamCoprocessor;
    Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig;
    Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatus;
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> agentInterruptData;
    Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> fapInterruptStatus;
    // The coprocessors attached to the ring, watched for those that appear or restart.
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> attachedCoprocessor;
    Mox::Ptr<Status const> hwPeloStatus;
    Mox::Ptr<Mox::Clock const> clock;
  };
  // A shorter list would leave the last inputs null without a word.
  static constexpr std::size_t inputCount = 11;

  // Builds the machine from an Inputs, or from the eleven inputs in its order, then switches its
  // notifications on.
  static Mox::Ptr<TcamManagerSm> TcamManagerSmIs(Inputs const& inputs) {
    return Mox::startedMachine<TcamManagerSm>(inputs);
  }
  static Mox::Ptr<TcamManagerSm> TcamManagerSmIs(auto const&... inputs)
    requires(sizeof...(inputs) == inputCount)
  {
    return TcamManagerSmIs(Inputs{inputs...});
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamManagerSm>;
  using _Type = Mox::TypeOf<TcamManagerSm>;

  class MoxLocalStatus;
  class MoxCmdRingStatus;
  class MoxAgentInterruptData;
  class MoxAttachedCoprocessor;
  class MoxClock;
  class MoxCmdRingConfig;
  class MoxSlots;

  // The data buffer, zero-filled: the host source of the chips' DMA table initialisation.
  static constexpr U32 dataBufSize = 0x4000;
  // The name of the entity that holds the coprocessors waiting for their download.
  static constexpr char const* pendingDownloadsName = "coprocessorsInDownload";

  // Runs handleInitialized, which throws when the data buffer cannot be had.
  explicit TcamManagerSm(Inputs const& inputs);
  ~TcamManagerSm() override;

  LocalStatus const* localStatus() const;
  void localStatusIs(Mox::Ptr<LocalStatus const> const& localStatus);
  Mox::Ptr<LocalStatus const> localStatusDel();
  Mox::Ptr<GrantStatus> const& grantStatus() const { return grantStatus_; }
  Mox::Ptr<ResourceDir> const& resourceDir() const { return resourceDir_; }
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const& tcamCoprocessor() const { return tcamCoprocessor_; }
  Cmdpipe::CmdRingConfig* cmdRingConfig() const;
  Cmdpipe::CmdRingStatus* cmdRingStatus() const;
  void cmdRingStatusIs(Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus);
  Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatusDel();
  ::Pelo::Interrupts::AgentInterruptData const* agentInterruptData() const;
  void agentInterruptDataIs(Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> const& data);
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> agentInterruptDataDel();
  Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> const& fapInterruptStatus() const {
    return fapInterruptStatus_;
  }
  Cmdpipe::CoprocessorStatus const* attachedCoprocessor() const;
  void attachedCoprocessorIs(Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status);
  Mox::Ptr<Cmdpipe::CoprocessorStatus const> attachedCoprocessorDel();
  Mox::Ptr<Status const> const& hwPeloStatus() const { return hwPeloStatus_; }
  Mox::Clock const* clock() const;
  void clockIs(Mox::Ptr<Mox::Clock const> const& clock);
  Mox::Ptr<Mox::Clock const> clockDel();
  // Each makes the first reactor on its input, which runs no handler.
  void newLocalStatus(Mox::Ptr<LocalStatus const> const& localStatus);
  void newCmdRingConfig(Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig);
  void newCmdRingStatus(Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus);
  void newAgentInterruptData(Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> const& data);
  void newAttachedCoprocessor(Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status);
  void newClock(Mox::Ptr<Mox::Clock const> const& clock);

  // Stored as given: the manager keeps using the buffer that it mapped itself.
  U8* dataBuf() const { return dataBuf_; }
  void dataBufIs(U8* dataBuf) { dataBuf_ = dataBuf; }
  U32 dataDmaAddr() const { return dataDmaAddr_; }
  void dataDmaAddrIs(U32 dataDmaAddr) { dataDmaAddr_ = dataDmaAddr; }
  // The coprocessors whose download waits for the download timer, each as it was scheduled. The
  // setter keeps the entity it holds while that has the name; once removed, the next coprocessor
  // to download makes a new one.
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const& coprocessorsInDownload() const {
    return coprocessorsInDownload_;
  }
  Mox::Ptr<Cmdpipe::CoprocessorStatus> coprocessorsInDownloadIs(Mox::Name const& name);
  // A new entity of that name, which the setter stores.
  static Mox::Ptr<Cmdpipe::CoprocessorStatus> newCoprocessorsInDownload(Mox::Name const& name);
  Mox::Ptr<Cmdpipe::CoprocessorStatus> coprocessorsInDownloadDel();
  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  // The download timer's wake-up time; never while it is disarmed or there is no clock.
  Mox::Seconds downloadTime() const;

  void handleInitialized();

  // One changed local grant: published at once when it failed, left alone when the published one
  // stands for it, and otherwise programmed. While the key has programming in flight or a grant
  // that waits for given-up banks, a change is never taken for a repeat, and a failure waits for
  // them; a failure that gives published banks up first queues the batch that resets them.
  void handleTcamGrant(TcamReqKey const& tcamReqKey);
  // The un-keyed form is the replay of all the local grants, at the start, when a local status is
  // attached and when the local status reports its whole collection: each local grant is handled
  // again as if it had changed, and each published grant that a start restores (`restorationOf`)
  // and that no local grant stands for is withdrawn. The keys go in `replayOrder`, and the resource
  // machines see the banks of the whole replay while it runs. Neither form does anything without a
  // local status: a removed status is not an empty one, whose replay would withdraw every published
  // grant.
  void handleTcamGrant();

  // Publishes one grant and the UDA information of its KBP TCAM banks; request 0 withdraws it.
  void doUpdateGrant(TcamReqKey const& tcamReqKey, TcamGrant const& grant);

  // Takes every completion that the ring has reported.
  void handleCmdRingStatus();
  // Counts the reservation batches in flight, whichever machine queued them.
  void handleCmdBatchEnq(Mox::Ptr<Cmdpipe::SchanCmds> const& batch);

  // A reservation batch of a key has completed, carrying `grant`; the ring refused `refusals`
  // of its cmdlets. Once every batch that carried a grant of the key has run, that grant, overtaken
  // or not, is published, or waits for banks that another key gave up, or is dropped where the ring
  // refused a command of one of them (`settlePublication`). After the key's last batch in flight a
  // failure that waited is published. Last, the grants that waited for such banks are published,
  // where those banks are published for that key no more.
  void handleReservationCompleted(TcamReqKey const& tcamReqKey, TcamGrant const& grant,
                                  U32 refusals, Cmdpipe::Fapmask const& fapmask);
  // A download batch has completed: each named coprocessor whose attached record is still the one
  // that the batch was made for, its FAPs included, is recorded with that record. One whose record
  // changed since waits for the batch made for its new record. A download that the ring refused a
  // command of, its KBP part included, serves none: the coprocessors of its generations are
  // published no more, and it is queued again once for each record, the start's once. An
  // interrupt's download is not queued again.
  void handleDownloadCompleted(TcamDownloadCmds const& batch, Cmdpipe::Fapmask const& fapmask);

  void handleCoprocessor(Mox::Name const& cop);
  void handleCoprocessor();
  void handleClock();
  void handleInterrupt(::Pelo::Interrupts::PeloInterruptData const& fapInterruptData);
  void doVerify();

  ProgrammingInFlight const& programmingInFlight() const { return inFlight_; }

 private:
  ResourceDir::Walk machines() const;
  // The key's local grant and the local status of a kind of bank; a removed local status holds
  // neither.
  LocalTcamGrant localGrant(TcamReqKey const& tcamReqKey) const;
  Mox::Ptr<ResourceStatus const> localResource(ResourceType type) const;
  // The KBP TCAM machine's status, where the agent has one.
  Mox::Ptr<Kbp::TcamStatus const> localKbpStatus() const;
  // The on-chip reserved bank that the databases of both keys share, as hand-over bits.
  Holding sharedReservedBank(TcamReqKey const& one, TcamReqKey const& other) const;
  // The UDA records of the agent's own KBP banks; none without a KBP machine.
  Kbp::UdaInfos const& localUdaRecords() const;
  void program(TcamReqKey const& tcamReqKey);
  // The ring refused a command of the batches that carried a grant or withdrawal of the key, its
  // current one or one that a batch in flight overtakes.
  void refusedCurrent(TcamReqKey const& key, TcamGrant const& grant);
  // Answers the key's request with a failure that shows its published banks.
  void answer(TcamReqKey const& key, TcamGrant const& grant);
  // The key's chips hold neither its published grant nor its current one: the banks of the
  // published one are pinned. Whether the programming of `grant` is to be queued again: once.
  bool unsettle(TcamReqKey const& key, GrantIdentity const& grant);
  // A batch that carried the key's current grant has run without refusal: what the refusals
  // pinned is free again.
  void settle(TcamReqKey const& key);
  // Queues again the programming of each key whose chips hold neither grant, with no batch of it
  // in flight: at each download, and when a card arrives.
  void programUnsettled();
  // Queues again the programming of the unsettled keys of single FAPs whose profiles a batch of
  // the all-FAP key of their database wrote.
  void programUnsettledBeneath(TcamReqKey const& allFapKey);
  void programUnsettledAbove(TcamReqKey const& fapKey);
  void programUnsettledSharingTables(TcamReqKey const& key);
  // The failure as the chips show it: with the banks of the published grant, while a refusal left
  // the key unsettled.
  TcamGrant shownFailure(TcamReqKey const& key, LocalTcamGrant const& failure) const;
  // What brings a grant, a failure or a withdrawal to publication: a decision (a failure), the
  // answer to a request refused twice, the batches that carried it (run, or one of them refused),
  // the end of another key's claim on its banks, or keys that wait for each other.
  enum class Source { decided, answer, ran, refused, released, mutual };
  enum class Verdict { publish, waitForBatches, waitForRelease, drop };
  Verdict verdictOf(TcamReqKey const& key, TcamGrant const& grant, Source source) const;
  Verdict settlePublication(TcamReqKey const& key, TcamGrant const& grant, Source source);
  void publishWaitingFailure(TcamReqKey const& key);
  // What the chips may still hold of `other`: its published grant, and what its refusals pinned.
  TcamGrant claimOf(TcamReqKey const& other) const;
  // `grant` with the banks of every kind of `holder` in place of its own, or beside them.
  static TcamGrant withBanksOf(TcamGrant grant, TcamGrant const& holder);
  static TcamGrant withBanksAdded(TcamGrant grant, TcamGrant const& holder);
  // Whether the published grant of `other` holds, on a FAP of both keys, a bank of `grant` that
  // the newer grant of `other` gave up; or the pinned one, while `other` is unsettled, or that a
  // refused batch of it gave up.
  bool givesUpBanksOf(TcamReqKey const& other, TcamReqKey const& key, TcamGrant const& grant) const;
  // Whether that holds of another key whose newer grant is in flight or waits.
  bool takesPublishedBanks(TcamReqKey const& key, TcamGrant const& grant) const;
  static bool shareAFap(TcamReqKey const& one, TcamReqKey const& other);
  // Publishes the grants that waited for banks which are no longer published elsewhere.
  void publishReleased();
  static bool carriesOwnGrant(TcamReqKey const& key, TcamGrant const& grant);
  static bool releasesPublishedBanks(LocalTcamGrant const& local, TcamGrant const& published);
  bool repeatsPublished(LocalTcamGrant const& local, TcamGrant const& published) const;
  bool udaInfoPublished(TcamGrant const& grant) const;
  bool udaInfoLost(TcamReqKey const& key, TcamGrant const& grant) const;
  std::vector<KbpTcamUdaInfo> localRecordsOf(TcamGrant const& grant) const;
  void publishUdaInfo(TcamReqKey const& tcamReqKey, TcamGrant const& grant);
  void withdrawStaleUdaInfo(TcamReqKey const& tcamReqKey, TcamGrant const& grant,
                            TcamGrant const& former);
  void allocateDataBuffer();
  void downloadTimeIs(Mox::Seconds time);
  void enqueue(Mox::Ptr<Cmdpipe::SchanCmds> const& batch);
  Cmdpipe::Fapmask takePendingDownloads(TcamDownloadCmds& batch);
  void downloadAtStart();
  void download(Mox::Ptr<TcamDownloadCmds> const& batch, Cmdpipe::Fapmask const& faps,
                Cmdpipe::Fapmask const& resetFaps);
  void downloadProfiles(Mox::Ptr<TcamDownloadCmds> const& batch, Cmdpipe::Fapmask const& faps);
  static bool sameGeneration(Cmdpipe::Coprocessor const& one, Cmdpipe::Coprocessor const& other);
  void settleCoprocessor(Mox::Name const& name, Cmdpipe::Coprocessor const& madeFor,
                         Cmdpipe::Coprocessor const& attached, bool refused);

  Mox::Watched<LocalStatus const, MoxLocalStatus> localStatus_;
  Mox::Ptr<GrantStatus> grantStatus_;
  Mox::Ptr<ResourceDir> resourceDir_;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> tcamCoprocessor_;
  Mox::Watched<Cmdpipe::CmdRingConfig, MoxCmdRingConfig> cmdRingConfig_;
  Mox::Watched<Cmdpipe::CmdRingStatus, MoxCmdRingStatus> cmdRingStatus_;
  Mox::Watched<::Pelo::Interrupts::AgentInterruptData const, MoxAgentInterruptData>
      agentInterruptData_;
  Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> fapInterruptStatus_;
  Mox::Watched<Cmdpipe::CoprocessorStatus const, MoxAttachedCoprocessor> attachedCoprocessor_;
  Mox::Ptr<Status const> hwPeloStatus_;
  Mox::Watched<Mox::Clock const, MoxClock> clock_;
  Mox::Watched<Status const, MoxSlots> slots_;  // the cards of hwPeloStatus_
  U8* dataBuf_ = nullptr;                       // the DMA library's, for the life of the process
  U32 dataDmaAddr_ = 0;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> coprocessorsInDownload_;
  bool initialized_ = false;
  ProgrammingInFlight inFlight_;
  std::optional<TcamReqKey> programming_;  // while the machines queue its batches
  // The keys whose latest grant or withdrawal the ring refused: their chips hold neither it nor the
  // published grant of that moment, whose banks stay pinned, until a batch of the current grant
  // runs without refusal. Each request is queued again once at once, and then at every download
  // and when a card arrives.
  struct Unsettled {
    TcamGrant pinned;
    GrantIdentity retried;  // the grant whose programming was queued again
    // The banks that the refused batches gave up, whose resets they carried: a grant that took one
    // before the refusal waits for the key, though a newer grant of it holds the bank again.
    Holding owed = 0;
  };
  std::map<TcamReqKey, Unsettled> unsettled_;
  // A refused download may have run in part: it is queued again once, the start's and each
  // coprocessor record's, and then waits for the next download.
  Mox::Ptr<TcamDownloadCmds> startDownload_;
  bool startRetried_ = false;
  std::map<Mox::Name, Cmdpipe::Coprocessor> downloadRetried_;  // the record last queued again
  // The UDA records of the KBP banks of each grant in flight, as they were when its first batch
  // was queued, or after a refusal when its programming was queued again: a record of the same
  // bank number that a later decision made is no record of it.
  std::map<std::pair<TcamReqKey, GrantIdentity>, std::vector<KbpTcamUdaInfo>> queuedRecords_;
};

// The eleven inputs in their registered order: reflection's construction from an argument list.
inline Mox::Ptr<TcamManagerSm> tcamManagerSmFactory(
    Mox::Ptr<LocalStatus const> const& localStatus, Mox::Ptr<GrantStatus> const& grantStatus,
    Mox::Ptr<ResourceDir> const& resourceDir,
    Mox::Ptr<Cmdpipe::CoprocessorStatus> const& tcamCoprocessor,
    Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig,
    Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus,
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> const& agentInterruptData,
    Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> const& fapInterruptStatus,
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& attachedCoprocessor,
    Mox::Ptr<Status const> const& hwPeloStatus, Mox::Ptr<Mox::Clock const> const& clock) {
  return TcamManagerSm::TcamManagerSmIs(TcamManagerSm::Inputs{
      .localStatus = localStatus,
      .grantStatus = grantStatus,
      .resourceDir = resourceDir,
      .tcamCoprocessor = tcamCoprocessor,
      .cmdRingConfig = cmdRingConfig,
      .cmdRingStatus = cmdRingStatus,
      .agentInterruptData = agentInterruptData,
      .fapInterruptStatus = fapInterruptStatus,
      .attachedCoprocessor = attachedCoprocessor,
      .hwPeloStatus = hwPeloStatus,
      .clock = clock,
  });
}

}  // namespace Hardware::Pelo::AradTcam
