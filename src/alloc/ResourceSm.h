#pragma once

#include <array>
#include <map>
#include <optional>

#include "alloc/ReplayBanks.h"
#include "alloc/ResourceInputs.h"
#include "alloc/ResourceSmFapData.h"
#include "alloc/StartUpOnce.h"
#include "cmdpipe/CmdRingConfig.h"
#include "cmdpipe/Fapmask.h"
#include "mox/Dir.h"
#include "mox/Reflected.h"
#include "mox/StateMachine.h"
#include "pelo/Status.h"
#include "types/LocalConfig.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// Defined with the command batches, which the programming operations fill.
class TcamDownloadCmds;

// The information on a key's database, as a decision resolved it.
struct ResolvedDbInfo {
  TcamReqKey key;
  Mox::Ptr<LocalDbInfo const> dbInfo;
};

// The banks of one kind on each FAP 0 to 95.
using FapBankMaps = std::array<BankMap, FapId::numSupported>;

// What a decision of a key came to: its result, the banks of the machine's kind that the key's
// grant holds after it, and those that it gives back. The machine's working free banks hold what it
// leaves free until it is published.
struct Decision {
  TcamAllocationResult result;
  BankMap granted;
  BankMap released;
};

// The base of the bank-allocation machines, one per kind of bank. It decides the kind-independent
// part of a request: which banks the request gives back and how many more it needs, and how a
// withdrawn grant's banks become free. The kind-dependent part lies behind the ten resource
// operations, which only the derived machines implement. The resource directory owns the machines.
//
// A decision is `decide`, whose Decision its caller hands at once to `publishDecision`; the
// working free banks hold what it leaves free in between, and the resource status in the local
// status is the lasting record of which banks are free. For generic callers, doTryRequest and
// doUpdateStatus are the same two steps, the result registers carrying the banks between them.
class ResourceSm : public Mox::StateMachine {
 public:
  // Both only hold their input: the machine acts when it is called, never on a change.
  class MoxLocalConfig;
  class MoxHwPeloStatus;

  ~ResourceSm() override;

  // A bare base machine with its notifications on, which holds no input yet. The agent builds only
  // the derived machines, through their own factories.
  static Mox::Ptr<ResourceSm> ResourceSmIs(ResourceType type);

  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<ResourceSm>;
  using _Type = Mox::TypeOf<ResourceSm>;

  ResourceType type() const { return type_; }
  BankMap maxBankMap() const { return maxBankMap_; }
  void maxBankMapIs(BankMap banks) { maxBankMap_ = banks; }

  LocalConfig const* localConfig() const { return localConfig_.get(); }
  Mox::Ptr<LocalConfig const> localConfigDel();
  void localConfigIs(Mox::Ptr<LocalConfig const> const& localConfig);
  Mox::Ptr<LocalStatus> const& localStatus() const { return localStatus_; }
  void localStatusIs(Mox::Ptr<LocalStatus> const& localStatus) { localStatus_ = localStatus; }
  Mox::Ptr<Mox::Dir const> const& pmfInfo() const { return pmfInfo_; }
  void pmfInfoIs(Mox::Ptr<Mox::Dir const> const& pmfInfo) { pmfInfo_ = pmfInfo; }
  Mox::Ptr<ResourceStatus> const& resourceStatus() const { return resourceStatus_; }
  void resourceStatusIs(Mox::Ptr<ResourceStatus> const& status) { resourceStatus_ = status; }
  Status const* hwPeloStatus() const { return hwPeloStatus_.get(); }
  Mox::Ptr<Status const> hwPeloStatusDel();
  void hwPeloStatusIs(Mox::Ptr<Status const> const& status);
  // The ring on which the machine queues its command batches.
  Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig() const { return cmdRingConfig_; }
  void cmdRingConfigIs(Mox::Ptr<Cmdpipe::CmdRingConfig> const& ring) { cmdRingConfig_ = ring; }
  // Each makes the first reactor on its input, which runs no handler.
  void newLocalConfig(Mox::Ptr<LocalConfig const> const& localConfig);
  void newHwPeloStatus(Mox::Ptr<Status const> const& status);

  // The bus address of the TCAM manager's zero-filled data buffer.
  U32 dataDmaAddr() const { return dataDmaAddr_; }
  void dataDmaAddrIs(U32 address) { dataDmaAddr_ = address; }

  // The result registers: the banks the request under decision holds, and those it gives back.
  // The decisions set them through these setters, which a derived machine may replace.
  BankMap grantedBanks() const { return grantedBanks_; }
  virtual void grantedBanksIs(BankMap v);
  BankMap releasedBanks() const { return releasedBanks_; }
  virtual void releasedBanksIs(BankMap v);

  // The working free banks. For the all-FAP identifier, the banks free on every FAP at once; a FAP
  // without a record has none.
  BankMap freeBanks(FapId fapId) const;
  void freeBanksIs(FapId fapId, BankMap bankMap);

