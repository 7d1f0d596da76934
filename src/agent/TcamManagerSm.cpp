// The TCAM manager's object: its inputs, what each of their reactors forwards, and its start.

#include "agent/TcamManagerSm.h"

#include <cstring>

#include "agent/FatalStartUp.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "bufpin/Bufpin.h"
#include "mox/Exception.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The allocation and the mapping both use this name: it is how the mapping finds the buffer just
// allocated, so the two calls must keep the same one.
constexpr char dataBufName[] = "PeloTcam-data";
constexpr int writableMapping = 1;

}  // namespace

// A keyed notification handles one grant. A notification for the whole collection and an
// attachment both replay every local grant, so changes made before the reactor was there are
// caught up with.
class TcamManagerSm::MoxLocalStatus
    : public Mox::Reactor<TcamManagerSm, LocalStatus::NotifieeConst> {
  void onGrant(TcamReqKey const& key) override {
    // The explicit argument type picks the keyed overload of handleTcamGrant; the calls below pass
    // no argument and get the replay.
    forward<TcamReqKey const&>(&TcamManagerSm::handleTcamGrant, key);
  }
  void onGrantmoxImmediate() override { forward(&TcamManagerSm::handleTcamGrant); }
  void onAttach() override { forward(&TcamManagerSm::handleTcamGrant); }
};

// Attachment runs the same handler as a new version, because that handler takes everything the
// ring has reported so far. Completions from before the attachment are therefore not missed.
class TcamManagerSm::MoxCmdRingStatus
    : public Mox::Reactor<TcamManagerSm, Cmdpipe::CmdRingStatus::Notifiee> {
  void onCompletedVersion() override { forward(&TcamManagerSm::handleCmdRingStatus); }
  void onAttach() override { forward(&TcamManagerSm::handleCmdRingStatus); }
};

// Reports that are there when it attaches are not taken: only those that come after.
class TcamManagerSm::MoxAgentInterruptData
    : public Mox::Reactor<TcamManagerSm, ::Pelo::Interrupts::AgentInterruptData::NotifieeConst> {
  void onInterruptLastReportedTime(::Pelo::Interrupts::PeloInterruptData const& data) override {
    forward(&TcamManagerSm::handleInterrupt, data);
  }
};

class TcamManagerSm::MoxAttachedCoprocessor
    : public Mox::Reactor<TcamManagerSm, Cmdpipe::CoprocessorStatus::NotifieeConst> {
  void onCoprocessor(Mox::Name const& name) override {
    forward<Mox::Name const&>(&TcamManagerSm::handleCoprocessor, name);
  }
  void onCoprocessormoxImmediate() override { forward(&TcamManagerSm::handleCoprocessor); }
  void onAttach() override { forward(&TcamManagerSm::handleCoprocessor); }
};

class TcamManagerSm::MoxClock : public Mox::Reactor<TcamManagerSm, Mox::Clock::NotifieeConst> {
  void onTime() override { forward(&TcamManagerSm::handleClock); }
  void onAttach() override { forward(&TcamManagerSm::handleClock); }
};

// A card that arrives, or comes back, may take what the ring refused to the card before it.
class TcamManagerSm::MoxSlots : public Mox::Reactor<TcamManagerSm, Status::NotifieeConst> {
  void onSlotInfo(Mox::String8 const& /*slice*/) override {
    // The slice is ignored because the handler goes over the unsettled keys, whichever card
    // arrived.
    forward(&TcamManagerSm::programUnsettled);
  }
};

// This has no onAttach: batches queued before the reactor exists are not reported to
// handleCmdBatchEnq. The manager's own batches come back through here too, since enqueue() hands
// them to the same configuration.
class TcamManagerSm::MoxCmdRingConfig
    : public Mox::Reactor<TcamManagerSm, Cmdpipe::CmdRingConfig::Notifiee> {
  void onCmdBatchEnq(Mox::Ptr<Cmdpipe::SchanCmds> const& batch) override {
    forward(&TcamManagerSm::handleCmdBatchEnq, batch);
  }
};

