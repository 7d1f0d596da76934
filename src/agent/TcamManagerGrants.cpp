// How the TCAM manager takes a changed local grant to the hardware, and how it publishes one.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "agent/ReplayOrder.h"
#include "agent/TcamManagerSm.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "alloc/RestoredGrants.h"
#include "brisklog/Brisklog.h"
#include "types/KbpStatus.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The resource machines see the replay only while it runs, however it ends.
class Replay {
 public:
  Replay(ResourceDir::Walk machines, ReplayBanks const& banks) : machines_(std::move(machines)) {
    for (Mox::Ptr<ResourceSm> const& machine : machines_) machine->replayIs(banks);
  }
  Replay(Replay const&) = delete;
  Replay& operator=(Replay const&) = delete;
  ~Replay() {
    for (Mox::Ptr<ResourceSm> const& machine : machines_) machine->replayIs(std::nullopt);
  }

 private:
  ResourceDir::Walk machines_;
};

// Whether a grant holds a KBP TCAM bank, and so its UDA information. The passes over the banks
// look at the 28 that can be granted.
bool holdsKbpBank(TcamGrant const& grant, U8 bank) {
  return grant.requestId() != 0 && grant.kbpTcamAllocation().has(bank);
}

}  // namespace

void TcamManagerSm::handleTcamGrant(TcamReqKey const& tcamReqKey) {
  if (!initialized_ || !localStatus()) return;
  Mox::Ptr<TcamManagerSm> const self = this;
  TcamReqKey const key = tcamReqKey;
  MOX_TRACE(8, "TcamManagerSm::", "handleTcamGrant", " db=", key.db());
  LocalTcamGrant const local = localStatus()->grant(key);
  // A grant that waits for banks another key gave up is on the chips already: what is published
  // is no measure of a repeat, and a failure waits for that grant as for a batch in flight.
  bool const inFlight = inFlight_.outstanding(key) || inFlight_.waitsForRelease(key);
  if (local.failed()) {
    MOX_TRACE(8, "Skipping hw programming for ", key.db(),
              ", failed requestId: ", local.requestId(), ", bank owner: ", local.owner(),
              ", numBanks: ", local.allocation().numBanks(), ", error: ", local.errorCode());
    Brisklog::write("TcamGrant: db=%i requestId=%i owner=%p errorCode=%i allocation=0x%s",
                    Mox::numberOf(key.db()), local.requestId(), local.owner(),
                    Mox::numberOf(local.errorCode()), local.allocation().value());
    // Published now, a batch still in flight would replace it: it waits for the key's last, and
    // for the batch that resets the published banks it gives up.
    if (!inFlight && releasesPublishedBanks(local, grantStatus_->grant(key))) program(key);
    settlePublication(key, shownFailure(key, local), Source::decided);
    return;
  }
  if (!inFlight && repeatsPublished(local, grantStatus_->grant(key))) {
    MOX_TRACE(8, "Skipping hw programming for ", key.db(), ", requestId: ", local.requestId(),
              ", numBanks: ", local.allocation().numBanks());
    return;
  }
  program(key);
}

// A failed decision keeps the banks the key had, so while the agent runs a failure holds what was
// published. A start that withdrew a restored grant and then refused the key's new request has
// released the published banks with no batch to reset them: the failure waits for one, as it
// would behind the withdrawal's own.
bool TcamManagerSm::releasesPublishedBanks(LocalTcamGrant const& local,
                                           TcamGrant const& published) {
  return published.requestId() != 0 &&
         !(local.allocation().contains(published.allocation()) &&
           local.kbpTcamAllocation().contains(published.kbpTcamAllocation()) &&
           local.kbpLsnAllocation().contains(published.kbpLsnAllocation()));
}

TcamGrant TcamManagerSm::shownFailure(TcamReqKey const& key, LocalTcamGrant const& failure) const {
  TcamGrant const& shown = failure;
  return unsettled_.contains(key) ? withBanksOf(shown, grantStatus_->grant(key)) : shown;
}

