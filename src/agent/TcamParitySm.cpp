/*
 * Checks the on-chip TCAM banks for parity errors, one bank per FAP on each clock tick. A
 * coprocessor change arms the first tick or stops the scan; from then on each tick derives a FAP's
 * scannable banks from the allocation status, picks the next in rotation, queues its TCAM manager
 * commands and arms the tick after it. Both paths steer the scan through the clock reactor's
 * timer, while the bank last selected for each FAP carries the rotation from tick to tick.
 */
#include "agent/TcamParitySm.h"

#include <algorithm>
#include <cmath>

#include "alloc/PeloTcamAgentUnit.h"
#include "brisklog/Brisklog.h"
#include "cmds/TcamManager0Cmd.h"
#include "cmds/TcamManager1Cmd.h"
#include "mox/ActivityLoop.h"
#include "types/AradTcamStatus.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr Mox::Seconds firstTickDelay = 0.001;

// A tick comes a share of the interval after the last one: an endless interval stops the scan, and
// one shorter than this comes round again before the clock can tell the tick from the last one.
constexpr Mox::Seconds shortestScanInterval = 1e-6;

// Banks 14 and 15 hold the PDP database, on FAPs of type 4 in the platform's PDP mode alone.
constexpr AradBankMap banksBelowPdp(0x3FFF);
constexpr AradBankMap allBanks(0xFFFF);

// Its banks owned by no database count as database 0's.
constexpr Database unownedDb = Database::dbNone;
constexpr Database fapType3OnlyDb = static_cast<Database>(2);

}  // namespace

// Attaching counts as a change, since a new status object may already hold coprocessors.
class TcamParitySm::MoxTcamCoprocessor
    : public Mox::Reactor<TcamParitySm, Cmdpipe::CoprocessorStatus::NotifieeConst> {
  void onCoprocessor(Mox::Name const& name) override {
    forward<Mox::Name const&>(&TcamParitySm::handleCoprocessor, name);
  }
  void onCoprocessormoxImmediate() override { forward(&TcamParitySm::handleCoprocessor); }
  void onAttach() override { forward(&TcamParitySm::handleCoprocessor); }
};

class TcamParitySm::MoxClock : public Mox::Reactor<TcamParitySm, Mox::Clock::NotifieeConst> {
  void onTime() override { forward(&TcamParitySm::handleClock); }
  void onAttach() override { forward(&TcamParitySm::handleClock); }
};

TcamParitySm::TcamParitySm(Mox::Ptr<LocalStatus const> const& localStatus,
                           Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig,
                           Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus,
                           Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& tcamCoprocessor,
                           Mox::Ptr<Status const> const& hwPeloStatus,
                           Mox::Ptr<Mox::Clock const> const& clock)
    : localStatus_(localStatus),
      cmdRingConfig_(cmdRingConfig),
      cmdRingStatus_(cmdRingStatus),
      tcamCoprocessor_(*this, tcamCoprocessor),
      hwPeloStatus_(hwPeloStatus),
      clock_(*this, clock) {
  // cmdRingStatus is the one input not checked; this class just stores it and hands it out.
  MOX_ASSERT(localStatus && cmdRingConfig && tcamCoprocessor && hwPeloStatus && clock);
  // Stays last, as it works through the reactors built above. It picks up coprocessors that are
  // already present, for which no change may follow.
  handleInitialized();
}

TcamParitySm::~TcamParitySm() { moxDoZombieReactors(true); }

void TcamParitySm::scanIntervalIs(Mox::Seconds interval) {
  // The finite check also catches NaN, for which the comparison alone is false. Exactly one
  // microsecond is accepted, and a refused value leaves the old interval in place.
  if (!std::isfinite(interval) || interval < shortestScanInterval) {
    Mox::throwRangeException(
        "TcamParitySm::scanInterval not finite or < 1 microsecond not allowed");
  }
  // A tick already armed keeps its time; the new interval counts from the next tick that computes
  // one.
  scanInterval_ = interval;
}

