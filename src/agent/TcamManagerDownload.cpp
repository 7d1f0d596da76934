// How the TCAM manager follows the coprocessors: a coprocessor that appears or restarts has every
// TCAM profile downloaded to its FAPs from the download timer, and a FAP interrupt has them
// downloaded to all FAPs.

#include "agent/TcamManagerSm.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "brisklog/Brisklog.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamQueryFailureCmd.h"
#include "mox/ActivityLoop.h"
#include "types/AradTcamStatus.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// Coprocessors scheduled before the timer fires share its one download.
constexpr Mox::Seconds downloadDelay = 1e-06;

}  // namespace

// A changed identity under a name is taken for a restart of another generation.
bool TcamManagerSm::sameGeneration(Cmdpipe::Coprocessor const& one,
                                   Cmdpipe::Coprocessor const& other) {
  return one.genId() == other.genId() && one.coprocessorId() == other.coprocessorId();
}

void TcamManagerSm::handleCoprocessor(Mox::Name const& cop) {
  if (!initialized_) return;
  Mox::Ptr<TcamManagerSm> const self = this;
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a handler may remove the caller's
  Mox::Name const name = cop;
  MOX_TRACE(8, "TcamManagerSm::", "handleCoprocessor", " cop=", name);
  Cmdpipe::Coprocessor const attached =
      attachedCoprocessor() ? attachedCoprocessor()->coprocessor(name) : Cmdpipe::Coprocessor();
  if (!attached.valid()) {
    tcamCoprocessor_->coprocessorDel(name);
    return;
  }
  Brisklog::write("Scheduling Download for coprocessor %p", name);
  MOX_TRACE(0, "Scheduling Download for coprocessor ", name);
  if (!coprocessorsInDownload_) coprocessorsInDownloadIs(pendingDownloadsName);
  coprocessorsInDownload_->coprocessorIs(name, attached);
  if (downloadTime() == Mox::never) downloadTimeIs(Mox::now() + downloadDelay);
}

void TcamManagerSm::handleCoprocessor() {
  Mox::Ptr<TcamManagerSm> const self = this;
  MOX_TRACE(8, "TcamManagerSm::", "handleCoprocessor");
  if (Mox::Ptr<Cmdpipe::CoprocessorStatus const> const attached = attachedCoprocessor()) {
    for (auto const& [name, coprocessor] : attached->coprocessor()) handleCoprocessor(name);
  }
  for (auto at = tcamCoprocessor_->coprocessor().begin(); at;) {
    Mox::Name const name = at.key();
    bool const gone = !attachedCoprocessor() ||
                      attachedCoprocessor()->coprocessor(name) == Cmdpipe::Coprocessor();
    if (gone) {
      Brisklog::write("Deleting coprocessor %p from status", name);
      MOX_TRACE(0, "Deleting coprocessor ", name, " from status");
      tcamCoprocessor_->coprocessorDel(at);
    }
    ++at;
  }
}

void TcamManagerSm::handleClock() {
  if (!initialized_) return;
  Mox::Ptr<TcamManagerSm> const self = this;
  MOX_TRACE(8, "TcamManagerSm::", "handleClock");
  if (!coprocessorsInDownload_ || coprocessorsInDownload_->coprocessor().empty()) return;
  Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
  Cmdpipe::Fapmask const faps = takePendingDownloads(*batch);
  download(batch, faps, faps);
  MOX_TRACE(8, "TcamManagerSm::", "handleClock", " Enqueued : ", batch->cmdCount());
  programUnsettled();
}

// A stopped agent may have lost the completions of batches that ran, and the batches it had not
// queued yet: the chips of a FAP then hold programming that no published grant has, or lack what
// one has, and a bank whose reset a refused withdrawal still owed holds its former holder's
// entries. Every start rewrites each FAP from the grants it restored, and resets the banks that
// none of them holds, as a coprocessor's download does. The coprocessors' own downloads, which
// their start schedules, rewrite their FAPs; this download takes every other. It resets the free
// banks of every FAP with a card all the same: a coprocessor's download waits for its timer, and a
// grant decided before it may take such a bank, and be published, with nothing else to wipe it.
void TcamManagerSm::downloadAtStart() {
  Cmdpipe::Fapmask withCard = Cmdpipe::Fapmask::allFaps();
  for (FapId const fap : Cmdpipe::Fapmask(withCard)) {
    if (hwPeloStatus_->fapName(fap).empty()) withCard.fapIdIs(fap, false);
  }
  Cmdpipe::Fapmask faps = withCard;
  for (auto const& [name, pending] : coprocessorsInDownload_->coprocessor()) {
    faps = faps.without(pending.fapmask());
  }
  if (withCard.empty()) return;
  startDownload_ = tcamDownloadCmdsFactory();
  download(startDownload_, faps, withCard);
}