  // The working records of FAPs 0 to 95, which doBaseInit makes.
  using FapData = Mox::HashMap<FapId, Mox::Ptr<ResourceSmFapData>>;
  FapData const& resourceSmFapData() const { return resourceSmFapData_; }
  Mox::Ptr<ResourceSmFapData> resourceSmFapData(FapId fapId) const {
    return resourceSmFapData_.get(fapId);
  }
  // The FAP's record, made with no free banks where there is none.
  Mox::Ptr<ResourceSmFapData> resourceSmFapDataIs(FapId fapId);
  Mox::Ptr<ResourceSmFapData> resourceSmFapDataDel(FapId fapId) {
    return resourceSmFapData_.remove(fapId);
  }
  Mox::Ptr<ResourceSmFapData> resourceSmFapDataDel(FapData::IteratorConst const& at) {
    return resourceSmFapData_.remove(at);
  }
  void resourceSmFapDataDelAll() { resourceSmFapData_.clear(); }
  // Nobody watches the records.
  void resourceSmFapDataNotify(FapId /*fapId*/) const {}

  // Binds the machine to its kind's resource status in the local status.
  void doBaseInit();

  // Decides the request under the key, and sets the result registers to the decision's banks.
  Decision decide(TcamReqKey const& tcamReqKey);
  // Publishes the working free banks and returns `g` with this kind's allocation of `decision`.
  virtual LocalTcamGrant publishDecision(TcamReqKey const& tcamReqKey, Decision const& decision,
                                         LocalTcamGrant const& g);
  // `decide`, and its result.
  TcamAllocationResult doTryRequest(TcamReqKey const& tcamReqKey);
  // `publishDecision` of `errorCode` and the banks of the result registers.
  LocalTcamGrant doUpdateStatus(TcamReqKey const& tcamReqKey, TcamAllocationResult errorCode,
                                LocalTcamGrant const& g);

  // While it lives, the steps of the machine's decision of `tcamReqKey` read `dbInfo` as the
  // information on the key's database: the allocation machine resolves it once per decision, and
  // it cannot change while the decision runs. Scopes nest.
  class DecisionScope {
   public:
    DecisionScope(ResourceSm& machine, TcamReqKey const& tcamReqKey,
                  Mox::Ptr<LocalDbInfo const> const& dbInfo);
    DecisionScope(DecisionScope const&) = delete;
    DecisionScope& operator=(DecisionScope const&) = delete;
    ~DecisionScope();

   private:
    ResourceSm& machine_;
    std::optional<ResolvedDbInfo> outer_;
  };
  // The information on the key's database: that of the decision under way, else resolved afresh.
  Mox::Ptr<LocalDbInfo const> dbInfoOf(TcamReqKey const& tcamReqKey) const;
  // Frees the grant's banks, then lets the derived machine free what it keeps beside them.
  void doDeleteRequest(TcamReqKey const& tcamReqKey);

