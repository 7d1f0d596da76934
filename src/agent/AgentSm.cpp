/*
 * Waits until the redundancy state lets the agent work and the platform status is there, then
 * builds the machines of the agent once, in order of dependence. The constructor and the
 * redundancy reactor both lead to handleRedundancyStatus, which asks mayWork and then calls build.
 * The machines share the local status, the command ring's config and status, and the resource
 * directory, so these are filled or made before the machines that take them. A failure while
 * building drops what was made and ends the process. A change of the TCAM key version later ends
 * it too, except in simulation.
 */
#include "agent/AgentSm.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <utility>

#include "agent/FatalStartUp.h"
#include "agent/LogCatalog.h"
#include "alloc/AradTcamSm.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "brisklog/Brisklog.h"
#include "bufpin/Bufpin.h"
#include "hostkit/Process.h"
#include "kbp/KbpLsnSm.h"
#include "kbp/KbpTcamSm.h"
#include "kbp/KbpUda.h"
#include "mox/ActivityLoop.h"

namespace Hardware::Pelo::AradTcam {
namespace {

using Redundancy::RedundancyMode;
using Redundancy::RedundancyProtocol;

// mayWork looks this stage up by name and also writes the name to the log.
constexpr char criticalServicesStage[] = "CriticalServices";

// The databases whose information is the same on every slice, in the order they are marked.
constexpr std::array<U32, 7> invariantDbs{23, 24, 28, 27, 26, 9, 29};

constexpr char cmdRingBufName[] = "PeloTcam-cmdring";
constexpr char cmdRingName[] = "AradTcam";
constexpr char cmdRingPairsName[] = "tcam";
constexpr char cmdRingSmName[] = "bcmaccel";
constexpr U32 cmdRingBatchesPerTurn = 3;
constexpr int writableMapping = 1;

// The supervisor restarts an agent that leaves for new TCAM profiles.
constexpr int expectedExit = 0;

}  // namespace

// The mode, the protocol and the stage can change in any order, so each change runs the whole test
// again instead of judging its own value.
class AgentSm::MoxRedundancyStatus
    : public Mox::Reactor<AgentSm, Redundancy::RedundancyStatus::NotifieeConst> {
  void onProtocol() override { forward(&AgentSm::handleRedundancyStatus); }
  void onMode() override { forward(&AgentSm::handleRedundancyStatus); }
  // The name of the stage is ignored here, since mayWork looks up the one stage it needs. A change
  // of another stage costs one more test and nothing else.
  void onSwitchoverStage(Mox::String8 const&) override {
    forward(&AgentSm::handleRedundancyStatus);
  }
  void onAttach() override { forward(&AgentSm::handleRedundancyStatus); }
};

// The key version is the only attribute of the platform status that this machine reacts to; the
// rest is read when it is needed.
class AgentSm::MoxHwPeloStatus : public Mox::Reactor<AgentSm, Status::Notifiee> {
  void onTcamKeyVersion() override { forward(&AgentSm::handleTcamKeyVersion); }
  void onAttach() override { forward(&AgentSm::handleTcamKeyVersion); }
};

AgentSm::AgentSm(Inputs const& inputs)
    : tcamRequestConfigDir_(inputs.tcamRequestConfigDir),
      localConfig_(inputs.localConfig),
      localStatus_(inputs.localStatus),
      commonStatus_(inputs.commonStatus),
      pmfInfoDir_(inputs.pmfInfoDir),
      grantStatus_(inputs.grantStatus),
      cmdRingConfig_(inputs.cmdRingConfig),
      cmdRingStatus_(inputs.cmdRingStatus),
      redundancyStatus_(*this, inputs.redundancyStatus),
      agentInterruptData_(inputs.agentInterruptData),
      fapInterruptStatus_(inputs.fapInterruptStatus),
      coprocessorStatus_(inputs.coprocessorStatus),
      tcamCoprocessor_(inputs.tcamCoprocessor),
      attachedCoprocessor_(inputs.attachedCoprocessor),
      hwPeloStatus_(*this, inputs.hwPeloStatus) {
  // Runs in the body, when the members and both reactors exist. If the inputs already allow work,
  // the whole build happens inside this constructor, so making the machine can take long and can
  // end the process.
  handleInitialized();
}

AgentSm::~AgentSm() {
  moxDoZombieReactors(true);
  if (resourceDir_) resourceDir_->parentIs(nullptr);
  // fapHandlerSmIs hands the handler out, so another holder may keep it alive after this machine.
  // Switching it off here stops it in that case as well.
  if (fapHandlerSm_) fapHandlerSm_->hasNotificationActiveIs(false);
}

// The redundancy and platform status come from their reactors and not from plain fields, so the
// result shows a later replacement or removal of either. The other thirteen are the pointers held
// in fields.
AgentSm::Inputs AgentSm::inputs() const {
  return {
      .tcamRequestConfigDir = tcamRequestConfigDir_,
      .localConfig = localConfig_,
      .localStatus = localStatus_,
      .commonStatus = commonStatus_,
      .pmfInfoDir = pmfInfoDir_,
      .grantStatus = grantStatus_,
      .cmdRingConfig = cmdRingConfig_,
      .cmdRingStatus = cmdRingStatus_,
      .redundancyStatus = redundancyStatus(),
      .agentInterruptData = agentInterruptData_,
      .fapInterruptStatus = fapInterruptStatus_,
      .coprocessorStatus = coprocessorStatus_,
      .tcamCoprocessor = tcamCoprocessor_,
      .attachedCoprocessor = attachedCoprocessor_,
      .hwPeloStatus = hwPeloStatus(),
  };
}

void AgentSm::hasNotificationActiveIs(bool on) {
  if (on == hasNotificationActive()) return;
  StateMachine::hasNotificationActiveIs(on);
  // The handler has a switch of its own, which fapHandlerSmIs turns on, so it has to be told when
  // this machine goes on or off. Before the build there is no handler, and only the machine's own
  // switch changes.
  if (fapHandlerSm_) fapHandlerSm_->hasNotificationActiveIs(on);
}

Redundancy::RedundancyStatus const* AgentSm::redundancyStatus() const {
  return redundancyStatus_.get();
}

void AgentSm::redundancyStatusIs(Mox::Ptr<Redundancy::RedundancyStatus const> const& status) {
  // Handled at once, because the new status may already meet the condition that
  // handleRedundancyStatus was waiting for.
  redundancyStatus_.setAndHandle(status);
}

Mox::Ptr<Redundancy::RedundancyStatus const> AgentSm::redundancyStatusDel() {
  return redundancyStatus_.remove();
}

Status* AgentSm::hwPeloStatus() const { return hwPeloStatus_.get(); }

// A reactor made here runs no handler: the key version it starts with is the agent's own.
void AgentSm::hwPeloStatusIs(Mox::Ptr<Status> const& status) { hwPeloStatus_.set(status); }

Mox::Ptr<Status> AgentSm::hwPeloStatusDel() { return hwPeloStatus_.remove(); }

void AgentSm::newRedundancyStatus(Mox::Ptr<Redundancy::RedundancyStatus const> const& status) {
  redundancyStatus_.create(status);
}

void AgentSm::newHwPeloStatus(Mox::Ptr<Status> const& status) { hwPeloStatus_.create(status); }

// Made at the first call and kept. build() asks again, which makes a fresh directory if
// resourceDirDel has taken the first one away.
Mox::Ptr<ResourceDir> AgentSm::resourceDirIs() {
  if (!resourceDir_) resourceDir_ = newResourceDir();
  return resourceDir_;
}

Mox::Ptr<ResourceDir> AgentSm::newResourceDir() { return resourceDirFactory(); }

Mox::Ptr<ResourceDir> AgentSm::resourceDirDel() {
  Mox::Ptr<ResourceDir> removed = std::exchange(resourceDir_, nullptr);
  if (removed) removed->parentIs(nullptr);
  return removed;
}

Mox::Ptr<Cmdpipe::CmdpipeCmdRing> AgentSm::cmdRingIs(Mox::String8 const& name, U32 dmabufSize,
                                                     U64 const& dmabufRawPtr,
                                                     U32 dmabufDmaAddress) {
  // This comparison comes first, so asking again for the ring already held returns it without
  // looking at the buffer. A difference in just one of the four values leads on to the check
  // below.
  if (cmdRing_ && cmdRing_->name() == name && cmdRing_->dmabufSize() == dmabufSize &&
      cmdRing_->dmabufRawPtr() == dmabufRawPtr &&
      cmdRing_->dmabufDmaAddress() == dmabufDmaAddress) {
    return cmdRing_;
  }
  // The same conversion as in buildCmdRing, so that the two numbers can be compared directly.
  auto const ownBuffer = static_cast<U64>(reinterpret_cast<std::uintptr_t>(cmdBuf_));
  // A new ring must start at the mapped buffer and have exactly its size; half of cmdRingSize at
  // the right address is refused too. Before buildCmdRing has mapped the buffer, every new ring is
  // refused. The throw comes before the assignment, so a ring already held stays.
  if (!cmdBuf_ || dmabufRawPtr != ownBuffer || dmabufSize != cmdRingSize) {
    Mox::throwRangeException(
        Mox::concat("the command ring ", name, " lies outside the buffer ", cmdRingBufName));
  }
  cmdRing_ = newCmdRing(name, dmabufSize, dmabufRawPtr, dmabufDmaAddress);
  return cmdRing_;
}

Mox::Ptr<Cmdpipe::CmdpipeCmdRing> AgentSm::newCmdRing(Mox::String8 const& name, U32 dmabufSize,
                                                      U64 const& dmabufRawPtr,
                                                      U32 dmabufDmaAddress) {
  return Mox::make<Cmdpipe::CmdpipeCmdRing>(name, dmabufSize, dmabufRawPtr, dmabufDmaAddress);
}

Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> AgentSm::fapHandlerSmIs(
    Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus const> const& peloInterruptStatus,
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData,
    Mox::Seconds const& quietPeriod) {
  // A handler is kept only if all three values match. Another quiet period alone, say 10 seconds
  // in place of 5, gives a new handler.
  if (fapHandlerSm_ && fapHandlerSm_->peloInterruptStatus() == peloInterruptStatus &&
      fapHandlerSm_->agentInterruptData() == agentInterruptData &&
      fapHandlerSm_->quietPeriod() == quietPeriod) {
    return fapHandlerSm_;
  }
  fapHandlerSm_ = newFapHandlerSm(peloInterruptStatus, agentInterruptData, quietPeriod);
  fapHandlerSm_->hasNotificationActiveIs(true);
  return fapHandlerSm_;
}

Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> AgentSm::newFapHandlerSm(
    Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus const> const& peloInterruptStatus,
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData,
    Mox::Seconds const& quietPeriod) {
  return ::Pelo::Interrupts::PeloHandlerSm::PeloHandlerSmIs(peloInterruptStatus, agentInterruptData,
                                                            quietPeriod);
}

Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> AgentSm::fapHandlerSmDel() {
  Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> removed = std::exchange(fapHandlerSm_, nullptr);
  if (removed) removed->hasNotificationActiveIs(false);
  return removed;
}

void AgentSm::handleInitialized() {
  MOX_TRACE(8, "AgentSm::", "handleInitialized");
  // Must be set before handleRedundancyStatus below, which may build at once: initLocalDbInfo
  // returns without doing anything while this is false.
  initialized_ = true;
  resourceDirIs();
  handleRedundancyStatus();
}

void AgentSm::handleRedundancyStatus() {
  Mox::Ptr<AgentSm> const self = this;
  MOX_TRACE(8, "AgentSm::", "handleRedundancyStatus");
  // mayWork is asked first, so its trace and log lines are written for changes after the build as
  // well. built_ then keeps a later change of mode from building a second set.
  if (!mayWork() || built_) return;
  if (!hwPeloStatus()) {
    MOX_TRACE(0, "AgentSm::", "handleRedundancyStatus", " waits for the platform status");
    return;
  }
  build();
}

// Active, or switching over with the critical services up where the switchover is staged.
bool AgentSm::mayWork() const {
  Redundancy::RedundancyStatus const* const redundancy = redundancyStatus();
  if (!redundancy) {
    MOX_TRACE(0, "AgentSm::", "handleRedundancyStatus", " waits for the redundancy status");
    return false;
  }
  RedundancyMode const mode = redundancy->mode();
  RedundancyProtocol const protocol = redundancy->protocol();
  MOX_TRACE(0, "Redundancy mode: ", mode, " Redundancy protocol: ", protocol);
  // Active is enough under any protocol. Switchover is enough unless the protocol is staged, when
  // the stage must be present too. Any other mode waits for the next change.
  if (mode != RedundancyMode::active && mode != RedundancyMode::switchover) return false;
  Brisklog::write("Redundancy mode: %p", mode == RedundancyMode::active ? "active" : "switchover");
  bool const staged = mode == RedundancyMode::switchover && protocol == RedundancyProtocol::staged;
  if (staged && !redundancy->switchoverStage(criticalServicesStage)) {
    Brisklog::write("%p stage not present yet in switchover mode", criticalServicesStage);
    return false;
  }
  return true;
}

// Each machine takes in its inputs as it is made. What cannot be built ends the process, and
// nothing of it stays behind to run.
void AgentSm::build() {
  // Set before the work starts, so a handler that runs during the build cannot enter it again. It
  // stays set after a failure.
  built_ = true;
  try {
    resourceDirIs();
    // Comes before the machines, which take in the local status as they are made.
    initLocalDbInfo();
    resourceDir_->smIs(
        aradTcamSmFactory(localConfig_, localStatus_, pmfInfoDir_, hwPeloStatus(), cmdRingConfig_));
    resourceDir_->smIs(Kbp::tcamSmFactory(localConfig_, localStatus_, pmfInfoDir_, hwPeloStatus(),
                                          cmdRingConfig_));
    resourceDir_->smIs(
        Kbp::lsnSmFactory(localConfig_, localStatus_, pmfInfoDir_, hwPeloStatus(), cmdRingConfig_));
    // Takes the resource directory, so it follows the three machines that are put there above.
    tcamAllocationSm_ = tcamAllocationSmFactory(localConfig_, localStatus_, resourceDir_);
    tcamRequestInputDirSm_ =
        tcamRequestInputDirSmFactory(tcamRequestConfigDir_, localConfig_, localStatus_);
    buildCmdRing();
    Mox::Ptr<Mox::Clock const> const clock = Mox::activityLoop().clock();
    tcamManagerSm_ = TcamManagerSm::TcamManagerSmIs(managerInputs(clock));
    fapHandlerSmIs(fapInterruptStatus_, agentInterruptData_, quietPeriod_);
    tcamParitySm_ = tcamParitySmFactory(localStatus_, cmdRingConfig_, cmdRingStatus_,
                                        tcamCoprocessor_, hwPeloStatus(), clock);
    deleteGrantsOfOtherKeyVersions();
  } catch (std::exception const& failure) {
    // The exception object lives until the end of this block, so its text can still be read after
    // the machines are gone.
    dropBuilt();
    exitForFatalStartUp(failure.what());
  }
}

// The ring starts empty, in a buffer that stays for the life of the process.
void AgentSm::buildCmdRing() {
  U32 const busAddress = bufpin_alloc_func(cmdRingBufName, cmdRingSize, dmaBufferOwner());
  // A bus address of 0 is how a failed allocation shows; a failed mapping shows as a null pointer
  // below.
  if (busAddress == 0) {
    throw Mox::Exception(Mox::concat("the DMA buffer ", cmdRingBufName, " cannot be allocated"));
  }
  // Kept in a member because cmdRingIs checks later rings against this address.
  cmdBuf_ = bufpin_map(cmdRingBufName, writableMapping, 0, 0);
  if (!cmdBuf_) {
    throw Mox::Exception(Mox::concat("the DMA buffer ", cmdRingBufName, " cannot be mapped"));
  }
  auto const hostAddress = static_cast<U64>(reinterpret_cast<std::uintptr_t>(cmdBuf_));
  cmdRing_ = Mox::make<Cmdpipe::CmdpipeCmdRing>(cmdRingName, cmdRingSize, hostAddress, busAddress);
  // The head is moved to where the tail stands, and not to zero: with the tail at 40 the head
  // becomes 40, and no entry lies between them.
  cmdRing_->headIs(cmdRing_->tail());
  Mox::Ptr<Cmdpipe::CmdRingConfigStatusPairs> const pairs =
      Cmdpipe::cmdRingConfigStatusPairsFactory(cmdRingPairsName);
  // The config goes in first and then serves as the key under which its status is stored. The ring
  // machine below receives the finished pair.
  pairs->configEnq(cmdRingConfig_);
  pairs->statusIs(cmdRingConfig_, cmdRingStatus_);
  Mox::Ptr<Mox::Clock const> const clock = Mox::activityLoop().clock();
  cmdRingSm_ =
      Cmdpipe::cmdRingSmFactory(cmdRingSmName, pairs, coprocessorStatus_, attachedCoprocessor_,
                                cmdRing_, clock, clock, cmdRingBatchesPerTurn);
}

// The pointers are those of the moment of the call, so a platform status set later does not reach
// the manager this way. The ring itself is not passed: the manager gets the same config and status
// that buildCmdRing paired for the ring machine.
TcamManagerSm::Inputs AgentSm::managerInputs(Mox::Ptr<Mox::Clock const> const& clock) const {
  return {
      .localStatus = localStatus_,
      .grantStatus = grantStatus_,
      .resourceDir = resourceDir_,
      .tcamCoprocessor = tcamCoprocessor_,
      .cmdRingConfig = cmdRingConfig_,
      .cmdRingStatus = cmdRingStatus_,
      .agentInterruptData = agentInterruptData_,
      .fapInterruptStatus = fapInterruptStatus_,
      .attachedCoprocessor = attachedCoprocessor_,
      .hwPeloStatus = hwPeloStatus(),
      .clock = clock,
  };
}

// Grants published under another key version are for key layouts that no longer hold. Those of
// no stated version stay. The UDA information of their KBP TCAM banks goes with them, but for the
// banks that a remaining grant holds.
void AgentSm::deleteGrantsOfOtherKeyVersions() {
  // The platform status cannot be null here, since handleRedundancyStatus does not call build
  // without it.
  OlmTcam::TcamKeyVersion const current = hwPeloStatus()->tcamKeyVersion();
  Kbp::TcamBankMap removedBanks;
  for (auto const& [key, grant] : grantStatus_->grant()) {
    if (grant.tcamKeyVersion().agreesWith(current)) continue;
    // grantDel hands back the removed grant, so its banks can still be read. If the removed grants
    // hold banks 1 and 2, and 2 and 3, the map ends as 1, 2 and 3.
    removedBanks |= grantStatus_->grantDel(key).kbpTcamAllocation();
  }
  // Has to wait for the end of the loop, when the grants left are the ones that stay. If one of
  // them holds bank 3 in the example above, only the information of banks 1 and 2 goes.
  Kbp::unheldUdaInfoDel(*grantStatus_, removedBanks);
}

// Undoes build() in reverse order, so each machine goes before those made ahead of it, and the
// ring machine before its ring. The resource directory is emptied but kept, and the mapped buffer
// stays.
void AgentSm::dropBuilt() {
  tcamParitySm_ = nullptr;
  if (fapHandlerSm_) fapHandlerSm_->hasNotificationActiveIs(false);
  fapHandlerSm_ = nullptr;
  tcamManagerSm_ = nullptr;
  cmdRingSm_ = nullptr;
  cmdRing_ = nullptr;
  tcamRequestInputDirSm_ = nullptr;
  tcamAllocationSm_ = nullptr;
  if (resourceDir_) resourceDir_->smDelAll();
}

void AgentSm::initLocalDbInfo() {
  if (!initialized_) return;
  MOX_TRACE(8, "AgentSm::", "initLocalDbInfo");
  for (U32 const db : invariantDbs) localStatus_->invariantDbIs(static_cast<Database>(db), true);
  // Only the key of each entry is used; a slice for which sliceDbStatus gives null is passed over.
  for (auto const& [slice, entry] : pmfInfoDir_->entityPtr()) {
    if (auto const dbStatus = sliceDbStatus(*pmfInfoDir_, slice)) {
      localStatus_->populateLocalDbInfo(dbStatus);
    }
  }
  if (!resourceDir_) return;
  // build() calls this method before it adds its machines, so the loop has none of them to update
  // at that point. It matters for a call made once they are in the directory.
  for (auto const& [type, machine] : resourceDir_->sm()) {
    if (auto const onChip = Mox::dynamicCast<AradTcamSm>(machine)) onChip->updateTcamSharedDbs();
  }
}

void AgentSm::handleTcamKeyVersion() {
  Status const* const platform = hwPeloStatus();
  // The handler also runs when a status is attached, so it first makes sure that there is one to
  // read.
  if (!platform) return;
  MOX_TRACE(0, "AgentSm::", "handleTcamKeyVersion", ", tcamKeyVersion changed to ",
            platform->tcamKeyVersion(), ", Restarting the agent ...");
  Mox::log(PELO_EXPECTED_AGENT_EXIT, "PeloTcam", "tcam profile changed");
  // It is enough that the variable exists, whatever its value. The log line above is written in
  // simulation too, but the process goes on with the machines it has already built.
  if (std::getenv("SIMULATION_VMID")) return;
  Hostkit::processExit(expectedExit);
}

}  // namespace Hardware::Pelo::AradTcam