// The profiles of every FAP of `faps`, the reset of the banks that no grant holds on those of
// `resetFaps`, and a read of each one's query failures.
void TcamManagerSm::download(Mox::Ptr<TcamDownloadCmds> const& batch, Cmdpipe::Fapmask const& faps,
                             Cmdpipe::Fapmask const& resetFaps) {
  auto const onChip = Mox::dynamicCast<AradTcamStatus const>(localResource(ResourceType::aradTcam));
  for (Mox::Ptr<ResourceSm> const& machine : machines()) {
    if (!faps.empty()) machine->doEnqueueTcamProfileDownload(batch, faps);
    for (FapId const fap : resetFaps) {
      auto const record = onChip ? onChip->fapResourceStatus(fap) : nullptr;
      if (record)
        machine->doEnqueueResetBanks(batch, record->unallocatedBanks(), Cmdpipe::Fapmask(fap));
    }
  }
  for (FapId const fap : faps) {
    batch->cmdEnq(tcamQueryFailureCmdFactory(Cmdpipe::Fapmask(fap), hwPeloStatus_));
  }
  enqueue(batch);
}

// Every machine's profiles and block owners of the FAPs of `faps`. The KBP machine queues its part
// as batches of its own, ahead of the download: the download has run whole only once they have
// too.
void TcamManagerSm::downloadProfiles(Mox::Ptr<TcamDownloadCmds> const& batch,
                                     Cmdpipe::Fapmask const& faps) {
  for (Mox::Ptr<ResourceSm> const& machine : machines()) {
    machine->doEnqueueTcamProfileDownload(batch, faps);
  }
}

// The FAPs of the pending coprocessors, as they were scheduled, whose names and records the batch
// carries; a published coprocessor of another generation is no longer published. FAPs that the
// chips cannot have are passed over, and so is the bank reset of a FAP that the on-chip status has
// no record of.
Cmdpipe::Fapmask TcamManagerSm::takePendingDownloads(TcamDownloadCmds& batch) {
  Cmdpipe::Fapmask faps;
  for (auto at = coprocessorsInDownload_->coprocessor().begin(); at;) {
    Mox::Name const name = at.key();
    Cmdpipe::Coprocessor const pending = at.value();
    Cmdpipe::Coprocessor const attached =
        attachedCoprocessor() ? attachedCoprocessor()->coprocessor(name) : Cmdpipe::Coprocessor();
    Cmdpipe::Coprocessor const published = tcamCoprocessor_->coprocessor(name);
    if (published.valid() && sameGeneration(published, attached)) {
      Brisklog::write("Handling restart for coprocessor %p", name);
      MOX_TRACE(0, "Handling restart for coprocessor ", name);
    } else if (published.valid()) {
      Brisklog::write("Deleting genId changed coprocessor %p", name);
      MOX_TRACE(0, "Deleting genId changed coprocessor ", name);
      tcamCoprocessor_->coprocessorDel(name);
    }
    batch.copNameIs(name, true);
    batch.coprocessorIs(name, pending);
    faps |= pending.fapmask();
    coprocessorsInDownload_->coprocessorDel(at);
    ++at;
  }
  return faps & Cmdpipe::Fapmask::allFaps();
}

// Reports are not coalesced: each one has the profiles downloaded again.
void TcamManagerSm::handleInterrupt(::Pelo::Interrupts::PeloInterruptData const& fapInterruptData) {
  if (!initialized_) return;
  Mox::Ptr<TcamManagerSm> const self = this;
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a handler may remove the caller's
  ::Pelo::Interrupts::PeloInterruptData const interrupt = fapInterruptData;
  MOX_TRACE(8, "TcamManagerSm::", "handleInterrupt", " fapInterruptData=", interrupt);
  if (!agentInterruptData() || agentInterruptData()->interruptLastReportedTime(interrupt) == 0.0) {
    return;
  }
  MOX_TRACE(0, "Received interrupt for fap=", interrupt.fapName(),
            " intrId=", interrupt.interruptId());
  Brisklog::write("Received interrupt for fap=%p intrId=%i", interrupt.fapName(),
                  Mox::numberOf(interrupt.interruptId()));
  Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
  downloadProfiles(batch, Cmdpipe::Fapmask::allFaps());
  enqueue(batch);
  programUnsettled();
}

}  // namespace Hardware::Pelo::AradTcam
