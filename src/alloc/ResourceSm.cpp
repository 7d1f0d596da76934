/*
 * Decides requests for one kind of TCAM bank and keeps the record of which banks are free on each
 * FAP. A decision copies the published free banks into working records, adds the banks the request
 * gives back, has the derived machine's doTryAllocateBanks pick the rest, and leaves the outcome
 * in the working records and two result registers. Nothing is free or taken for later decisions
 * until publishDecision writes the working records out, so it must follow before the same machine
 * decides again. Deletion, pinning and unpinning skip the working records and write to the
 * resource status directly.
 */
#include "alloc/ResourceSm.h"

#include <cstdlib>
#include <utility>

#include "alloc/RegisterFit.h"
#include "mox/MoxType.h"
#include "mox/Trace.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "ResourceSm">;

// The resource operations throw instead of being pure virtual because ResourceSmIs constructs a
// bare ResourceSm, which an abstract class would not allow.
[[noreturn]] void notImplemented(char const* operation) {
  throw Mox::NoImplementationException(
      Mox::concat(operation, " must be implemented in the derived class"));
}

}  // namespace

class ResourceSm::MoxLocalConfig : public Mox::Reactor<ResourceSm, LocalConfig::NotifieeConst> {};
class ResourceSm::MoxHwPeloStatus : public Mox::Reactor<ResourceSm, Status::NotifieeConst> {};

// Only the presence of the variable counts, so setting it to 0 also turns the simulation on. It is
// read afresh on each call.
bool simulatedExhaustion() { return std::getenv("SIMULATION_TCAM_EXHAUSTION") != nullptr; }

ResourceSm::ResourceSm(ResourceType type)
    : type_(type), localConfig_(*this), hwPeloStatus_(*this) {}

// The resource status is not bound here. doBaseInit binds it, or requireInputs does so at the
// first operation that finds it missing.
ResourceSm::ResourceSm(ResourceType type, BankMap maxBankMap, ResourceInputs const& inputs)
    : ResourceSm(type) {
  maxBankMapIs(maxBankMap);
  localConfigIs(inputs.localConfig);
  localStatusIs(inputs.localStatus);
  pmfInfoIs(inputs.pmfInfo);
  hwPeloStatusIs(inputs.hwPeloStatus);
  cmdRingConfigIs(inputs.cmdRingConfig);
}

ResourceSm::~ResourceSm() = default;

Mox::Ptr<ResourceSm> ResourceSm::ResourceSmIs(ResourceType type) {
  Mox::Ptr<ResourceSm> const machine = Mox::Ptr<ResourceSm>::adopt(new ResourceSm(type));
  machine->hasNotificationActiveIs(true);
  return machine;
}

Mox::Ptr<LocalConfig const> ResourceSm::localConfigDel() { return localConfig_.remove(); }

void ResourceSm::localConfigIs(Mox::Ptr<LocalConfig const> const& localConfig) {
  localConfig_.set(localConfig);
}

Mox::Ptr<Status const> ResourceSm::hwPeloStatusDel() { return hwPeloStatus_.remove(); }

void ResourceSm::newLocalConfig(Mox::Ptr<LocalConfig const> const& localConfig) {
  localConfig_.create(localConfig);
}

void ResourceSm::newHwPeloStatus(Mox::Ptr<Status const> const& status) {
  hwPeloStatus_.create(status);
}

void ResourceSm::hwPeloStatusIs(Mox::Ptr<Status const> const& status) { hwPeloStatus_.set(status); }

// A result register never holds a bank beyond the machine's bound. A breach is our own fault, and
// its report names the setter by its full signature.
void ResourceSm::requireWithinBound(BankMap v, char const* setter) const {
  if (!(v <= maxBankMap())) Mox::assertionFailed("v <= maxBankMap()", __FILE__, setter);
}

void ResourceSm::grantedBanksIs(BankMap v) {
  requireWithinBound(v,
                     "virtual void Hardware::Pelo::AradTcam::ResourceSm::grantedBanksIs("
                     "Hardware::Pelo::AradTcam::BankMap)");
  grantedBanks_ = v;
}

