/*
 * Watches the local configuration and the platform status, restores the published grants at start,
 * and retries requests when a slice becomes ready. The reactors only pass notifications on to
 * handlers of the machine. The constructor calls handleInitialized, which has each resource
 * machine add its part to a grant before the grant is recorded, and then sets the flag that lets
 * handleSlotInfo work. From then on a ready slice has its database information copied and the
 * on-chip machines refreshed before its requests are tried again.
 */
#include "alloc/TcamAllocationSm.h"

#include "alloc/AradTcamSm.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "alloc/RestoredGrants.h"
#include "brisklog/Brisklog.h"

namespace Hardware::Pelo::AradTcam {

class TcamAllocationSm::MoxLocalConfig
    : public Mox::Reactor<TcamAllocationSm, LocalConfig::NotifieeConst> {
  // handleTcamRequest is overloaded: the explicit template argument picks the version for one key,
  // and the two calls below, which carry no argument, run the full pass.
  void onRequest(TcamReqKey const& key) override {
    forward<TcamReqKey const&>(&TcamAllocationSm::handleTcamRequest, key);
  }
  void onRequestmoxImmediate() override { forward(&TcamAllocationSm::handleTcamRequest); }
  void onAttach() override { forward(&TcamAllocationSm::handleTcamRequest); }
};

// Holds the local status for writing, and reacts to none of its changes.
class TcamAllocationSm::MoxLocalStatus
    : public Mox::Reactor<TcamAllocationSm, LocalStatus::Notifiee> {};

class TcamAllocationSm::MoxHwPeloStatus
    : public Mox::Reactor<TcamAllocationSm, Status::NotifieeConst> {
  // Runs for a slot change of any kind, not just for a slot that became ready; handleSlotInfo
  // tells them apart.
  void onSlotInfo(Mox::String8 const& slice) override {
    forward(&TcamAllocationSm::handleSlotInfo, slice);
  }
};

TcamAllocationSm::TcamAllocationSm(Mox::Ptr<LocalConfig const> const& localConfig,
                                   Mox::Ptr<LocalStatus> const& localStatus,
                                   Mox::Ptr<ResourceDir> const& resourceDir)
    : localConfig_(*this, localConfig),
      localStatus_(*this, localStatus),
      resourceDir_(resourceDir),
      hwPeloStatus_(*this) {
  handleTcamRequest();
  // The guard covers a missing local status, which handleInitialized then refuses through
  // requireInputs.
  hwPeloStatusIs(localStatus ? localStatus->hwPeloStatus() : nullptr);
  handleInitialized();
}

// Defaulted here and not in the header, where the reactor classes that the watched members name
// are only declared.
TcamAllocationSm::~TcamAllocationSm() = default;

Mox::Ptr<TcamAllocationSm> tcamAllocationSmFactory(Mox::Ptr<LocalConfig const> const& localConfig,
                                                   Mox::Ptr<LocalStatus> const& localStatus,
                                                   Mox::Ptr<ResourceDir> const& resourceDir) {
  return TcamAllocationSm::TcamAllocationSmIs(localConfig, localStatus, resourceDir);
}

LocalConfig const* TcamAllocationSm::localConfig() const { return localConfig_.get(); }

void TcamAllocationSm::localConfigIs(Mox::Ptr<LocalConfig const> const& localConfig) {
  localConfig_.set(localConfig);
}

Mox::Ptr<LocalConfig const> TcamAllocationSm::localConfigDel() { return localConfig_.remove(); }

LocalStatus* TcamAllocationSm::localStatus() const { return localStatus_.get(); }

void TcamAllocationSm::localStatusIs(Mox::Ptr<LocalStatus> const& localStatus) {
  localStatus_.set(localStatus);
}

Mox::Ptr<LocalStatus> TcamAllocationSm::localStatusDel() { return localStatus_.remove(); }

Status const* TcamAllocationSm::hwPeloStatus() const { return hwPeloStatus_.get(); }

void TcamAllocationSm::hwPeloStatusIs(Mox::Ptr<Status const> const& status) {
  hwPeloStatus_.set(status);
}

Mox::Ptr<Status const> TcamAllocationSm::hwPeloStatusDel() { return hwPeloStatus_.remove(); }

void TcamAllocationSm::newLocalConfig(Mox::Ptr<LocalConfig const> const& localConfig) {
  localConfig_.create(localConfig);
}

void TcamAllocationSm::newLocalStatus(Mox::Ptr<LocalStatus> const& localStatus) {
  localStatus_.create(localStatus);
}

void TcamAllocationSm::newHwPeloStatus(Mox::Ptr<Status const> const& status) {
  hwPeloStatus_.create(status);
}

// The watched platform status is not covered here, so handleSlotInfo tests it for itself.
void TcamAllocationSm::requireInputs() const {
  if (!localConfig()) Mox::throwRangeException("TcamAllocationSm: no localConfig");
  if (!localStatus()) Mox::throwRangeException("TcamAllocationSm: no localStatus");
}

// Without a resource directory the walk is empty, so the loops over the machines do nothing
// instead of failing.
ResourceDir::Walk TcamAllocationSm::machines() const {
  return resourceDir_ ? resourceDir_->walk() : ResourceDir::Walk();
}

// The published grants that a start restores become the local grants, the others stay as they are.
void TcamAllocationSm::handleInitialized() {
  MOX_TRACE(8, "TcamAllocationSm::", "handleInitialized");
  startUp_.begin("TcamAllocationSm");
  requireInputs();
  Mox::Ptr<LocalStatus> const status = localStatus();
  OlmTcam::TcamKeyVersion const current = status->hwPeloStatus()->tcamKeyVersion();
  for (auto const& [key, published] : status->grantStatus()->grant()) {
    if (!restoredAtStart(published, current)) continue;
    // Identity, owner and error code are taken over here, while the three empty arguments are left
    // for the machines to fill from the published grant.
    LocalTcamGrant restored(TcamGrant(key, published.requestId(), published.owner(),
                                      published.errorCode(), {}, {}, {},
                                      published.tcamKeyVersion()));
    for (Mox::Ptr<ResourceSm> const& machine : machines()) {
      // Each machine receives what the one before it returned: with two machines, the second adds
      // to the first one's result. Passing the bare grant each time would keep only the last
      // machine's part.
      restored = machine->localGrantInit(restored, published);
    }
    Brisklog::write("LocalTcamGrant: db=%i requestId=%i owner=%p errorCode=%i allocation=0x%s",
                    Mox::numberOf(key.db()), restored.requestId(), restored.owner(),
                    Mox::numberOf(restored.errorCode()), restored.allocation().value());
    status->grantIs(restored);
  }
  // Set last, so that a pass that throws leaves the flag false and handleSlotInfo inactive.
  initializedIs(true);
}

void TcamAllocationSm::handleSlotInfo(Mox::String8 const& sliceName) {
  if (!initialized_) return;
  // Keeps the machine alive until the handler returns, even if a call below leads its owner to let
  // it go.
  Mox::Ptr<TcamAllocationSm> const self = this;
  MOX_TRACE(8, "TcamAllocationSm::", "handleSlotInfo", " handling slice ", sliceName);
  requireInputs();
  // Only reflection can clear the platform status, and with it the reactor that calls here.
  if (!hwPeloStatus()) Mox::throwRangeException("TcamAllocationSm: no hwPeloStatus");
  if (hwPeloStatus()->slotInfo(sliceName).state != SlotState::ready) {
    MOX_TRACE(0, "Slice ", sliceName, " is not initialized");
    return;
  }
  Mox::Ptr<LocalStatus> const status = localStatus();
  // A ready slot does not imply that the slice's directory or database information exists. If
  // either is absent, the handler ends before it copies, refreshes or retries anything.
  if (!status->pmfInfoDir()->entity<Mox::Dir>(sliceName)) {
    MOX_TRACE(0, "pmfInfoSliceDir for slice ", sliceName, " not exist");
    Brisklog::write("pmfInfoSliceDir for slice %p not exist", sliceName);
    return;
  }
  Mox::Ptr<TcamDbStatusDir const> const dbStatus = sliceDbStatus(*status->pmfInfoDir(), sliceName);
  if (!dbStatus) {
    MOX_TRACE(0, "dbInfo for slice ", sliceName, " not exist");
    Brisklog::write("dbInfo for slice %p not exist", sliceName);
    return;
  }
  // The order matters: the retry at the end decides requests, so the copied database information,
  // the shared databases and the bank owners must be up to date by then.
  status->populateLocalDbInfo(dbStatus);
  for (Mox::Ptr<ResourceSm> const& machine : machines()) {
    // The cast yields null for a machine of another kind, which is then skipped.
    if (auto const onChip = Mox::dynamicCast<AradTcamSm>(machine)) {
      onChip->updateTcamSharedDbs();
      onChip->doRestoreBankOwners();
    }
  }
  retrySlice(sliceName);
}

// The requests of the slice's FAPs, and every all-FAP request.
void TcamAllocationSm::retrySlice(Mox::String8 const& sliceName) {
  // Relies on the caller having run requireInputs, since neither input is tested here.
  Status const& platform = *localStatus()->hwPeloStatus();
  for (auto const& [key, request] : localConfig()->request()) {
    // The all-FAP test comes first and short-circuits, so a FAP name is looked up only for a key
    // that names a single FAP.
    bool const concerned =
        key.fapId().isAllFap() || fapNameToLinecardName(platform.fapName(key.fapId())) == sliceName;
    // Not forced, so a slice event alone does not overturn a decision that a request already has.
    if (concerned) tryHandleTcamRequest(key, false);
  }
}

}  // namespace Hardware::Pelo::AradTcam
