// How the TCAM manager takes the ring's completions: reservation batches publish grants, download
// batches record coprocessors, and every other batch is dropped.

#include <algorithm>
#include <ranges>
#include <set>
#include <utility>
#include <vector>

#include "agent/HandOver.h"
#include "agent/TcamManagerSm.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "brisklog/Brisklog.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamNopWriteCmd.h"
#include "cmds/TcamReservationCmds.h"
#include "kbp/KbpUda.h"
#include "types/KbpStatus.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// A refused command of a batch that writes nothing, the no-operation that a key queues where it
// has nothing to program on its FAPs, leaves the chips as running it would have.
U32 refusalsThatCount(Cmdpipe::SchanCmds const& batch) {
  bool const writesNothing = std::ranges::all_of(batch.cmd(), [](auto const& entry) {
    return Mox::dynamicCast<TcamNopWriteCmd const>(entry.second) != nullptr;
  });
  return writesNothing ? 0 : batch.refusals();
}

}  // namespace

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
        U32 const refusals = refusalsThatCount(*reservation);
        if (reservation->download()) reservation->download()->partRefusalsInc(refusals);
        handleReservationCompleted(reservation->tcamReqKey(), reservation->grant(), refusals,
                                   record->fapmask());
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
      inFlight_.batchQueued(key, identityOf(localGrant(key)));
    } else {
      inFlight_.batchQueued(
          key, carriesOwnGrant(key, grant) ? std::optional(identityOf(grant)) : std::nullopt);
    }
    if (grant.requestId() != 0 && grant.tcamReqKey() == key && !grant.kbpTcamAllocation().empty())
      queuedRecords_.try_emplace({key, identityOf(grant)}, localRecordsOf(grant));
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
  if (identityOf(current) != identityOf(grant)) {
    MOX_TRACE(8, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
              " superceded by ", current.requestId(), "!");
    Brisklog::write("Db %i fapId %s request %i superceded by %i", Mox::numberOf(key.db()),
                    key.fapId().value(), grant.requestId(), current.requestId());
  }
  ProgrammingInFlight::Settled const settled = inFlight_.batchCompleted(
      key, refusals != 0, carriesOwnGrant(key, grant) ? std::optional(grant) : std::nullopt);
  // An overtaken grant's refusal leaves the key unsettled too. Where no newer batch of it is in
  // flight, a newer failure that keeps the published banks queues none; where one is, it was
  // planned before the refusal, leaving to the refused batch the resets of the banks that another
  // key took from the published grant since: only programming queued after the refusal resets them.
  if (settled.grant && settled.refused) {
    refusedCurrent(key, *settled.grant);
  } else if (settled.grant) {
    if (identityOf(localGrant(key)) == identityOf(*settled.grant)) settle(key);
    settlePublication(key, *settled.grant, Source::ran);
  } else if (refusals != 0 && !carriesOwnGrant(key, grant) && localGrant(key).requestId() == 0 &&
             !inFlight_.outstanding(key) && unsettle(key, GrantIdentity())) {
    // A download showed the key's FAPs the all-FAP grant, which they may now hold in part.
    program(key);
  }
  // What ran last of an unsettled key carried none of its current programming: an overtaken grant
  // or withdrawal, or a download's batch that showed its FAPs the all-FAP grant, which was in
  // flight when the unsettled keys were programmed again. Nothing later would let its pins go.
  if (refusals == 0 && unsettled_.contains(key) && !inFlight_.outstanding(key)) program(key);
  if (key.fapId().isAllFap() && carriesOwnGrant(key, grant)) programUnsettledBeneath(key);
  if (!key.fapId().isAllFap() && grant.requestId() == 0 && refusals == 0)
    programUnsettledAbove(key);
  if (refusals == 0) programUnsettledSharingTables(key);
  if (settled.noBatchLeft) publishWaitingFailure(key);
  publishReleased();
}

// An all-FAP batch writes the database's profiles on every FAP: the all-FAP grant where a FAP has
// no grant of its own, its local grant where it has. A FAP whose key is unsettled showed its
// published grant, which neither is, and shows it no more, run or refused: the key's programming is
// queued again, unless a batch of it in flight, queued after this one, writes the profiles anew.
void TcamManagerSm::programUnsettledBeneath(TcamReqKey const& allFapKey) {
  std::vector<TcamReqKey> keys;
  for (auto const& [key, unsettled] : unsettled_) {
    if (key.db() == allFapKey.db() && !key.fapId().isAllFap()) keys.push_back(key);
  }
  for (TcamReqKey const& key : keys) {
    if (!inFlight_.outstanding(key)) program(key);
  }
}