void ResourceSm::releasedBanksIs(BankMap v) {
  requireWithinBound(v,
                     "virtual void Hardware::Pelo::AradTcam::ResourceSm::releasedBanksIs("
                     "Hardware::Pelo::AradTcam::BankMap)");
  releasedBanks_ = v;
}

// Intersects the FAPs' working sets, starting from the machine's bound. With a bound of 0xF, 0x6
// free on one FAP and 0x3 on another, a key covering both sees 0x2. One FAP without a record
// empties the whole result.
BankMap ResourceSm::freeBanks(FapId fapId) const {
  BankMap free = maxBankMap_;
  for (FapId const fap : AllFapIdIter(fapId)) {
    Mox::Ptr<ResourceSmFapData> const record = resourceSmFapData(fap);
    free &= record ? record->freeBanks() : BankMap();
  }
  return free;
}

void ResourceSm::freeBanksIs(FapId fapId, BankMap bankMap) {
  BankMap const v = bankMap;
  // Both checks come before resourceSmFapDataIs, which would add a record for whatever FAP it is
  // given.
  MOX_ASSERT(v <= maxBankMap());
  MOX_ASSERT(fapId <= FapId().maxSupported());
  resourceSmFapDataIs(fapId)->freeBanksIs(bankMap);
}

Mox::Ptr<ResourceSmFapData> ResourceSm::resourceSmFapDataIs(FapId fapId) {
  // An existing record is returned as it stands, so running doBaseInit again does not lose a FAP's
  // working free banks.
  if (Mox::Ptr<ResourceSmFapData> record = resourceSmFapData(fapId)) return record;
  auto record = Mox::make<ResourceSmFapData>(fapId);
  resourceSmFapData_.put(fapId, record);
  return record;
}

// The local configuration is not required, since requestOf reads its absence as an empty request.
// The local status is checked first because the binding in the last step dereferences it.
void ResourceSm::requireInputs() {
  if (!localStatus_) missingInput("localStatus");
  if (!pmfInfo_) missingInput("pmfInfo");
  if (!hwPeloStatus_) missingInput("hwPeloStatus");
  if (!cmdRingConfig_) missingInput("cmdRingConfig");
  // The lookup may still leave this null, which requireFapRecords refuses. That is why the callers
  // run requireInputs first and requireFapRecords straight after it.
  if (!resourceStatus_) resourceStatusIs(localStatus_->resource(type_));
}

// Later steps dereference the resource status and index FapBankMaps by FAP number without checking
// again, so they depend on this having passed.
void ResourceSm::requireFapRecords(TcamReqKey const& tcamReqKey) const {
  if (!resourceStatus_) missingInput("resourceStatus");
  FapId const fapId = tcamReqKey.fapId();
  // The all-FAP identifier is exempt from this check, because the loop below looks at the FAPs it
  // stands for. A single one without a record refuses the whole key.
  if (!fapId.isAllFap()) requireSupported(fapId);
  for (FapId const fap : AllFapIdIter(fapId)) {
    if (!resourceStatus_->fapResourceStatus(fap)) {
      Mox::throwRangeException(Mox::concat(fwkType()->name(), ": no record of FAP ", fap));
    }
  }
}

void ResourceSm::requireSupported(FapId fapId) {
  if (!fapId.isSupported()) Mox::throwRangeException(Mox::concat("FAP ", fapId, " has no record"));
}

void ResourceSm::missingInput(char const* input) const {
  Mox::throwRangeException(Mox::concat(fwkType()->name(), ": no ", input));
}

void ResourceSm::beginStartUp() { startUp_.begin(fwkType()->name()); }

void ResourceSm::doBaseInit() {
  if (!localStatus_) missingInput("localStatus");
  resourceStatusIs(localStatus_->resource(type_));
  for (FapId const fap : AllFapIdIter()) resourceSmFapDataIs(fap);
}