// The platform status goes in twice, as a plain pointer for reading and as a watched input for
// card arrivals. A null cmdRingStatus, agentInterruptData, fapInterruptStatus or
// attachedCoprocessor passes the assertion below.
TcamManagerSm::TcamManagerSm(Inputs const& inputs)
    : localStatus_(*this, inputs.localStatus),
      grantStatus_(inputs.grantStatus),
      resourceDir_(inputs.resourceDir),
      tcamCoprocessor_(inputs.tcamCoprocessor),
      cmdRingConfig_(*this, inputs.cmdRingConfig),
      cmdRingStatus_(*this, inputs.cmdRingStatus),
      agentInterruptData_(*this, inputs.agentInterruptData),
      fapInterruptStatus_(inputs.fapInterruptStatus),
      attachedCoprocessor_(*this, inputs.attachedCoprocessor),
      hwPeloStatus_(inputs.hwPeloStatus),
      clock_(*this, inputs.clock),
      slots_(*this, inputs.hwPeloStatus) {
  // The failure names the inputs as their parameters are named.
  MOX_ASSERT_AS(inputs.localStatus && inputs.grantStatus && inputs.resourceDir &&
                    inputs.tcamCoprocessor && inputs.cmdRingConfig && inputs.hwPeloStatus &&
                    inputs.clock,
                "localStatus && grantStatus && resourceDir && tcamCoprocessor && cmdRingConfig && "
                "hwPeloStatus && clock");
  // This must follow the assertion, since it walks resourceDir_ without a null check of its own.
  // An exception from it leaves the constructor, and then no manager exists.
  handleInitialized();
}

TcamManagerSm::~TcamManagerSm() {
  moxDoZombieReactors(true);
  if (coprocessorsInDownload_) coprocessorsInDownload_->parentIs(nullptr);
}

LocalStatus const* TcamManagerSm::localStatus() const { return localStatus_.get(); }

void TcamManagerSm::localStatusIs(Mox::Ptr<LocalStatus const> const& localStatus) {
  localStatus_.setAndHandle(localStatus);
}

// After removal the manager reads as having no local grants, but nothing is withdrawn: both forms
// of handleTcamGrant return early without a status.
Mox::Ptr<LocalStatus const> TcamManagerSm::localStatusDel() { return localStatus_.remove(); }

Cmdpipe::CmdRingConfig* TcamManagerSm::cmdRingConfig() const { return cmdRingConfig_.get(); }

Cmdpipe::CmdRingStatus* TcamManagerSm::cmdRingStatus() const { return cmdRingStatus_.get(); }

void TcamManagerSm::cmdRingStatusIs(Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus) {
  // Unlike create() in the new... methods, this runs the reactor's onAttach, so completions
  // already in the new status are handled at once.
  cmdRingStatus_.setAndHandle(cmdRingStatus);
}

Mox::Ptr<Cmdpipe::CmdRingStatus> TcamManagerSm::cmdRingStatusDel() {
  return cmdRingStatus_.remove();
}

::Pelo::Interrupts::AgentInterruptData const* TcamManagerSm::agentInterruptData() const {
  return agentInterruptData_.get();
}

void TcamManagerSm::agentInterruptDataIs(
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> const& data) {
  agentInterruptData_.setAndHandle(data);
}

Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> TcamManagerSm::agentInterruptDataDel() {
  return agentInterruptData_.remove();
}

Cmdpipe::CoprocessorStatus const* TcamManagerSm::attachedCoprocessor() const {
  return attachedCoprocessor_.get();
}

void TcamManagerSm::attachedCoprocessorIs(
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status) {
  attachedCoprocessor_.setAndHandle(status);
}

Mox::Ptr<Cmdpipe::CoprocessorStatus const> TcamManagerSm::attachedCoprocessorDel() {
  return attachedCoprocessor_.remove();
}

Mox::Clock const* TcamManagerSm::clock() const { return clock_.get(); }

void TcamManagerSm::clockIs(Mox::Ptr<Mox::Clock const> const& clock) { clock_.setAndHandle(clock); }

Mox::Ptr<Mox::Clock const> TcamManagerSm::clockDel() { return clock_.remove(); }

void TcamManagerSm::newLocalStatus(Mox::Ptr<LocalStatus const> const& localStatus) {
  localStatus_.create(localStatus);
}

void TcamManagerSm::newCmdRingConfig(Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig) {
  cmdRingConfig_.create(cmdRingConfig);
}

void TcamManagerSm::newCmdRingStatus(Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus) {
  cmdRingStatus_.create(cmdRingStatus);
}

void TcamManagerSm::newAgentInterruptData(
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData const> const& data) {
  agentInterruptData_.create(data);
}

void TcamManagerSm::newAttachedCoprocessor(
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status) {
  attachedCoprocessor_.create(status);
}

void TcamManagerSm::newClock(Mox::Ptr<Mox::Clock const> const& clock) { clock_.create(clock); }

Mox::Seconds TcamManagerSm::downloadTime() const {
  // The wake-up time lives in the clock's reactor and the manager keeps no copy, so a time set
  // while there is no clock is dropped.
  return clock_.reactor() ? clock_.reactor()->timeMin() : Mox::never;
}

// Without a clock the pending downloads wait for one: a clock that attaches runs them at once.
void TcamManagerSm::downloadTimeIs(Mox::Seconds time) {
  if (clock_.reactor()) clock_.reactor()->timeMinIs(time);
}

