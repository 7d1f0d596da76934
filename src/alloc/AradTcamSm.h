#pragma once

#include <map>
#include <set>

#include "alloc/AradTcamPlans.h"
#include "alloc/ResourceSm.h"
#include "cmds/HitTableType.h"
#include "types/AradTcamStatus.h"
#include "types/TcamSharedDbs.h"

namespace Hardware::Pelo::AradTcam {

// The resource machine of the on-chip TCAM banks: it chooses banks per FAP, keeps each FAP's bank
// records and the groups of databases that share banks, rebuilds its records from the published
// grants when it starts, and plans the programming of grants, profile downloads and bank resets.
// There is one; the resource directory owns it.
class AradTcamSm : public ResourceSm {
 public:
  using SharedDbs = Mox::HashMap<Database, Mox::Ptr<TcamSharedDbs>>;

  // Runs the start-up replay before it returns.
  explicit AradTcamSm(ResourceInputs const& inputs);
  ~AradTcamSm() override;

  // Builds the machine from its five inputs, then switches its notifications on.
  static Mox::Ptr<AradTcamSm> AradTcamSmIs(auto const&... inputs) {
    return resourceSmFactory<AradTcamSm>(inputs...);
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<AradTcamSm>;
  using _Type = Mox::TypeOf<AradTcamSm>;

  // Banks 0 to 13: what a FAP of type 3 has.
  BankMap allFapMaxBankMap() const { return allFapMaxBankMap_; }
  void allFapMaxBankMapIs(BankMap banks) { allFapMaxBankMap_ = banks; }

  Mox::Ptr<AradTcamStatus> const& aradTcamStatus() const { return aradTcamStatus_; }
  void aradTcamStatusIs(Mox::Ptr<AradTcamStatus> const& status) { aradTcamStatus_ = status; }

  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  // One group per primary database; groups and members are only ever added.
  SharedDbs const& sharedDbs() const { return sharedDbs_; }
  Mox::Ptr<TcamSharedDbs> sharedDbs(Database primaryDb) const { return sharedDbs_.get(primaryDb); }
  Mox::Ptr<TcamSharedDbs> sharedDbsIs(Database primaryDb);
  Mox::Ptr<TcamSharedDbs> sharedDbsDel(Database primaryDb) { return sharedDbs_.remove(primaryDb); }
  void sharedDbsDelAll() { sharedDbs_.clear(); }
  // Nobody watches the groups.
  void sharedDbsNotify(Database /*primaryDb*/) const {}

  // Adds what the common and every slice's database information say about shared banks.
  void updateTcamSharedDbs();

  // The start-up replay: fresh per-FAP records, rebuilt from the published grants.
  void handleInitialized();

  // Fills in the owner fields of restored grants whose database information the replay lacked.
  void doRestoreBankOwners();

  BankMap requestInUse(TcamRequest const& r) const override { return BankMap(r.inUse()); }
  U32 requestNumBanks(TcamRequest const& r) const override { return r.numBanks(); }
  BankMap grantAllocation(TcamGrant const& g) const override { return BankMap(g.allocation()); }
  U32 grantNumBanks(TcamGrant const& g) const override { return g.allocation().numBanks(); }
  LocalTcamGrant localGrantInit(LocalTcamGrant const& dst, TcamGrant const& src) const override;

  int doTryAllocateBanks(TcamReqKey const& tcamReqKey, int banksNeeded) override;
  LocalTcamGrant publishDecision(TcamReqKey const& tcamReqKey, Decision const& decision,
                                 LocalTcamGrant const& g) override;

  // Queues the batch that programs the key's recorded grant, or the removal of its published one.
  void doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) override;
  // Adds the bank block owner registers, the profiles of every on-chip database and the clearing
  // of the unused profile entries of the FAPs of `fapmask`.
  void doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const& cmds,
                                    Cmdpipe::Fapmask const& fapmask) override;
  // Adds the reset of the banks on the FAPs of `fapmask`, all of the type of its first FAP.
  void doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const& cmds, BankMap bankMap,
                           Cmdpipe::Fapmask const& fapmask) override;

  // Adds the access and PD profile writes of the database on the FAPs of `fapmask`: one set for
  // all of them from the all-FAP grant when `allFaps`, else one set per FAP from its own grant.
  // Nothing for a null `dbInfo`.
  void doEnqueueProfileWrite(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                             Cmdpipe::Fapmask const& fapmask, bool allFaps,
                             Mox::Ptr<TcamDbInfo const> const& dbInfo);
  // Adds the clearing of the hit-indication tables of banks 14 and 15 where `bankMap` has them.
  void resetJerichoExtraBanks(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds, AradBankMap bankMap,
                              Cmdpipe::Fapmask const& fapmask);

 private:
  struct Choice;

  // The on-chip view of the resource status, bound again where reflection cleared it.
  void requireStatus();
  bool hasFapOfType(TcamReqKey const& tcamReqKey, FapType type) const;
  void addSharedDbs(TcamDbStatusDir const& dbStatus);
  int chooseBanks(TcamReqKey const& tcamReqKey, AradBankMap inUse, int banksNeeded);
  bool takeReservedBanks(Choice& choice);
  bool mayTakeFirstFit(Choice const& choice) const;
  void takeFirstFit(Choice& choice);
  void writeBankOwners(TcamReqKey const& tcamReqKey, BankMap banks, OwnerBits ownerBits,
                       bool recordsDb);

  // The plans of the programming operations.
  ProfileUpdatePlan profileUpdatePlan(TcamReqKey const& tcamReqKey) const;
  AradBankMap programmedBanks(TcamReqKey const& tcamReqKey, TcamGrant const& published) const;
  // Whether the published grant is the grant's own decision as the chips hold it.
  static bool publishedFor(LocalTcamGrant const& grant, TcamGrant const& published);
  AradBankMap banksToReset(TcamReqKey const& tcamReqKey, LocalTcamGrant const& grant,
                           TcamGrant const& published) const;
  // The banks that published grants of other keys hold on the FAP.
  AradBankMap publishedElsewhere(TcamReqKey const& tcamReqKey, FapId fapId) const;
  FapResets resetsPerFap(TcamReqKey const& tcamReqKey, LocalTcamGrant const& grant,
                         TcamGrant const& published, AradBankMap asked,
                         Cmdpipe::Fapmask const& faps) const;
  std::optional<SliceProgramming> sliceProgramming(TcamReqKey const& tcamReqKey,
                                                   ProfileUpdatePlan const& plan,
                                                   Mox::String8 const& slice,
                                                   Cmdpipe::Fapmask const& sliceFaps) const;
  std::vector<ProfileWrite> profileWrites(Cmdpipe::Fapmask const& fapmask, bool allFaps,
                                          TcamDbInfo const& dbInfo) const;
  bool staleGrant(TcamGrant const& grant, Database db) const;
  ProfileEntries profileEntries(TcamDbInfo const& dbInfo) const;
  std::optional<SliceDownload> sliceDownload(Mox::String8 const& slice,
                                             Cmdpipe::Fapmask const& share) const;
  std::vector<Mox::Ptr<TcamDbInfo const>> downloadedProfiles(TcamDbStatusDir const& sliceStatus,
                                                             Mox::String8 const& slice) const;
  UnallocatedBanksReset unallocatedBanksReset(BankMap bankMap,
                                              Cmdpipe::Fapmask const& fapmask) const;

  // The commands that carry the plans out.
  void programmedIs(TcamReqKey const& tcamReqKey, AradBankMap banks);
  void enqueueSliceProgramming(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds, Database db, bool allFaps,
                               SliceProgramming const& programming);
  void enqueueProfiles(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds, ProfileWrite const& write,
                       Mox::Ptr<TcamDbInfo const> const& dbInfo,
                       std::optional<DbProfileIndex> secondHalf) const;
  void enqueueSliceDownload(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                            SliceDownload const& download);
  void enqueueResetBlock(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds, Cmdpipe::Fapmask const& faps,
                         AradBankMap banks) const;
  void enqueueActionHits(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds, Cmdpipe::Fapmask const& faps,
                         AradBankMap banks) const;
  void enqueueActionHit(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds, Cmdpipe::Fapmask const& faps,
                        HitTableType table, U32 bank, U32 numBanks) const;

  BankMap allFapMaxBankMap_;
  Mox::Ptr<AradTcamStatus> aradTcamStatus_;
  SharedDbs sharedDbs_;
  bool initialized_ = false;
  // Restored grants whose banks have no owner fields yet, for want of database information.
  std::set<TcamReqKey> ownersPending_;
  // Per key, the banks that its latest batch programs; a key whose batches program none has no
  // entry.
  std::map<TcamReqKey, AradBankMap> programmed_;
};

// The on-chip machine, built from its five inputs and started.
inline constexpr auto& aradTcamSmFactory = resourceSmFactory<AradTcamSm>;

}  // namespace Hardware::Pelo::AradTcam