Mox::Ptr<TcamParitySm> tcamParitySmFactory(
    Mox::Ptr<LocalStatus const> const& localStatus,
    Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig,
    Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus,
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& tcamCoprocessor,
    Mox::Ptr<Status const> const& hwPeloStatus, Mox::Ptr<Mox::Clock const> const& clock) {
  return TcamParitySm::TcamParitySmIs(localStatus, cmdRingConfig, cmdRingStatus, tcamCoprocessor,
                                      hwPeloStatus, clock);
}

Cmdpipe::CoprocessorStatus const* TcamParitySm::tcamCoprocessor() const {
  return tcamCoprocessor_.get();
}

void TcamParitySm::tcamCoprocessorIs(Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status) {
  tcamCoprocessor_.setAndHandle(status);
}

Mox::Ptr<Cmdpipe::CoprocessorStatus const> TcamParitySm::tcamCoprocessorDel() {
  return tcamCoprocessor_.remove();
}

Mox::Clock const* TcamParitySm::clock() const { return clock_.get(); }

void TcamParitySm::clockIs(Mox::Ptr<Mox::Clock const> const& clock) { clock_.setAndHandle(clock); }

Mox::Ptr<Mox::Clock const> TcamParitySm::clockDel() { return clock_.remove(); }

void TcamParitySm::newCurrentBank(CurrentBank const& current) {
  // Unlike currentBankIs, which overwrites, this takes a FAP already present as a caller's error.
  MOX_ASSERT(!currentBank_.contains(current.fapId()));
  currentBank_.put(current.fapId(), current);
}

void TcamParitySm::newTcamCoprocessor(Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status) {
  tcamCoprocessor_.create(status);
}

void TcamParitySm::newClock(Mox::Ptr<Mox::Clock const> const& clock) { clock_.create(clock); }

Mox::Seconds TcamParitySm::scanTime() const {
  // The reactor's timer is the only record of the next tick; the machine keeps no copy.
  return clock_.reactor() ? clock_.reactor()->timeMin() : Mox::never;
}

// Without a clock there are no ticks: a clock that attaches runs one at once.
void TcamParitySm::scanTimeIs(Mox::Seconds time) {
  if (clock_.reactor()) clock_.reactor()->timeMinIs(time);
}

bool TcamParitySm::isParityScanAllowed(Database db, FapType fapType) const {
  return db != fapType3OnlyDb || fapType == FapType::banks14;
}

void TcamParitySm::handleInitialized() {
  MOX_TRACE(8, "TcamParitySm::", "handleInitialized");
  // Set before the call below, which returns at once while the flag is false.
  initialized_ = true;
  // An armed timer would make handleCoprocessor leave the scan alone, so it is cleared first.
  scanTimeIs(Mox::never);
  handleCoprocessor();
}

// The name serves the trace alone: the whole collection is judged again, whichever entry changed.
void TcamParitySm::handleCoprocessor(Mox::Name const& cop) {
  if (!initialized_) return;
  MOX_TRACE(8, "TcamParitySm::", "handleCoprocessor", "cop=", cop);
  handleCoprocessor();
}

// A scan that runs keeps its own pace.
void TcamParitySm::handleCoprocessor() {
  if (!initialized_) return;
  MOX_TRACE(8, "TcamParitySm::", "handleCoprocessor");
  if (!tcamCoprocessor() || tcamCoprocessor()->coprocessor().empty()) {
    MOX_TRACE(0, "Disabling TCAM parity scan");
    Brisklog::write("Disabling TCAM parity scan");
    // currentBank_ is kept, so a scan enabled later goes on after the bank last selected.
    scanTimeIs(Mox::never);
    return;
  }
  // Without the armed check, every coprocessor change would move the next tick to a millisecond
  // from now.
  if (!clock() || clock_.reactor()->armed()) return;
  MOX_TRACE(0, "Enabling TCAM parity scan");
  Brisklog::write("Enabling TCAM parity scan");
  scanTimeIs(Mox::now() + firstTickDelay);
}