LocalTcamRequest ResourceSm::requestOf(TcamReqKey const& tcamReqKey) const {
  return localConfig() ? localConfig()->request(tcamReqKey) : LocalTcamRequest();
}

// Takes effect on the published free banks at once, so the next decision to load them cannot hand
// out a pinned bank. FAPs without a record are skipped here, not refused.
void ResourceSm::doPinBanks(TcamReqKey const& tcamReqKey, TcamGrant const& published) {
  if (!localStatus_) missingInput("localStatus");
  if (!resourceStatus_) resourceStatusIs(localStatus_->resource(type_));
  BankMap const banks = grantAllocation(published);
  // Pins accumulate over repeated refusals: 0x3 followed by 0x6 leaves 0x7 pinned. The entry is
  // made even when there are no banks, so this must stay ahead of the early return below, or the
  // key would not show as unsettled.
  pinned_[tcamReqKey] |= banks;
  if (banks.empty() || !resourceStatus_) return;
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    if (!fap.isSupported() || !resourceStatus_->fapResourceStatus(fap)) continue;
    resourceStatus_->unallocatedBanksOnFapIs(
        fap, resourceStatus_->unallocatedBanksOnFap(fap).without(banks));
  }
}

// A pinned bank becomes free only where nothing else claims it: not another key's grant, the key's
// own current grant, a remaining pin, or whatever the derived machine reports through
// heldOtherwise. A key without an entry changes nothing.
void ResourceSm::doUnpinBanks(TcamReqKey const& tcamReqKey) {
  auto const entry = pinned_.find(tcamReqKey);
  if (entry == pinned_.end()) return;
  BankMap const banks = entry->second;
  // The entry goes before pinnedBanks is called below, which would otherwise still count this
  // key's own pin and free nothing. The banks are copied out first because erasing invalidates the
  // iterator.
  pinned_.erase(entry);
  FapBankMaps const held = heldByOtherGrants(tcamReqKey);
  BankMap const own = grantAllocation(localStatus_->grant(tcamReqKey));
  bool const exhausted = simulatedExhaustion();
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    if (!fap.isSupported() || !resourceStatus_->fapResourceStatus(fap) || exhausted) continue;
    // With 0x7 pinned, 0x1 held by another grant and 0x2 in the key's own grant, only 0x4 is
    // freed.
    BankMap const freed =
        banks.without(held[fap.value()] | own | pinnedBanks(fap) | heldOtherwise(fap));
    resourceStatus_->unallocatedBanksOnFapIs(fap,
                                             resourceStatus_->unallocatedBanksOnFap(fap) | freed);
  }
  // The hook runs under simulated exhaustion too, and its banks leave out only the key's own
  // grant. Those that other grants or pins hold are still among them.
  doFreeDeletedBanks(tcamReqKey, banks.without(own));
}

// A pin made under an all-FAP key counts on whichever FAP is asked about, and pins of several keys
// are merged.
BankMap ResourceSm::pinnedBanks(FapId fapId) const {
  BankMap banks;
  for (auto const& [key, pinned] : pinned_) {
    if (key.fapId().isAllFap() || key.fapId() == fapId) banks |= pinned;
  }
  return banks;
}

BankMap ResourceSm::pinnedBanksOf(TcamReqKey const& tcamReqKey) const {
  auto const entry = pinned_.find(tcamReqKey);
  return entry == pinned_.end() ? BankMap() : entry->second;
}