// The identity of the grant decides: the request, its owner and its key version. A grant that
// failed for want of database information is decided again under the same request, and so is never
// a repeat. A forced evaluation may decide a refused request again under its identifier and grant
// it, or a granted one on other on-chip banks: those go to the chips. A restored grant repeats only
// once its UDA information is published.
bool TcamManagerSm::repeatsPublished(LocalTcamGrant const& local,
                                     TcamGrant const& published) const {
  return identityOf(local) == identityOf(published) &&
         local.tcamKeyVersion() == published.tcamKeyVersion() &&
         published.errorCode() != TcamAllocationResult::noDbInfo &&
         local.errorCode() == published.errorCode() &&
         local.allocation() == published.allocation() && udaInfoPublished(published);
}

// A start restores a grant whose UDA information is not published as the agent now holds it, where
// it gave the grant's banks fresh UDA banks: only programming the grant again puts those on the
// chips and publishes them.
bool TcamManagerSm::udaInfoPublished(TcamGrant const& grant) const {
  auto const kbpStatus = localKbpStatus();
  if (!kbpStatus) return true;
  for (U8 bank = 0; bank < Kbp::TcamBank::numAllocatable; ++bank) {
    if (holdsKbpBank(grant, bank) &&
        kbpStatus->udaInfo(Kbp::TcamBank(bank)) != grantStatus_->udaInfo(Kbp::TcamBank(bank))) {
      return false;
    }
  }
  return true;
}

// A newer decision frees the UDA records of the banks it gives up, or gives them new ones, and the
// KBP blocks read the records when the ring encodes their writes: a superseded grant may hold
// banks that no record of its database serves any more, or whose record, neither the one it was
// queued with nor the published one, was made for the FAPs of another key. A request identifier
// tells no key's records from another's: the clients number their requests themselves.
bool TcamManagerSm::udaInfoLost(TcamReqKey const& key, TcamGrant const& grant) const {
  auto const kbpStatus = localKbpStatus();
  if (!kbpStatus || identityOf(localGrant(key)) == identityOf(grant)) return false;
  auto const queued = queuedRecords_.find({key, identityOf(grant)});
  for (U8 bank = 0; bank < Kbp::TcamBank::numAllocatable; ++bank) {
    if (!holdsKbpBank(grant, bank)) continue;
    KbpTcamUdaInfo const& record = kbpStatus->udaInfo(Kbp::TcamBank(bank));
    if (record.db() != key.db()) return true;
    bool const asQueued = queued != queuedRecords_.end() &&
                          std::ranges::find(queued->second, record) != queued->second.end();
    if (!asQueued && record != grantStatus_->udaInfo(Kbp::TcamBank(bank))) return true;
  }
  return false;
}

std::vector<KbpTcamUdaInfo> TcamManagerSm::localRecordsOf(TcamGrant const& grant) const {
  std::vector<KbpTcamUdaInfo> records;
  auto const kbpStatus = localKbpStatus();
  if (!kbpStatus) return records;
  for (U8 bank = 0; bank < Kbp::TcamBank::numAllocatable; ++bank) {
    if (holdsKbpBank(grant, bank)) records.push_back(kbpStatus->udaInfo(Kbp::TcamBank(bank)));
  }
  return records;
}

// Every machine queues its batches for the key, which count as in flight until they complete, and
// each carries what the key's local grant is now: a KBP batch that shows a FAP the all-FAP grant
// where the key's own grant is withdrawn carries the withdrawal.
void TcamManagerSm::program(TcamReqKey const& tcamReqKey) {
  std::optional<TcamReqKey> const outer = std::exchange(programming_, tcamReqKey);
  for (Mox::Ptr<ResourceSm> const& machine : machines())
    machine->doEnqueueProfileUpdate(tcamReqKey);
  programming_ = outer;
}

