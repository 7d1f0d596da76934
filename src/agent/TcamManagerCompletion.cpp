// How the TCAM manager takes the ring's completions: reservation batches publish grants, download
// batches record coprocessors, and every other batch is dropped.

#include <algorithm>
#include <ranges>
#include <set>
#include <utility>
#include <vector>

#include "agent/TcamManagerSm.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "brisklog/Brisklog.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamReservationCmds.h"
#include "kbp/KbpUda.h"
#include "types/KbpStatus.h"

namespace Hardware::Pelo::AradTcam {

// Each completion leaves the ring status before it is handled, so none is taken twice.
void TcamManagerSm::handleCmdRingStatus() {
  Mox::Ptr<TcamManagerSm> const self = this;
  MOX_TRACE(8, "TcamManagerSm::", "handleCmdRingStatus");
  Mox::Ptr<Cmdpipe::CmdRingStatus> const status = cmdRingStatus();
  if (!status) return;
  while (Mox::Ptr<Cmdpipe::CmdsStatus> const record = status->cmdsCompletedDeq()) {
    while (record->cmdBatchCount() > 0) {
      Mox::Ptr<Cmdpipe::SchanCmds> const batch = record->cmdBatchDeq();
      MOX_ASSERT(batch);
      if (auto const reservation = Mox::dynamicCast<TcamReservationCmds>(batch)) {
        if (reservation->download()) reservation->download()->partRefusalsInc(batch->refusals());
        handleReservationCompleted(reservation->tcamReqKey(), reservation->grant(),
                                   reservation->refusals(), record->fapmask());
      } else if (auto const download = Mox::dynamicCast<TcamDownloadCmds>(batch)) {
        handleDownloadCompleted(*download, record->fapmask());
      }
    }
  }
  cmdRingConfig_->completedVersionAckIs(status->completedVersion());
}

// Whoever queued it: the machines for a grant, and the KBP machine for a download too.
void TcamManagerSm::handleCmdBatchEnq(Mox::Ptr<Cmdpipe::SchanCmds> const& batch) {
  if (auto const reservation = Mox::dynamicCast<TcamReservationCmds>(batch)) {
    TcamReqKey const& key = reservation->tcamReqKey();
    TcamGrant const& grant = reservation->grant();
    if (programming_ == key) {
      inFlight_.batchQueued(key, localGrant(key).requestId());
    } else {
      inFlight_.batchQueued(
          key, carriesOwnGrant(key, grant) ? std::optional(grant.requestId()) : std::nullopt);
    }
    if (grant.requestId() != 0 && grant.tcamReqKey() == key && !grant.kbpTcamAllocation().empty())
      queuedRecords_.try_emplace({key, grant.requestId()}, localRecordsOf(grant));
  }
}

void TcamManagerSm::handleReservationCompleted(TcamReqKey const& tcamReqKey, TcamGrant const& grant,
                                               U32 refusals, Cmdpipe::Fapmask const& fapmask) {
  Mox::Ptr<TcamManagerSm> const self = this;
  TcamReqKey const key = tcamReqKey;
  MOX_TRACE(8, "Completed Tcam reservation for db ", key.db(), " fapId ", key.fapId(),
            " requestId ", grant.requestId(), " fapmask ", fapmask);
  if (refusals != 0 && grant.requestId() != 0) {
    MOX_TRACE(0, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
              " not published: the ring refused ", refusals, " of its commands");
  }
  LocalTcamGrant const current = localGrant(key);
  if (current.requestId() != grant.requestId()) {
    MOX_TRACE(8, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
              " superceded by ", current.requestId(), "!");
    Brisklog::write("Db %i fapId %s request %i superceded by %i", Mox::numberOf(key.db()),
                    key.fapId().value(), grant.requestId(), current.requestId());
  }
  ProgrammingInFlight::Settled const settled = inFlight_.batchCompleted(
      key, refusals != 0, carriesOwnGrant(key, grant) ? std::optional(grant) : std::nullopt);
  // An overtaken grant's refusal leaves the key unsettled too where no newer batch of it is in
  // flight: a newer failure programs nothing of its own.
  if (settled.grant && settled.refused &&
      (localGrant(key).requestId() == settled.grant->requestId() || settled.last)) {
    refusedCurrent(key, *settled.grant);
  } else if (settled.grant) {
    if (!settled.refused && localGrant(key).requestId() == settled.grant->requestId()) settle(key);
    publishProgrammed(key, *settled.grant, settled.refused);
  } else if (refusals != 0 && !carriesOwnGrant(key, grant) && localGrant(key).requestId() == 0 &&
             !inFlight_.outstanding(key) && unsettle(key, 0)) {
    // A download showed the key's FAPs the all-FAP grant, which they may now hold in part.
    program(key);
  } else if (refusals == 0 && !carriesOwnGrant(key, grant) && unsettled_.contains(key) &&
             !inFlight_.outstanding(key)) {
    // The download that showed the key's FAPs the all-FAP grant was in flight when the unsettled
    // keys were programmed again, and this key's programming waited for it.
    program(key);
  }
  if (settled.last) publishWaitingFailure(key);
  publishReleased();
}

// A refused batch may have run in part: the chips hold neither the published grant nor the new one,
// and the key keeps the banks of both. A withdrawal is published all the same, as its client has
// let its banks go, but they go to no other key before a batch of the key has reset them, or a
// start, which resets every bank that no grant holds. A command error may pass: the key's
// programming is queued again at once. If that is refused too, the request is answered with a
// failure that shows what the chips may hold, the published grant's banks, until a download, a
// card that arrives or a new request programs it. Its result is the one that has the same request
// decided again, by the next start too: no database information.
void TcamManagerSm::refusedCurrent(TcamReqKey const& key, TcamGrant const& grant) {
  bool const retry = unsettle(key, grant.requestId());
  publishProgrammed(key, grant, true);
  if (retry) {
    program(key);
  } else if (grant.requestId() != 0 && localGrant(key).requestId() == grant.requestId()) {
    TcamGrant const answer(key, grant.requestId(), grant.owner(), TcamAllocationResult::noDbInfo,
                           {}, {}, {}, grant.tcamKeyVersion());
    doUpdateGrant(key, withBanksOf(answer, grantStatus_->grant(key)));
  }
}

bool TcamManagerSm::unsettle(TcamReqKey const& key, U32 requestId) {
  MOX_TRACE(0, "Db ", key.db(), " fapId ", key.fapId(), " request ", requestId,
            " is unsettled: the ring refused its programming");
  TcamGrant const published = grantStatus_->grant(key);
  for (Mox::Ptr<ResourceSm> const& machine : machines()) machine->doPinBanks(key, published);
  auto const [entry, first] = unsettled_.try_emplace(key, Unsettled{published, requestId});
  entry->second.pinned = withBanksAdded(entry->second.pinned, published);
  return first || std::exchange(entry->second.retried, requestId) != requestId;
}

void TcamManagerSm::settle(TcamReqKey const& key) {
  if (unsettled_.erase(key) == 0) return;
  for (Mox::Ptr<ResourceSm> const& machine : machines()) machine->doUnpinBanks(key);
}

void TcamManagerSm::programUnsettled() {
  std::vector<TcamReqKey> keys;
  keys.reserve(unsettled_.size());
  for (auto const& [key, unsettled] : unsettled_) keys.push_back(key);
  for (TcamReqKey const& key : keys) {
    if (!inFlight_.outstanding(key)) program(key);
  }
}

// A failure that waited is published once the key has no batch in flight and no grant that waits.
void TcamManagerSm::publishWaitingFailure(TcamReqKey const& key) {
  if (inFlight_.outstanding(key) || inFlight_.waitsForRelease(key) || !inFlight_.failureTaken(key))
    return;
  LocalTcamGrant const failure = localGrant(key);
  if (failure.failed()) doUpdateGrant(key, shownFailure(key, failure));
}

// A download reprograms a FAP with the grant in force there, which may be the all-FAP one. A
// withdrawal carries the default grant, of no key.
bool TcamManagerSm::carriesOwnGrant(TcamReqKey const& key, TcamGrant const& grant) {
  return grant.requestId() == 0 || grant.tcamReqKey() == key;
}

// What was not programmed is not published; a withdrawal is, as its banks are free either way. A
// grant waits while another key, whose newer grant is in flight or waits, has a bank of it still
// published that the newer grant gave up.
void TcamManagerSm::publishProgrammed(TcamReqKey const& key, TcamGrant const& grant, bool refused) {
  if (refused && grant.requestId() != 0) {
    inFlight_.releaseWaitDel(key);
    queuedRecords_.erase({key, grant.requestId()});
    return;
  }
  if (grant.requestId() != 0 && takesPublishedBanks(key, grant)) {
    MOX_TRACE(8, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
              " waits for banks that another key gave up");
    inFlight_.releaseWaitsIs(key, grant);
    return;
  }
  publish(key, grant);
}

// An overtaken grant without the UDA information of its banks, or with records that a later
// decision made anew and that are not the published ones, is not published: a start could not
// restore it. The newer grant of its key is, once its batches have run.
void TcamManagerSm::publish(TcamReqKey const& key, TcamGrant const& grant) {
  if (grant.requestId() != 0 && udaInfoLost(key, grant)) {
    MOX_TRACE(8, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
              " is not published: its KBP banks' UDA records were freed or made anew");
    inFlight_.releaseWaitDel(key);
    queuedRecords_.erase({key, grant.requestId()});
    return;
  }
  Brisklog::write("HW updated: TcamGrant db=%i fapId=%s requestId=%i owner=%p allocation=0x%s",
                  Mox::numberOf(key.db()), key.fapId().value(), grant.requestId(), grant.owner(),
                  grant.allocation().value());
  doUpdateGrant(key, grant);
}

// The banks that a key gives up stay published under its former grant until the grant that gave
// them up is published: a download that programs that grant again delays it, and it may itself
// wait here. Banks that the other key's grant still holds are not given up: system databases share
// a reserved bank.
bool TcamManagerSm::givesUpBanksOf(TcamReqKey const& other, TcamReqKey const& key,
                                   TcamGrant const& grant) const {
  if (other == key || !shareAFap(key, other)) return false;
  TcamGrant const published = claimOf(other);
  LocalTcamGrant const kept = localGrant(other);
  if (published.allocation().without(kept.allocation()).intersects(grant.allocation()) ||
      published.kbpTcamAllocation()
          .without(kept.kbpTcamAllocation())
          .intersects(grant.kbpTcamAllocation())) {
    return true;
  }
  if (grant.kbpTcamAllocation().empty() && grant.kbpLsnAllocation().empty()) return false;
  // The LSN banks that the records of KBP banks carve count as held, by the published records for
  // the published grant and by the agent's own for the others.
  auto const kbpStatus = localKbpStatus();
  if (!kbpStatus) return false;
  Kbp::UdaInfos const& records = kbpStatus->udaInfo().members();
  return Kbp::heldLsnBanks(published, grantStatus_->udaInfo().members())
      .without(Kbp::heldLsnBanks(kept, records))
      .intersects(Kbp::heldLsnBanks(grant, records));
}

// A refused withdrawal is published, but the banks it pinned are not reset yet; an overtaken grant
// published since holds its banks too.
TcamGrant TcamManagerSm::claimOf(TcamReqKey const& other) const {
  TcamGrant const published = grantStatus_->grant(other);
  auto const unsettled = unsettled_.find(other);
  return unsettled == unsettled_.end() ? published
                                       : withBanksAdded(published, unsettled->second.pinned);
}

TcamGrant TcamManagerSm::withBanksOf(TcamGrant grant, TcamGrant const& holder) {
  grant.allocationIs(holder.allocation());
  grant.kbpTcamAllocationIs(holder.kbpTcamAllocation());
  grant.kbpLsnAllocationIs(holder.kbpLsnAllocation());
  return grant;
}

TcamGrant TcamManagerSm::withBanksAdded(TcamGrant grant, TcamGrant const& holder) {
  grant.allocationIs(grant.allocation() | holder.allocation());
  grant.kbpTcamAllocationIs(grant.kbpTcamAllocation() | holder.kbpTcamAllocation());
  grant.kbpLsnAllocationIs(grant.kbpLsnAllocation() | holder.kbpLsnAllocation());
  return grant;
}

bool TcamManagerSm::takesPublishedBanks(TcamReqKey const& key, TcamGrant const& grant) const {
  auto const givesUp = [&](TcamReqKey const& other) { return givesUpBanksOf(other, key, grant); };
  return std::ranges::any_of(inFlight_.keysInFlight(), givesUp) ||
         std::ranges::any_of(std::views::keys(inFlight_.waitingForRelease()), givesUp) ||
         std::ranges::any_of(std::views::keys(unsettled_), givesUp);
}

bool TcamManagerSm::shareAFap(TcamReqKey const& one, TcamReqKey const& other) {
  return one.fapId().isAllFap() || other.fapId().isAllFap() || one.fapId() == other.fapId();
}

// Publishes the waiting grants whose banks no other grant holds any more, until none is left to
// publish; a waiting grant that a batch in flight carries again is published when that batch
// completes. What still waits then, and waits neither for a batch in flight nor for an unsettled
// key, not even through other waiting grants, waits for grants that wait for it: keys that took
// each other's banks where a grant that would have released them was overtaken while it waited.
// Their batches have all run and the chips hold all of them, so they are published one after
// another in this one step, which no restart can cut.
void TcamManagerSm::publishReleased() {
  using Waiting = std::vector<std::pair<TcamReqKey, TcamGrant>>;
  auto const waiting = [this] {
    return Waiting(inFlight_.waitingForRelease().begin(), inFlight_.waitingForRelease().end());
  };
  for (bool published = true; published;) {
    published = false;
    for (auto const& [key, grant] : waiting()) {
      if (inFlight_.carries(key, grant.requestId()) || takesPublishedBanks(key, grant)) continue;
      publish(key, grant);
      publishWaitingFailure(key);
      published = true;
    }
  }
  Waiting const left = waiting();
  std::set<TcamReqKey> live;  // waiting keys whose wait a batch in flight ends
  for (bool grew = true; grew;) {
    grew = false;
    for (auto const& [key, grant] : left) {
      auto const givesUp = [&](TcamReqKey const& other) {
        return givesUpBanksOf(other, key, grant);
      };
      if (live.contains(key) || !(inFlight_.carries(key, grant.requestId()) ||
                                  std::ranges::any_of(inFlight_.keysInFlight(), givesUp) ||
                                  std::ranges::any_of(std::views::keys(unsettled_), givesUp) ||
                                  std::ranges::any_of(live, givesUp)))
        continue;
      live.insert(key);
      grew = true;
    }
  }
  for (auto const& [key, grant] : left) {
    if (live.contains(key)) continue;
    MOX_TRACE(8, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
              " is published with the grants that took its banks");
    publish(key, grant);
    publishWaitingFailure(key);
  }
}

void TcamManagerSm::handleDownloadCompleted(TcamDownloadCmds const& batch,
                                            Cmdpipe::Fapmask const& fapmask) {
  Mox::Ptr<TcamManagerSm> const self = this;
  MOX_TRACE(8, "Completed Tcam download for fapmask ", fapmask);
  U32 const refusals = batch.refusals() + batch.partRefusals();
  if (refusals != 0) {
    MOX_TRACE(0, "Download for fapmask ", fapmask, " serves no coprocessor: the ring refused ",
              refusals, " of its commands");
  }
  std::vector<Mox::Name> names;
  for (auto const& [name, carried] : batch.copName()) names.push_back(name);
  for (Mox::Name const& name : names) {
    Brisklog::write("Download complete for coprocessor %p", name);
    MOX_TRACE(0, "Download complete for coprocessor ", name);
    Cmdpipe::Coprocessor const attached =
        attachedCoprocessor() ? attachedCoprocessor()->coprocessor(name) : Cmdpipe::Coprocessor();
    if (!attached.valid() || !sameGeneration(batch.coprocessor(name), attached)) continue;
    if (refusals == 0) {
      tcamCoprocessor_->coprocessorIs(name, attached);
    } else if (std::exchange(downloadRetried_[name], attached.genId()) != attached.genId()) {
      handleCoprocessor(name);
    }
  }
  if (refusals != 0 && &batch == startDownload_.get() && !std::exchange(startRetried_, true)) {
    downloadAtStart();
  }
}

}  // namespace Hardware::Pelo::AradTcam