// Only the grants that cover one of the key's FAPs are read: that FAP's own, and the all-FAP ones.
FapBankMaps ResourceSm::heldByOtherGrants(TcamReqKey const& tcamReqKey) const {
  GrantsByFap const& grantsByFap = localStatus_->grantsByFap();
  auto const heldBy = [&](std::span<TcamReqKey const> keys) {
    BankMap banks;
    for (TcamReqKey const& key : keys) {
      // An indexed key may have no grant recorded, hence the null check below. A request
      // identifier of 0 marks a grant that holds nothing yet, and is passed over.
      LocalTcamGrant const* const grant = localStatus_->grant().find(key);
      if (key != tcamReqKey && grant && grant->requestId() != 0) banks |= grantAllocation(*grant);
    }
    return banks;
  };
  // The all-FAP grants are gathered once and merged into each FAP of the key. If they hold 0x1 and
  // FAP 3's own grants hold 0x4, the entry for FAP 3 is 0x5.
  BankMap const heldOnEveryFap = heldBy(grantsByFap.allFap());
  FapBankMaps held{};
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    // The check keeps the FAP number within the array, which has entries for supported FAPs only.
    if (fap.isSupported()) held[fap.value()] = heldOnEveryFap | heldBy(grantsByFap.oneFap(fap));
  }
  return held;
}

// Swaps the new information in and keeps what it displaced, which the destructor puts back. Nested
// scopes must therefore end in reverse order, and none may outlive its machine.
ResourceSm::DecisionScope::DecisionScope(ResourceSm& machine, TcamReqKey const& tcamReqKey,
                                         Mox::Ptr<LocalDbInfo const> const& dbInfo)
    : machine_(machine), outer_(std::exchange(machine.decisionDbInfo_, {{tcamReqKey, dbInfo}})) {}

ResourceSm::DecisionScope::~DecisionScope() { machine_.decisionDbInfo_ = std::move(outer_); }

Mox::Ptr<LocalDbInfo const> ResourceSm::dbInfoOf(TcamReqKey const& tcamReqKey) const {
  // A matching key settles it even when the information is null, so a decision that resolved to
  // nothing does not look it up a second time. Another key's information is resolved afresh.
  if (decisionDbInfo_ && decisionDbInfo_->key == tcamReqKey) return decisionDbInfo_->dbInfo;
  return localStatus_->getDbInfo(tcamReqKey);
}

// The registers are read after tryRequest has returned, since that call sets them. After a refusal
// the granted banks are those of the previous grant.
Decision ResourceSm::decide(TcamReqKey const& tcamReqKey) {
  TcamAllocationResult const result = tryRequest(tcamReqKey);
  return {result, grantedBanks_, releasedBanks_};
}

TcamAllocationResult ResourceSm::doTryRequest(TcamReqKey const& tcamReqKey) {
  return decide(tcamReqKey).result;
}

// The banks come from the registers, so this must follow doTryRequest for the same key with no
// other decision or deletion on this machine in between.
LocalTcamGrant ResourceSm::doUpdateStatus(TcamReqKey const& tcamReqKey,
                                          TcamAllocationResult errorCode, LocalTcamGrant const& g) {
  return publishDecision(tcamReqKey, {errorCode, grantedBanks_, releasedBanks_}, g);
}

// The request under the key and the grant recorded under it decide together. A refusal on the way
// leaves the previous grant's banks held and nothing published changed.
TcamAllocationResult ResourceSm::tryRequest(TcamReqKey const& tcamReqKey) {
  MOX_TRACE(8, "ResourceSm::", "doTryRequest", " type=", type_, " db=", tcamReqKey.db(),
            " fapId=", tcamReqKey.fapId());
  requireInputs();
  requireFapRecords(tcamReqKey);
  LocalTcamGrant const prevGrant = localStatus_->grant(tcamReqKey);
  // Loading comes before the checks that can refuse, so that a refusal leaves the registers and
  // working records showing the previous grant and the published free banks. Clearing the released
  // banks next drops what an earlier operation left there.
  loadFreeBanks(tcamReqKey, prevGrant);
  releasedBanksIs(BankMap());
  if (!hasDbInfo(tcamReqKey)) return TcamAllocationResult::noDbInfo;
  // A refused in-use map leaves the published free banks as they were, exhaustion or not.
  LocalTcamRequest const request = requestOf(tcamReqKey);
  if (!keepsOnlyGrantedBanks(request, prevGrant)) return TcamAllocationResult::notEnoughBanks;
  if (simulatedExhaustion()) emptyFreeBanks(tcamReqKey);
  // This must follow the emptying above, which would otherwise wipe out the banks that the request
  // gives back.
  FapBankMaps const stillHeld = releaseBanksNoLongerInUse(tcamReqKey, request, prevGrant);
  TcamAllocationResult const result = allocate(tcamReqKey, banksNeededBy(request), prevGrant);
  // Needed only after a grant, because a failed allocation has already reloaded the working
  // records from the resource status.
  if (result == TcamAllocationResult::granted) keepTaken(tcamReqKey, stillHeld);
  return result;
}