// A FAP's withdrawal wrote its FAP with the all-FAP grant in force, the local one. Where the
// all-FAP key is unsettled, that is not its published grant, which the FAP showed until then: the
// all-FAP key's programming is queued again, unless a batch of it is in flight.
void TcamManagerSm::programUnsettledAbove(TcamReqKey const& fapKey) {
  TcamReqKey const allFapKey(FapId::allFap(), fapKey.db());
  if (unsettled_.contains(allFapKey) && !inFlight_.outstanding(allFapKey)) program(allFapKey);
}

// A KBP batch rewrites each logical table that searches its database with the local grants of every
// database that the table searches. An unsettled key of another such database showed its
// published grant there, which the table shows no more: its programming is queued again, unless a
// batch of it is in flight.
void TcamManagerSm::programUnsettledSharingTables(TcamReqKey const& key) {
  if (unsettled_.empty() || !localStatus()) return;
  Mox::Ptr<TcamDbStatusDir const> const common = localStatus()->commonStatus();
  if (!common) return;
  Mox::Ptr<TcamDbInfo const> const mine = localStatus()->sliceDbInfo(*common, key.db());
  if (!mine || mine->program().empty()) return;
  std::vector<TcamReqKey> keys;
  for (auto const& [other, unsettled] : unsettled_) {
    if (other.db() == key.db() || !shareAFap(key, other) || inFlight_.outstanding(other)) continue;
    Mox::Ptr<TcamDbInfo const> const theirs = localStatus()->sliceDbInfo(*common, other.db());
    if (!theirs) continue;
    bool shares = false;
    for (auto const& [program, searches] : mine->program()) {
      shares = shares || (searches && theirs->program().get(program));
    }
    if (shares) keys.push_back(other);
  }
  for (TcamReqKey const& other : keys) program(other);
}

// A refused batch may have run in part: the chips hold neither the published grant nor the new one,
// and the key keeps the banks of both. Nor is a withdrawal published: the chips may still hold the
// published grant, whose profiles the key's FAPs show in place of the all-FAP grant's, until a
// batch of the key runs, or a start replays the published grant as a withdrawal. The same holds of
// an overtaken grant: the newer grant's batches in flight were planned without knowing of the
// refusal, and leave to the refused batch the resets it carried. A command error may pass: the
// key's programming is queued again at once. If that is refused too, the request is answered with a
// failure that shows what the chips may hold, the published grant's banks, until a download, a
// card that arrives or a new request programs it. Its result is the one that has the same request
// decided again, by the next start too: no database information. So is every grant that waits for
// banks that the key gave up, whose batches ran: it is published once the key's are.
void TcamManagerSm::refusedCurrent(TcamReqKey const& key, TcamGrant const& grant) {
  TcamGrant const claim = claimOf(key);
  bool const retry = unsettle(key, identityOf(grant));
  unsettled_.at(key).owed |=
      handOverOf(claim, grantStatus_->udaInfo().members(), grant, localUdaRecords()).gives;
  settlePublication(key, grant, Source::refused);
  if (retry) {
    program(key);
    return;
  }
  if (grant.requestId() != 0 && identityOf(localGrant(key)) == identityOf(grant))
    answer(key, grant);
  std::vector<std::pair<TcamReqKey, TcamGrant>> const waiting(inFlight_.waitingForRelease().begin(),
                                                              inFlight_.waitingForRelease().end());
  for (auto const& [other, waits] : waiting) {
    bool const answered = identityOf(grantStatus_->grant(other)) == identityOf(waits);
    if (!answered && !inFlight_.carries(other, identityOf(waits)) &&
        givesUpBanksOf(key, other, waits))
      answer(other, waits);
  }
}

void TcamManagerSm::answer(TcamReqKey const& key, TcamGrant const& grant) {
  TcamGrant const failure(key, grant.requestId(), grant.owner(), TcamAllocationResult::noDbInfo, {},
                          {}, {}, grant.tcamKeyVersion());
  settlePublication(key, withBanksOf(failure, grantStatus_->grant(key)), Source::answer);
}