  // The resource operations.
  virtual BankMap requestInUse(TcamRequest const& r) const;
  virtual U32 requestNumBanks(TcamRequest const& r) const;
  virtual BankMap grantAllocation(TcamGrant const& g) const;
  virtual U32 grantNumBanks(TcamGrant const& g) const;
  // `dst` with this kind's allocation taken from `src`.
  virtual LocalTcamGrant localGrantInit(LocalTcamGrant const& dst, TcamGrant const& src) const;
  // Takes `banksNeeded` free banks on every FAP of the key into grantedBanks, after the request's
  // in-use banks. Returns the number still missing: 0 on success.
  virtual int doTryAllocateBanks(TcamReqKey const& tcamReqKey, int banksNeeded);
  virtual void doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey);
  virtual void doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const& cmds,
                                            Cmdpipe::Fapmask const& fapmask);
  virtual void doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const& cmds, BankMap bankMap,
                                   Cmdpipe::Fapmask const& fapmask);

  // Where the ring refused the batch that was to bring a key's published grant to its local one,
  // the chips hold neither, and the published grant's banks of this kind stay the key's on its
  // FAPs, beside its local grant's: no decision frees them or gives them to another key. Released
  // again once a batch of the key's current grant has run without refusal; what no grant holds
  // then is free. A stop forgets the pins: the start resets every bank that no grant holds.
  virtual void doPinBanks(TcamReqKey const& tcamReqKey, TcamGrant const& published);
  virtual void doUnpinBanks(TcamReqKey const& tcamReqKey);
  // The banks of this kind pinned on the FAP, for any key; those pinned for the key; and every
  // key's, where a key that a refusal left unsettled has an entry, empty where it had no banks
  // published.
  BankMap pinnedBanks(FapId fapId) const;
  BankMap pinnedBanksOf(TcamReqKey const& tcamReqKey) const;
  std::map<TcamReqKey, BankMap> const& pinned() const { return pinned_; }

  // The start-up replay of every grant, while the TCAM manager runs it; none at other times.
  std::optional<ReplayBanks> const& replay() const { return replay_; }
  void replayIs(std::optional<ReplayBanks> const& replay) { replay_ = replay; }

  // On each FAP of `tcamReqKey`, this kind's banks that recorded grants of other keys hold; none on
  // the other FAPs. A bank can have more than one holder, and stays in use until the last one lets
  // it go.
  FapBankMaps heldByOtherGrants(TcamReqKey const& tcamReqKey) const;

 protected:
  explicit ResourceSm(ResourceType type);
  // A derived machine of `type`, whose banks are those of `maxBankMap`, holding its inputs.
  ResourceSm(ResourceType type, BankMap maxBankMap, ResourceInputs const& inputs);

  // Called by doDeleteRequest once the resource status shows the deleted grant's `banks` free
  // again. Nothing by default.
  virtual void doFreeDeletedBanks(TcamReqKey const& tcamReqKey, BankMap banks);
  // This kind's banks that the FAP holds otherwise than by a grant or a pin of this machine, which
  // letting a pin go leaves out of the free banks. None by default.
  virtual BankMap heldOtherwise(FapId fapId) const;
  // Whether the chips can take this kind's programming from the key's database information, as
  // far as the checks common to every kind leave to it. Yes by default.
  virtual bool informationFits(TcamReqKey const& tcamReqKey) const;

  // The derived machine's handleInitialized begins with this: it refuses every start-up but the
  // constructor's.
  void beginStartUp();
  // Reflection can clear the inputs. A missing resource status is bound again from the local
  // status; any other missing input refuses the operation, before it changes anything.
  void requireInputs();
  // Refuses a key of a FAP that has no record in the resource status, before anything changes.
  void requireFapRecords(TcamReqKey const& tcamReqKey) const;
  // Refuses an operation on a FAP outside 0 to 95.
  static void requireSupported(FapId fapId);
  [[noreturn]] void missingInput(char const* input) const;
  // The request under the key; a cleared configuration holds none.
  LocalTcamRequest requestOf(TcamReqKey const& tcamReqKey) const;

  // Takes `banks` on every FAP of the key at once: out of the working free banks, into the granted
  // ones.
  void take(TcamReqKey const& tcamReqKey, BankMap banks);
  // Publishes the working free banks of the key's FAPs in `status`, the machine's view of its
  // resource status.
  void publishFreeBanks(TcamReqKey const& tcamReqKey, ResourceStatus& status) const;

  // Queues a batch on the ring, and raises the ring configuration's version by one, as every
  // queued batch does.
  void enqueueCmdBatch(Mox::Ptr<Cmdpipe::SchanCmds> const& batch);

 private:
  void requireWithinBound(BankMap v, char const* setter) const;
  TcamAllocationResult tryRequest(TcamReqKey const& tcamReqKey);
  void loadFreeBanks(TcamReqKey const& tcamReqKey, LocalTcamGrant const& prevGrant);
  bool hasDbInfo(TcamReqKey const& tcamReqKey) const;
  void emptyFreeBanks(TcamReqKey const& tcamReqKey);
  bool keepsOnlyGrantedBanks(LocalTcamRequest const& request,
                             LocalTcamGrant const& prevGrant) const;
  FapBankMaps releaseBanksNoLongerInUse(TcamReqKey const& tcamReqKey,
                                        LocalTcamRequest const& request,
                                        LocalTcamGrant const& prevGrant);
  void keepTaken(TcamReqKey const& tcamReqKey, FapBankMaps const& stillHeld);
  int banksNeededBy(LocalTcamRequest const& request) const;
  TcamAllocationResult allocate(TcamReqKey const& tcamReqKey, int banksNeeded,
                                LocalTcamGrant const& prevGrant);

  ResourceType type_;
  BankMap maxBankMap_;
  Mox::Watched<LocalConfig const, MoxLocalConfig> localConfig_;
  Mox::Ptr<LocalStatus> localStatus_;
  Mox::Ptr<Mox::Dir const> pmfInfo_;
  Mox::Ptr<ResourceStatus> resourceStatus_;
  Mox::Watched<Status const, MoxHwPeloStatus> hwPeloStatus_;
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig_;
  U32 dataDmaAddr_ = 0;
  BankMap grantedBanks_;
  BankMap releasedBanks_;
  FapData resourceSmFapData_;
  std::optional<ResolvedDbInfo> decisionDbInfo_;
  std::map<TcamReqKey, BankMap> pinned_;
  std::optional<ReplayBanks> replay_;
  StartUpOnce startUp_;
};

// Whether the environment variable "SIMULATION_TCAM_EXHAUSTION" is set: every decision then sees
// only the banks that the request itself gives back as free.
bool simulatedExhaustion();

}  // namespace Hardware::Pelo::AradTcam