void ResourceSm::emptyFreeBanks(TcamReqKey const& tcamReqKey) {
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) freeBanksIs(fap, BankMap());
}

// The banks wanted beyond those kept in use.
int ResourceSm::banksNeededBy(LocalTcamRequest const& request) const {
  // A request for 4 banks with 0x3 in use needs 4 - 2 = 2 more. The casts make the subtraction
  // signed, and keepsOnlyGrantedBanks has already refused requests that would make it negative.
  int const banksNeeded = static_cast<int>(requestNumBanks(request)) -
                          static_cast<int>(countBanks(requestInUse(request)));
  MOX_ASSERT(banksNeeded >= 0);
  return banksNeeded;
}

// Serves both to start a decision and, from allocate, to undo one. The granted register begins as
// the whole previous grant, not just the banks still in use.
void ResourceSm::loadFreeBanks(TcamReqKey const& tcamReqKey, LocalTcamGrant const& prevGrant) {
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    freeBanksIs(fap, resourceStatus_->unallocatedBanksOnFap(fap));
  }
  grantedBanksIs(grantAllocation(prevGrant));
}

// Database 61 is the PDP database, which only the platform's PDP mode serves. Information that the
// chips could not take fails as missing information does, before any command is made from it.
bool ResourceSm::hasDbInfo(TcamReqKey const& tcamReqKey) const {
  Mox::Ptr<LocalDbInfo const> const dbInfo = dbInfoOf(tcamReqKey);
  if (!dbInfo) {
    MOX_TRACE(8, "Bank allocation failed for db ", tcamReqKey.db(),
              " because dbInfo does not exist");
    return false;
  }
  if (!hwPeloStatus()->pdpEnabled() && tcamReqKey.db() == Database::dbPdpIp) {
    MOX_TRACE(8, "Db ", tcamReqKey.db(), " not supported as PDP mode is not enabled");
    return false;
  }
  if (!registersHold(*localStatus_, tcamReqKey) || !informationFits(tcamReqKey)) return false;
  MOX_ASSERT_AS(dbInfo->primaryDb() == Database::dbNone,
                "dbInfo->primaryDb() == AradTcam::dbNone()");
  return true;
}

bool ResourceSm::informationFits(TcamReqKey const& /*tcamReqKey*/) const { return true; }

// A client may mark in use only banks that its grant holds, and no more than it asks for.
bool ResourceSm::keepsOnlyGrantedBanks(LocalTcamRequest const& request,
                                       LocalTcamGrant const& prevGrant) const {
  TcamReqKey const& key = request.tcamReqKey();
  BankMap const inUse = requestInUse(request);
  BankMap const previous = grantAllocation(prevGrant);
  if (prevGrant.requestId() == 0) {
    MOX_TRACE(8, "New TcamRequest: ", key.db(), ", type: ", type_,
              ", requestId: ", request.requestId(), ", requestor: ", request.requestor(),
              ", numBanks: ", requestNumBanks(request));
  } else {
    MOX_TRACE(8, "Updated TcamRequest: ", key.db(), ", type: ", type_,
              ", requestId: ", request.requestId(), ", requestor: ", request.requestor(),
              ", numBanks: ", requestNumBanks(request), ", inUse bitmap: 0x", Mox::hex(inUse),
              ", old grant bitmap: 0x", Mox::hex(previous));
  }
  // With a previous grant of 0x6, marking 0x2 in use with one bank wanted passes. Marking 0x8
  // fails as it was not granted, and marking 0x6 with one bank wanted fails as two exceed one.
  bool const kept = previous.contains(inUse) && countBanks(inUse) <= requestNumBanks(request);
  if (!kept) {
    MOX_TRACE(1, "Refusing TcamRequest for db ", key.db(), " type ", type_, ": inUse bitmap 0x",
              Mox::hex(inUse), " is not within the grant 0x", Mox::hex(previous),
              " or exceeds numBanks ", requestNumBanks(request));
  }
  return kept;
}

