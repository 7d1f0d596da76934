// How the allocation machine decides one key. It does exactly one of: delay a request whose
// database information or slice is not ready; leave a decided request alone; delete the grant of
// a withdrawn request; refuse a request that meets another owner's grant; record the grant again
// for a request that keeps exactly its banks; or let the one resource machine that the request
// concerns choose banks, and record the result.

#include "alloc/PeloTcamAgentUnit.h"
#include "alloc/RegisterFit.h"
#include "alloc/TcamAllocationSm.h"
#include "brisklog/Brisklog.h"
#include "types/GrantIdentity.h"

namespace Hardware::Pelo::AradTcam {

void TcamAllocationSm::tryHandleTcamRequest(TcamReqKey const& tcamReqKey,
                                            bool forceRequestEvaluation) {
  if (!initialized_) return;
  requireInputs();
  Mox::Ptr<TcamAllocationSm> const self = this;
  LocalTcamRequest const request = localConfig()->request(tcamReqKey);
  LocalTcamGrant const grant = localStatus()->grant(tcamReqKey);
  // A withdrawal needs no information: its grant goes even while its card is out.
  bool const withdrawsGrant = request.requestId() == 0 && grant.requestId() != 0;
  Case const c{tcamReqKey, request, grant,
               withdrawsGrant ? nullptr : localStatus()->getDbInfo(tcamReqKey)};
  if (!withdrawsGrant && !isReady(c)) return;
  MOX_TRACE(8, "TcamAllocationSm::", "tryHandleTcamRequest", " handle ",
            static_cast<TcamRequest const&>(c.request));
  if (isDecided(c, forceRequestEvaluation)) return;
  if (c.request.requestId() == 0) {
    deleteGrant(c.key);
    return;
  }
  if (c.grant.requestId() != 0 && (conflicts(c) || reissues(c))) return;
  allocate(c);
}

void TcamAllocationSm::handleTcamRequest(TcamReqKey const& tcamReqKey) {
  tryHandleTcamRequest(tcamReqKey, false);
}

void TcamAllocationSm::handleTcamRequest() {
  if (!initialized_) return;
  requireInputs();
  Mox::Ptr<TcamAllocationSm> const self = this;
  MOX_TRACE(8, "TcamAllocationSm::", "handleTcamRequest");
  for (auto const& [key, request] : localConfig()->request()) handleTcamRequest(key);
}

// Without information of its own, an all-FAP key waits for the first information of any
// database, and a one-FAP key for its FAP and the slot of its slice.
bool TcamAllocationSm::isReady(Case const& c) const {
  if (c.dbInfo) return true;
  TcamReqKey const& tcamReqKey = c.key;
  LocalStatus const& status = *localStatus();
  Database const db = tcamReqKey.db();
  if (tcamReqKey.fapId().isAllFap()) {
    if (!status.localDbInfo().empty()) return true;
    MOX_TRACE(1, "TcamAllocationSm::", "tryHandleTcamRequest",
              " localDbInfo not yet available. Delaying bank request", " for db ", db);
    return false;
  }
  Status const& platform = *status.hwPeloStatus();
  Mox::String8 const fapName = platform.fapName(tcamReqKey.fapId());
  if (fapName.empty()) {
    MOX_TRACE(1, "TcamAllocationSm::", "tryHandleTcamRequest", " fap ", tcamReqKey.fapId(),
              " is not yet ready. Delaying bank request for db ", db);
    return false;
  }
  Mox::String8 const slice = fapNameToLinecardName(fapName);
  if (slice.empty()) {
    MOX_TRACE(1, "TcamAllocationSm::", "tryHandleTcamRequest", " fap ", tcamReqKey.fapId(),
              " named ", fapName, " is in no slice. Delaying bank request for db ", db);
    return false;
  }
  if (platform.slotInfo(slice).state != SlotState::ready) {
    MOX_TRACE(1, "TcamAllocationSm::", "tryHandleTcamRequest", " slot ", slice,
              " is not yet ready. Delaying bank request for db ", db);
    return false;
  }
  return true;
}

// A grant that failed for want of information is decided again whenever its key is handled.
bool TcamAllocationSm::isDecided(Case const& c, bool forceRequestEvaluation) const {
  bool const decided = identityOf(c.request) == identityOf(c.grant) && !forceRequestEvaluation &&
                       c.grant.errorCode() != TcamAllocationResult::noDbInfo;
  if (decided) {
    MOX_TRACE(8, "Restart for TcamRequest: ", c.key.db(), ", requestId: ", c.request.requestId(),
              ", requestor: ", c.request.requestor(), ", numBanks: ", c.request.numBanks(),
              ", old grant: ", c.grant.allocation().numBanks());
  }
  return decided;
}

// Every machine releases its part first: they read the grant that is about to go.
void TcamAllocationSm::deleteGrant(TcamReqKey const& tcamReqKey) {
  for (Mox::Ptr<ResourceSm> const& machine : machines()) machine->doDeleteRequest(tcamReqKey);
  localStatus()->versionInc(1);
  localStatus()->grantDel(tcamReqKey);
}

bool TcamAllocationSm::conflicts(Case const& c) {
  if (c.request.requestor() == c.grant.owner()) return false;
  MOX_TRACE(8, "Ignoring conflicting TcamRequest: ", c.key.db(),
            ", requestId: ", c.request.requestId(), ", requestor: ", c.request.requestor(),
            ", previous requestId: ", c.grant.requestId(), ", owner: ", c.grant.owner());
  localStatus()->numIgnoredRequestsInc(1);
  return true;
}

// A request that marks exactly its granted banks of every kind in use, and asks for no more, gets
// the same grant under its new identifier.
bool TcamAllocationSm::reissues(Case const& c) {
  ResourceDir::Walk const all = machines();
  for (Mox::Ptr<ResourceSm> const& machine : all) {
    bool const same = machine->requestInUse(c.request) == machine->grantAllocation(c.grant) &&
                      machine->requestNumBanks(c.request) == machine->grantNumBanks(c.grant);
    if (!same) return false;
  }
  LocalTcamGrant reissued(TcamGrant(c.key, c.request.requestId(), c.request.requestor(),
                                    TcamAllocationResult::granted, {}, {}, {},
                                    c.request.tcamKeyVersion()));
  for (Mox::Ptr<ResourceSm> const& machine : all) {
    reissued = machine->localGrantInit(reissued, c.grant);
  }
  Brisklog::write("LocalTcamGrant: db=%i requestId=%i owner=%p errorCode=%i allocation=0x%s",
                  Mox::numberOf(c.key.db()), reissued.requestId(), reissued.owner(),
                  Mox::numberOf(reissued.errorCode()), reissued.allocation().value());
  localStatus()->numNopRequestsInc(1);
  localStatus()->grantIs(reissued);
  return true;
}

// The machine of the one kind of bank that the request or its grant names; null when it names
// none. Nothing when the request is not one that a machine may decide: a database that shares
// another's banks is not requested itself, and a request is for one kind of bank.
std::optional<Mox::Ptr<ResourceSm>> TcamAllocationSm::concernedMachine(Case const& c) {
  if (c.dbInfo && c.dbInfo->primaryDb() != Database::dbNone) {
    MOX_TRACE(0, "Ignoring TcamRequest for db ", c.key.db(), " of requestor ",
              c.request.requestor(), ": it shares the banks of db ", c.dbInfo->primaryDb());
    localStatus()->numIgnoredRequestsInc(1);
    return std::nullopt;
  }
  std::vector<Mox::Ptr<ResourceSm>> concerned;
  for (Mox::Ptr<ResourceSm> const& machine : machines()) {
    bool const isConcerned =
        !machine->requestInUse(c.request).empty() || machine->requestNumBanks(c.request) != 0 ||
        !machine->grantAllocation(c.grant).empty() || machine->grantNumBanks(c.grant) != 0;
    if (isConcerned) concerned.push_back(machine);
  }
  if (concerned.size() > 1) {
    MOX_TRACE(0, "Ignoring TcamRequest for db ", c.key.db(), " of requestor ",
              c.request.requestor(), ": it concerns ", concerned.size(), " kinds of bank");
    localStatus()->numIgnoredRequestsInc(1);
    return std::nullopt;
  }
  return concerned.empty() ? nullptr : concerned.front();
}

// Counters first, then the version on success, then the grant, which the TCAM manager programs.
void TcamAllocationSm::allocate(Case const& c) {
  std::optional<Mox::Ptr<ResourceSm>> const resource = concernedMachine(c);
  if (!resource) return;
  LocalTcamGrant const grant =
      *resource ? decide(**resource, c) : grantOf(c, resultWithoutBanks(c));
  MOX_TRACE(8, "TcamAllocationSm::", "tryHandleTcamRequest", " grant ",
            static_cast<TcamGrant const&>(grant));
  if (grant.errorCode() == TcamAllocationResult::granted) {
    localStatus()->numSuccessGrantsInc(1);
    localStatus()->versionInc(1);
  } else {
    localStatus()->numFailedGrantsInc(1);
  }
  localStatus()->grantIs(grant);
}

// A request of no banks is granted, unless programming its key would write what the chips cannot
// take: then it fails as a machine fails it.
TcamAllocationResult TcamAllocationSm::resultWithoutBanks(Case const& c) const {
  bool const holds = registersHold(*localStatus(), c.key);
  return holds ? TcamAllocationResult::granted : TcamAllocationResult::noDbInfo;
}

// The machine's steps read the information that the case resolved, and add its banks to the grant.
LocalTcamGrant TcamAllocationSm::decide(ResourceSm& machine, Case const& c) {
  ResourceSm::DecisionScope const scope(machine, c.key, c.dbInfo);
  Decision const decision = machine.decide(c.key);
  return machine.publishDecision(c.key, decision, grantOf(c, decision.result));
}

// The case's grant before a machine adds its banks.
LocalTcamGrant TcamAllocationSm::grantOf(Case const& c, TcamAllocationResult result) {
  return LocalTcamGrant(TcamGrant(c.key, c.request.requestId(), c.request.requestor(), result, {},
                                  {}, {}, c.request.tcamKeyVersion()));
}

}  // namespace Hardware::Pelo::AradTcam