// The replay of all the local grants. A published grant that a start restores, but whose local
// grant has gone while no manager watched, is withdrawn like any other: its banks are among those
// to reset. The others stay as they are: a grant of another key version is the start-up clean-up's
// to remove, and one of no FAP was never on the chips.
void TcamManagerSm::handleTcamGrant() {
  if (!initialized_ || !localStatus()) return;
  Mox::Ptr<TcamManagerSm> const self = this;
  MOX_TRACE(8, "TcamManagerSm::", "handleTcamGrant");
  Mox::Ptr<LocalStatus const> const status = localStatus();
  AradBankMap allocated;
  AradBankMap reset;
  std::vector<TcamReqKey> keys;
  for (auto const& [key, grant] : status->grant()) {
    allocated |= grant.allocation();
    reset |= grant.resetBanks();
    keys.push_back(key);
  }
  OlmTcam::TcamKeyVersion const current = hwPeloStatus_->tcamKeyVersion();
  for (auto const& [key, published] : grantStatus_->grant()) {
    if (status->grant().contains(key) || !restoredAtStart(published, current)) continue;
    reset |= published.allocation();
    keys.push_back(key);
  }
  Replay const replay(machines(), ReplayBanks{allocated, reset});
  for (TcamReqKey const& key : replayOrder(keys, *status, *grantStatus_)) handleTcamGrant(key);
}

// The UDA information of the grant's banks goes before the grant that refers to them, and what is
// stale only after it.
void TcamManagerSm::doUpdateGrant(TcamReqKey const& tcamReqKey, TcamGrant const& grant) {
  Mox::Ptr<TcamManagerSm> const self = this;
  TcamReqKey const key = tcamReqKey;
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a handler may remove the caller's
  TcamGrant const published = grant;
  MOX_TRACE(8, "TcamManagerSm::", "doUpdateGrant", " db:", key.db(), " grant:", published);
  TcamGrant const former = grantStatus_->grant(key);
  publishUdaInfo(key, published);
  if (published.requestId() != 0) {
    grantStatus_->grantIs(published);
  } else {
    grantStatus_->grantDel(key);
  }
  withdrawStaleUdaInfo(key, published, former);
}

// A bank without local information has none to publish. Nor has the failure of an unsettled key,
// or one that answers a grant not yet on the chips: the published records are those that the chips
// may still hold.
void TcamManagerSm::publishUdaInfo(TcamReqKey const& key, TcamGrant const& grant) {
  auto const kbpStatus = localKbpStatus();
  bool const answer = grant.failed() && !localGrant(key).failed();
  if (!kbpStatus || (grant.failed() && unsettled_.contains(key)) || answer) return;
  for (U8 bank = 0; bank < Kbp::TcamBank::numAllocatable; ++bank) {
    if (!holdsKbpBank(grant, bank)) continue;
    KbpTcamUdaInfo const local = kbpStatus->udaInfo(Kbp::TcamBank(bank));
    if (local != KbpTcamUdaInfo()) grantStatus_->udaInfoIs(local);
  }
}

// UDA information is kept by bank alone: the database's information on a bank that this grant
// does not hold goes, unless another published grant holds that bank. So does any database's
// information on a bank that the key's former grant gave up: a record left while another
// database's grant held the bank number would otherwise outlive every holder.
void TcamManagerSm::withdrawStaleUdaInfo(TcamReqKey const& tcamReqKey, TcamGrant const& grant,
                                         TcamGrant const& former) {
  for (U8 bank = 0; bank < Kbp::TcamBank::numAllocatable; ++bank) {
    KbpTcamUdaInfo const published = grantStatus_->udaInfo(Kbp::TcamBank(bank));
    if (holdsKbpBank(grant, bank) || published == KbpTcamUdaInfo()) continue;
    if (published.db() != tcamReqKey.db() && !holdsKbpBank(former, bank)) continue;
    bool heldElsewhere = false;
    for (auto const& [key, other] : grantStatus_->grant()) {
      heldElsewhere = heldElsewhere || (key != tcamReqKey && holdsKbpBank(other, bank));
    }
    if (!heldElsewhere) grantStatus_->udaInfoDel(Kbp::TcamBank(bank));
  }
}

}  // namespace Hardware::Pelo::AradTcam