// The released banks are free again for this request's own new banks, a reserved bank that system
// databases share included. Returns, per FAP, the released banks that another grant still holds.
FapBankMaps ResourceSm::releaseBanksNoLongerInUse(TcamReqKey const& tcamReqKey,
                                                  LocalTcamRequest const& request,
                                                  LocalTcamGrant const& prevGrant) {
  if (prevGrant.requestId() == 0) return {};
  BankMap const previous = grantAllocation(prevGrant);
  // A previous grant of 0x7 with 0x1 still in use releases 0x6.
  releasedBanksIs(previous.without(requestInUse(request)));
  if (releasedBanks_.empty()) return {};
  // An all-FAP key may have no record under its own identifier, in which case nothing is counted.
  if (auto const record = resourceStatus_->fapResourceStatus(tcamReqKey.fapId())) {
    record->numFreeRequestsInc(1);
  }
  // The reports of these two quote the conditions in the words that operators know them by.
  MOX_ASSERT_AS((grantAllocation(prevGrant) & releasedBanks()) == releasedBanks(),
                "( grantAllocation( prevGrant ) & releasedBanks() ) == releasedBanks()");
  MOX_TRACE(8, "releasedBanks: 0x", Mox::hex(releasedBanks_));
  FapBankMaps stillHeld = heldByOtherGrants(tcamReqKey);
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    // A bank in the previous grant must not also be listed as free. The check has to precede the
    // merge below, after which the two sets always overlap.
    MOX_ASSERT_AS((freeBanks(fap) & releasedBanks()).empty(),
                  "( freeBanks( fapIter.key().value() ) & releasedBanks() ) == 0");
    freeBanksIs(fap, freeBanks(fap) | releasedBanks_);
    // If 0x6 is released and another grant holds 0x4 on this FAP, 0x4 is remembered here for
    // keepTaken.
    stillHeld[fap.value()] = (stillHeld[fap.value()] | pinnedBanks(fap)) & releasedBanks_;
  }
  return stillHeld;
}

// A released bank that another grant still holds was free for this request alone: where the
// request did not take it again, it stays out of the free banks that the decision publishes.
void ResourceSm::keepTaken(TcamReqKey const& tcamReqKey, FapBankMaps const& stillHeld) {
  // Say 0x6 was released, 0x4 is still held elsewhere and the request took 0x2 again: the leftover
  // 0x4 is removed from the working free banks. Had the request taken 0x4 itself, removing it
  // would change nothing.
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    if (!stillHeld[fap.value()].empty()) {
      freeBanksIs(fap, freeBanks(fap).without(stillHeld[fap.value()]));
    }
  }
}

TcamAllocationResult ResourceSm::allocate(TcamReqKey const& tcamReqKey, int banksNeeded,
                                          LocalTcamGrant const& prevGrant) {
  int const missing = doTryAllocateBanks(tcamReqKey, banksNeeded);
  if (missing == 0) return TcamAllocationResult::granted;
  MOX_TRACE(8, "Bank allocation failed for db:", tcamReqKey.db(), " type:", type_,
            " banksNeeded:", missing);
  // The attempt may have taken some banks before it fell short. Reloading drops those, the banks
  // given back and any simulated emptying, which works because the resource status is not written
  // until publication.
  loadFreeBanks(tcamReqKey, prevGrant);
  return TcamAllocationResult::notEnoughBanks;
}