void TcamManagerSm::enqueue(Mox::Ptr<Cmdpipe::SchanCmds> const& batch) {
  // The batch is handed over before the version rises by one, so that whoever acts on the new
  // version finds the batch already there.
  cmdRingConfig_->doCmdBatchEnq(batch);
  cmdRingConfig_->enqVersionInc(1);
}

Mox::Ptr<Cmdpipe::CoprocessorStatus> TcamManagerSm::coprocessorsInDownloadIs(
    Mox::Name const& name) {
  // Asking again for the name already held returns the same entity, with its waiting coprocessors.
  // Another name discards the old entity and whatever still waited in it.
  if (coprocessorsInDownload_ && coprocessorsInDownload_->name() == name) {
    return coprocessorsInDownload_;
  }
  coprocessorsInDownloadDel();
  coprocessorsInDownload_ = newCoprocessorsInDownload(name);
  return coprocessorsInDownload_;
}

Mox::Ptr<Cmdpipe::CoprocessorStatus> TcamManagerSm::newCoprocessorsInDownload(
    Mox::Name const& name) {
  return Mox::make<Cmdpipe::CoprocessorStatus>(name);
}

Mox::Ptr<Cmdpipe::CoprocessorStatus> TcamManagerSm::coprocessorsInDownloadDel() {
  // The member is cleared before the entity loses its parent, so the manager no longer refers to
  // it by then. The local pointer keeps it alive for the caller; the result is null if there was
  // none.
  Mox::Ptr<Cmdpipe::CoprocessorStatus> removed = std::exchange(coprocessorsInDownload_, nullptr);
  if (removed) removed->parentIs(nullptr);
  return removed;
}

ResourceDir::Walk TcamManagerSm::machines() const { return resourceDir_->walk(); }

LocalTcamGrant TcamManagerSm::localGrant(TcamReqKey const& tcamReqKey) const {
  // Returned by value, the grant stays valid if a handler changes or removes the status later.
  // Without a status the caller gets a default-built grant instead of a null pointer.
  return localStatus() ? localStatus()->grant(tcamReqKey) : LocalTcamGrant();
}

Mox::Ptr<ResourceStatus const> TcamManagerSm::localResource(ResourceType type) const {
  return localStatus() ? localStatus()->resource(type) : nullptr;
}

Mox::Ptr<Kbp::TcamStatus const> TcamManagerSm::localKbpStatus() const {
  // Callers must test for null. They take it to mean that there are no KBP records:
  // udaInfoPublished then answers true and udaInfoLost false.
  return Mox::dynamicCast<Kbp::TcamStatus const>(localResource(ResourceType::kbpTcam));
}

void TcamManagerSm::handleInitialized() {
  MOX_TRACE(8, "TcamManagerSm::", "handleInitialized");
  // Set first, because the replay below returns at once while this is false, and the start would
  // program nothing.
  initialized_ = true;
  downloadTimeIs(Mox::never);
  coprocessorsInDownloadIs(pendingDownloadsName);
  allocateDataBuffer();
  // The machines need the buffer's address before the replay, which has them queue batches; until
  // the allocation above succeeds the address is still 0.
  for (Mox::Ptr<ResourceSm> const& machine : machines()) machine->dataDmaAddrIs(dataDmaAddr_);
  handleTcamGrant();
  handleCoprocessor();
  // This comes last, after the replay has had the machines queue their grant batches.
  downloadAtStart();
}

// The buffer is kept for the life of the process, and found again by an agent that restarts.
void TcamManagerSm::allocateDataBuffer() {
  // The call yields the address that the chips use for DMA, with 0 for failure. The manager's own
  // pointer to the same memory comes from the mapping below.
  dataDmaAddr_ = bufpin_alloc_func(dataBufName, dataBufSize, dmaBufferOwner());
  if (dataDmaAddr_ == 0) {
    throw Mox::Exception(Mox::concat("the DMA buffer ", dataBufName, " cannot be allocated"));
  }
  dataBuf_ = bufpin_map(dataBufName, writableMapping, 0, 0);
  if (!dataBuf_) {
    throw Mox::Exception(Mox::concat("the DMA buffer ", dataBufName, " cannot be mapped"));
  }
  // A restarted agent finds the earlier buffer with its old contents, so all 0x4000 (16384) bytes
  // are cleared here, which is why the mapping must be writable. It happens before
  // handleInitialized gives the machines the address.
  std::memset(dataBuf_, 0, dataBufSize);
}

void TcamManagerSm::doVerify() { MOX_TRACE(8, "TcamManagerSm::", "doVerify"); }

}  // namespace Hardware::Pelo::AradTcam