AradBankMap TcamParitySm::scannableBanks(FapId fapId) const {
  auto const onChip =
      Mox::dynamicCast<AradTcamStatus const>(localStatus_->resource(ResourceType::aradTcam));
  auto const record =
      onChip ? Mox::dynamicCast<FapAradTcamStatus const>(onChip->fapResourceStatus(fapId))
             : nullptr;
  // A FAP without an on-chip record yields no banks, which makes the tick pass over it.
  if (!record) return {};
  FapType const fapType = hwPeloStatus_->fapType(fapId);
  bool const pdpBanks = hwPeloStatus_->pdpEnabled() && fapType == FapType::banks16;
  // Unallocated banks 0xFFF0 leave 0x000F, banks 0 to 3; the mask drops the bits above 15 that the
  // complement sets.
  AradBankMap scannable = AradBankMap(~record->unallocatedBanks().value() & allBanks.value()) &
                          (pdpBanks ? allBanks : banksBelowPdp);
  for (unsigned const bank : scannable) {
    Database const db = record->bankDb().contains(static_cast<U8>(bank))
                            ? record->bankDb(static_cast<U8>(bank))
                            : unownedDb;
    if (!isParityScanAllowed(db, fapType)) scannable = scannable.without(AradBankMap::of(bank));
  }
  return scannable;
}

// The lowest scannable bank after the one selected last, else the lowest of all.
std::optional<U8> TcamParitySm::nextBank(FapId fapId, AradBankMap scannable) const {
  if (scannable.empty()) return std::nullopt;
  // The last bank need not be scannable any more. With banks 1, 4 and 9, a last bank of 4 or 5
  // gives 9, and 9 wraps round to 1.
  U8 const last = currentBank(fapId).bank();
  for (unsigned const bank : scannable) {
    if (bank > last) return static_cast<U8>(bank);
  }
  return static_cast<U8>(*scannable.begin());
}

// A FAP without scannable banks is passed over; the others are scanned all the same. The next
// tick comes while a coprocessor is there, even when its FAPs have nothing to scan.
void TcamParitySm::handleClock() {
  // Holds a reference so that the machine outlives this handler, even if a call below drops the
  // last other one.
  Mox::Ptr<TcamParitySm> const self = this;
  MOX_TRACE(8, "TcamParitySm::", "handleClock");
  Cmdpipe::Fapmask const faps = tcamCoprocessor()
                                    ? tcamCoprocessor()->fapmask() & Cmdpipe::Fapmask::allFaps()
                                    : Cmdpipe::Fapmask();
  // Starting at 1 keeps the division below valid and puts the next tick a full interval away when
  // nothing is scannable.
  U32 maxBanks = 1;
  lastScans_.clear();
  Mox::Ptr<Cmdpipe::SchanCmds> const batch = Cmdpipe::schanCmdsFactory();
  for (FapId const fap : faps) {
    AradBankMap const scannable = scannableBanks(fap);
    std::optional<U8> const bank = nextBank(fap, scannable);
    if (!bank) {
      MOX_TRACE(1, "No allocated tcam banks for parity scan on FapId:", fap, "!");
      continue;
    }
    // The rotation advances when the commands are queued, without waiting for the scan's outcome.
    currentBankIs({fap, *bank});
    lastScans_.push_back({fap, *bank});
    // The bank number travels in this command; the one after it names just the FAP.
    batch->cmdEnq(tcamManager1CmdFactory(Cmdpipe::Fapmask(fap), hwPeloStatus_, *bank));
    batch->cmdEnq(tcamManager0CmdFactory(Cmdpipe::Fapmask(fap), hwPeloStatus_));
    MOX_TRACE(2, "Enqueued tcam parity scan for bank ", *bank, " fapmask=", Cmdpipe::Fapmask(fap));
    // The fullest FAP sets the pace for all: with 10 and 4 banks and a 30 second interval, ticks
    // come every 3 seconds, so the smaller FAP completes a round in 12.
    maxBanks = std::max(maxBanks, scannable.numBanks());
  }
  // All FAPs share one batch and one version step; a tick that selected nothing leaves the ring
  // untouched.
  if (batch->cmdCount() > 0) {
    cmdRingConfig_->doCmdBatchEnq(batch);
    cmdRingConfig_->enqVersionInc(1);
  }
  // Tested again here because a clock that attaches runs a tick even with no coprocessor, and that
  // tick must leave the timer off.
  bool const on = tcamCoprocessor() && !tcamCoprocessor()->coprocessor().empty();
  scanTimeIs(on ? Mox::now() + scanInterval_ / maxBanks : Mox::never);
}

}  // namespace Hardware::Pelo::AradTcam