// The grant's banks become free on every FAP of the key where no other grant holds them.
void ResourceSm::doDeleteRequest(TcamReqKey const& tcamReqKey) {
  requireInputs();
  requireFapRecords(tcamReqKey);
  LocalTcamGrant const grant = localStatus_->grant(tcamReqKey);
  BankMap const banks = grantAllocation(grant);
  FapBankMaps const held = heldByOtherGrants(tcamReqKey);
  bool const exhausted = simulatedExhaustion();
  releasedBanksIs(banks);
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    // With 0x8 already free, 0x6 in the grant and 0x2 held by another, the result is 0xC.
    // pinnedBanks includes the key's own pin, so a bank pinned for it stays unavailable until
    // doUnpinBanks. Under simulated exhaustion the published free banks are replaced by those
    // given back instead of being added to.
    BankMap const free = (exhausted ? BankMap() : resourceStatus_->unallocatedBanksOnFap(fap)) |
                         banks.without(held[fap.value()] | pinnedBanks(fap));
    MOX_TRACE(8, type_, " unallocatedBanks:0x", Mox::hex(free), " fapId:", fap);
    resourceStatus_->unallocatedBanksOnFapIs(fap, free);
  }
  doFreeDeletedBanks(tcamReqKey, banks);
}

void ResourceSm::doFreeDeletedBanks(TcamReqKey const&, BankMap) {}

BankMap ResourceSm::heldOtherwise(FapId) const { return {}; }

// Does not check that the banks are free. Callers should choose them from freeBanks of the key's
// FAP identifier, which lists only banks free on each FAP the key covers.
void ResourceSm::take(TcamReqKey const& tcamReqKey, BankMap banks) {
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    freeBanksIs(fap, freeBanks(fap).without(banks));
  }
  grantedBanksIs(grantedBanks() | banks);
}

// The working records hold the latest decision's view, so this is meaningful only for the key just
// decided. FAPs outside the key are left alone.
void ResourceSm::publishFreeBanks(TcamReqKey const& tcamReqKey, ResourceStatus& status) const {
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    status.unallocatedBanksOnFapIs(fap, freeBanks(fap));
  }
}

void ResourceSm::enqueueCmdBatch(Mox::Ptr<Cmdpipe::SchanCmds> const& batch) {
  // Needs the ring to be set, which requireInputs checks. The version rises only after the batch
  // is queued, so an exception from queuing leaves it unchanged.
  cmdRingConfig_->doCmdBatchEnq(batch);
  cmdRingConfig_->enqVersionInc(1);
}

// This and the stubs below need no return value, because notImplemented never returns.
BankMap ResourceSm::requestInUse(TcamRequest const&) const { notImplemented("requestInUse"); }

U32 ResourceSm::requestNumBanks(TcamRequest const&) const { notImplemented("requestNumBanks"); }

BankMap ResourceSm::grantAllocation(TcamGrant const&) const { notImplemented("grantAllocation"); }

U32 ResourceSm::grantNumBanks(TcamGrant const&) const { notImplemented("grantNumBanks"); }

LocalTcamGrant ResourceSm::localGrantInit(LocalTcamGrant const&, TcamGrant const&) const {
  notImplemented("localGrantInit");
}

int ResourceSm::doTryAllocateBanks(TcamReqKey const&, int) { notImplemented("doTryAllocateBanks"); }

LocalTcamGrant ResourceSm::publishDecision(TcamReqKey const&, Decision const&,
                                           LocalTcamGrant const&) {
  // The report names doUpdateStatus, the generic entry point that leads here, and not
  // publishDecision.
  notImplemented("doUpdateStatus");
}

void ResourceSm::doEnqueueProfileUpdate(TcamReqKey const&) {
  notImplemented("doEnqueueProfileUpdate");
}

void ResourceSm::doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const&,
                                              Cmdpipe::Fapmask const&) {
  notImplemented("doEnqueueTcamProfileDownload");
}

void ResourceSm::doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const&, BankMap,
                                     Cmdpipe::Fapmask const&) {
  notImplemented("doEnqueueResetBanks");
}

}  // namespace Hardware::Pelo::AradTcam