bool TcamManagerSm::unsettle(TcamReqKey const& key, GrantIdentity const& grant) {
  MOX_TRACE(0, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId,
            " is unsettled: the ring refused its programming");
  TcamGrant const published = grantStatus_->grant(key);
  for (Mox::Ptr<ResourceSm> const& machine : machines()) machine->doPinBanks(key, published);
  auto const [entry, first] = unsettled_.try_emplace(key, Unsettled{published, grant});
  entry->second.pinned = withBanksAdded(entry->second.pinned, published);
  return first || std::exchange(entry->second.retried, grant) != grant;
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

// A failure that waited is published once the key has no batch in flight and no grant that waits;
// one that a newer grant replaced waits no more.
void TcamManagerSm::publishWaitingFailure(TcamReqKey const& key) {
  if (!inFlight_.failureWaits(key)) return;
  LocalTcamGrant const failure = localGrant(key);
  if (!failure.failed()) {
    inFlight_.failureTaken(key);
    return;
  }
  settlePublication(key, shownFailure(key, failure), Source::decided);
}

// A download reprograms a FAP with the grant in force there, which may be the all-FAP one. A
// withdrawal carries the default grant, of no key.
bool TcamManagerSm::carriesOwnGrant(TcamReqKey const& key, TcamGrant const& grant) {
  return grant.requestId() == 0 || grant.tcamReqKey() == key;
}

// The rule of publication, row by row as docs/architecture.md has it. What was not programmed is
// not published, a withdrawal no more than a grant: the chips may still hold the published one. A
// grant waits while another key, whose newer grant is in flight or waits, has a bank that the
// grant takes still published that the newer grant gave up; a waiting grant that a batch in flight
// carries again waits for that batch. Keys that wait for each other wait no more. An overtaken
// grant without the UDA information of its banks, or with records that a later decision made anew
// and that are not the published ones, is dropped: a start could not restore it, and the newer
// grant of its key is published once its batches have run. A failure waits for its key's batches in
// flight and for its grant that waits.
TcamManagerSm::Verdict TcamManagerSm::verdictOf(TcamReqKey const& key, TcamGrant const& grant,
                                                Source source) const {
  bool const withdrawal = grant.requestId() == 0;
  switch (source) {
    case Source::decided:
      return inFlight_.outstanding(key) || inFlight_.waitsForRelease(key) ? Verdict::waitForBatches
                                                                          : Verdict::publish;
    case Source::answer: return Verdict::publish;
    case Source::refused: return Verdict::drop;
    case Source::released:
      if (inFlight_.carries(key, identityOf(grant))) return Verdict::waitForRelease;
      [[fallthrough]];
    case Source::ran:
      if (!withdrawal && takesPublishedBanks(key, grant)) return Verdict::waitForRelease;
      [[fallthrough]];
    case Source::mutual:
      return !withdrawal && udaInfoLost(key, grant) ? Verdict::drop : Verdict::publish;
  }
  return Verdict::drop;
}

// The one place that publishes, makes wait or drops a grant, a failure or a withdrawal, with the
// UDA information of its KBP banks, and that ends its waits. Once the key's grant is published, the
// UDA records queued with grants that no batch in flight carries any more are no measure of it. An
// answer stands for a grant that is not yet on the chips: the grant waits on, with its records.
TcamManagerSm::Verdict TcamManagerSm::settlePublication(TcamReqKey const& key,
                                                        TcamGrant const& grant, Source source) {
  Verdict const verdict = verdictOf(key, grant, source);
  switch (verdict) {
    case Verdict::publish:
      if (source == Source::decided) inFlight_.failureTaken(key);
      if (source != Source::decided && source != Source::answer) {
        Brisklog::write(
            "HW updated: TcamGrant db=%i fapId=%s requestId=%i owner=%p allocation=0x%s",
            Mox::numberOf(key.db()), key.fapId().value(), grant.requestId(), grant.owner(),
            grant.allocation().value());
      }
      if (source != Source::answer) {
        inFlight_.releaseWaitDel(key);
        std::erase_if(queuedRecords_, [&](auto const& entry) {
          return entry.first.first == key && !inFlight_.carries(key, entry.first.second);
        });
      }
      doUpdateGrant(key, grant);
      break;
    case Verdict::waitForBatches: inFlight_.failureWaitsIs(key); break;
    case Verdict::waitForRelease:
      if (source == Source::released) break;
      MOX_TRACE(8, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
                " waits for banks that another key gave up");
      inFlight_.releaseWaitsIs(key, grant);
      break;
    case Verdict::drop:
      if (source != Source::refused) {
        MOX_TRACE(8, "Db ", key.db(), " fapId ", key.fapId(), " request ", grant.requestId(),
                  " is not published: its KBP banks' UDA records were freed or made anew");
      }
      inFlight_.releaseWaitDel(key);
      queuedRecords_.erase({key, identityOf(grant)});
      break;
  }
  return verdict;
}

// The banks that a key gives up stay published under its former grant until the grant that gave
// them up is published: a download that programs that grant again delays it, and it may itself
// wait here. Banks that the other key's grant still holds are not given up, but for those that a
// refused batch of an unsettled key gave up: a newer grant of it that took them again leaves them
// unwiped for the grants that took them before the refusal. A bank that the waiting key's own
// published grant holds already is not taken: system databases share a reserved bank, which one
// of them may let go, or an unsettled one keep pinned, while another holds it on. Nor is a reserved
// bank that the two databases share handed over once the other key has no batch in flight: each
// holds its own entries there, and a batch planned later leaves it alone while another grant holds
// it, but the reset that a refused batch owes may never come.
bool TcamManagerSm::givesUpBanksOf(TcamReqKey const& other, TcamReqKey const& key,
                                   TcamGrant const& grant) const {
  if (other == key || !shareAFap(key, other)) return false;
  Kbp::UdaInfos const& records = localUdaRecords();
  Kbp::UdaInfos const& publishedRecords = grantStatus_->udaInfo().members();
  HandOver const change = handOverOf(claimOf(other), publishedRecords, localGrant(other), records);
  HandOver const taking = handOverOf(grantStatus_->grant(key), publishedRecords, grant, records);
  auto const unsettled = unsettled_.find(other);
  Holding const owed = unsettled == unsettled_.end() ? 0 : unsettled->second.owed;
  Holding const shared = inFlight_.outstanding(other) ? 0 : sharedReservedBank(key, other);
  return ((change.gives | owed) & taking.takes & ~shared) != 0;
}

Holding TcamManagerSm::sharedReservedBank(TcamReqKey const& one, TcamReqKey const& other) const {
  Mox::Ptr<LocalDbInfo const> const mine = localStatus()->getDbInfo(one);
  Mox::Ptr<LocalDbInfo const> const theirs = localStatus()->getDbInfo(other);
  return mine && theirs ? Holding{(mine->reservedBank() & theirs->reservedBank()).value()} : 0;
}

Kbp::UdaInfos const& TcamManagerSm::localUdaRecords() const {
  static Kbp::UdaInfos const none;
  auto const kbpStatus = localKbpStatus();
  return kbpStatus ? kbpStatus->udaInfo().members() : none;
}

// While the key is unsettled, the banks that its refusals pinned may still be on the chips beside
// those of its published grant: an overtaken grant published since holds its banks too.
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
      if (settlePublication(key, grant, Source::released) == Verdict::waitForRelease) continue;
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
      if (live.contains(key) || !(inFlight_.carries(key, identityOf(grant)) ||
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
    settlePublication(key, grant, Source::mutual);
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
    Cmdpipe::Coprocessor const madeFor = batch.coprocessor(name);
    if (!attached.valid() || !sameGeneration(madeFor, attached)) continue;
    settleCoprocessor(name, madeFor, attached, refusals != 0);
  }
  if (refusals != 0 && &batch == startDownload_.get() && !std::exchange(startRetried_, true)) {
    downloadAtStart();
  }
  // The download wrote the profiles of the local grants, an unsettled key's too, whose own
  // programming may have been in flight when the download was queued, and refused since.
  programUnsettled();
}

// A coprocessor is published by a download that ran without refusal, with the record that the
// download was made for, while that is still its record: one whose FAPs changed since waits for
// the download of its new record, which the change queued. A refused download may have run in
// part: the coprocessor is published no more, a restart's record included. The download of a record
// that is still current is queued again, once for each record, until one of it runs without
// refusal; a record changed since has its own download queued behind.
void TcamManagerSm::settleCoprocessor(Mox::Name const& name, Cmdpipe::Coprocessor const& madeFor,
                                      Cmdpipe::Coprocessor const& attached, bool refused) {
  if (!refused) {
    if (madeFor != attached) return;
    tcamCoprocessor_->coprocessorIs(name, madeFor);
    downloadRetried_.erase(name);
    return;
  }
  tcamCoprocessor_->coprocessorDel(name);
  if (madeFor != attached) return;
  auto const [retried, first] = downloadRetried_.try_emplace(name, attached);
  if (!first && retried->second == attached) return;
  retried->second = attached;
  handleCoprocessor(name);
}

}  // namespace Hardware::Pelo::AradTcam
