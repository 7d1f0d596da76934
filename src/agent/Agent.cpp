/*
 * Starts the TCAM agent in two stages and takes it down again. doInit states the mounts and
 * returns; the mount group later calls doMountsComplete from the activity loop, and a complete
 * group leads on to startWith. That fetches the mounted entities, makes the agent's own children
 * and gives both to AgentSm as its inputs. The setters for children can be repeated: they return
 * the existing child while its name or inputs are unchanged.
 */
#include "agent/Agent.h"

#include <array>
#include <cstdlib>
#include <iostream>

#include "agent/FatalStartUp.h"
#include "alloc/PeloTcamAgentUnit.h"
#include "brisklog/Brisklog.h"
#include "hostkit/AgentFactory.h"
#include "hostkit/Process.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The paths of the mounts. The cell's own paths follow its prefix without a separator.
constexpr char pciDeviceStatusPath[] = "cell/%d/hardware/pciDeviceStatusDir";
constexpr char requestPath[] = "hardware/pelo/tcam/request";
constexpr char cellCoprocessorPath[] = "/hardware/cmdpipe/coprocessor/bcmaccel";
constexpr char commonStatusPath[] = "hardware/pelo/tcam/pmfInfo/common/status";
constexpr char pmfInfoPath[] = "hardware/pelo/tcam/pmfInfo";
constexpr char grantStatusPath[] = "hardware/pelo/tcam/grantStatus";
constexpr char tcamCoprocessorPath[] = "/hardware/pelo/tcam/coprocessor";
constexpr char fapInterruptPath[] = "hardware/pelo/interrupt/fap";
constexpr char platformStatusPath[] = "hardware/pelo/system/status/pelo";

// The FAP interrupts after which the TCAM profiles are downloaded again.
constexpr std::array<U32, 3> tcamInterrupts{10419, 10420, 10435};

// The binary trace: ten parts of 32 KiB, records of at most 24 words.
constexpr Brisklog::SizeSpec binaryTraceSizes{32, 32, 32, 32, 32, 32, 32, 32, 32, 32};
constexpr U32 binaryTraceRecordWords = 24;

// The supervisor may rely on this status after failed mounts.
constexpr int mountsFailedExit = 0;
constexpr unsigned mountsFailedPause = 1;

// Cell 1 gives "cell/1/hardware/pciDeviceStatusDir". The constant must keep its "%d", which the
// replacement relies on finding.
Mox::String8 pciDeviceStatusDir(U16 cellId) {
  Mox::String8 path = pciDeviceStatusPath;
  return path.replace(path.find("%d"), 2, std::to_string(cellId));
}

// Finds the entity that a mount holds. When it is missing or of another type, it says so on
// standard error, ends the process and is false.
template <class T>
bool found(Mox::Ptr<T>& entity, Velm::EntityManager const& entityManager, Mox::String8 const& path,
           char const* typeName) {
  // The cast gives null both for a missing entity and for one of another type, so one test covers
  // the two cases. The result lets the caller stop even if the exit call should return.
  entity = Mox::dynamicCast<T>(entityManager.getEntity(path));
  if (!entity) exitForFatalStartUp(Mox::concat("the mount ", path, " holds no ", typeName));
  return entity != nullptr;
}

}  // namespace

// The children are taken down explicitly: leaving agentSm_ to the destruction of its field would
// skip agentSmDel, which turns its notifications off.
Agent::~Agent() {
  localConfigDel();
  localStatusDel();
  aradTcamStatusDel();
  kbpTcamStatusDel();
  kbpLsnStatusDel();
  cmdRingConfigDel();
  cmdRingStatusDel();
  attachedCoprocessorDel();
  agentInterruptDataDel();
  agentSmDel();
}

Mox::Ptr<Agent> agentFactory(Mox::Name name) { return Mox::make<Agent>(std::move(name)); }

// The file name's "-%d" is the binary trace's to fill with the process's number.
void Agent::doInit() {
  MOX_TRACE(0, "Agent::", "doInit");
  // The presence of the variable counts, not its value: setting it to "0" turns the binary trace
  // off too.
  if (!std::getenv("BRISKLOG_DISABLE")) {
    // An agent named "Tcam" gets "Tcam-%d.blg", or plain "Tcam.blg" when BRISKLOGDIR is set.
    Mox::String8 const fileName =
        Mox::concat(name(), std::getenv("BRISKLOGDIR") ? "" : "-%d", ".blg");
    Brisklog::initialize(fileName, binaryTraceSizes, nullptr, 0, binaryTraceRecordWords);
  }
  Mox::Ptr<Velm::MountGroup> const group = entityManager()->getMountGroup(this);
  // The type names must match the classes exactly, since MountGroup compares them with the
  // entity's own dynamic type and would refuse a derived class. startWith does not fetch this
  // first entity, yet one of the wrong type here still fails the whole group, while an empty path
  // does not.
  group->doMount({pciDeviceStatusDir(cellId()), "Hardware::PciDeviceStatusDir", "r"});
  group->doMount({requestPath, "Mox::Dir", "ri"});
  group->doMount({cellPath() + cellCoprocessorPath, "Cmdpipe::CoprocessorStatus", "r"});
  group->doMount({commonStatusPath, "Hardware::Pelo::AradTcam::TcamDbStatusDir", "r"});
  group->doMount({pmfInfoPath, "Mox::Dir", "ri"});
  group->doMount({grantStatusPath, "Hardware::Pelo::AradTcam::GrantStatus", "w"});
  group->doMount({cellPath() + tcamCoprocessorPath, "Cmdpipe::CoprocessorStatus", "w"});
  group->doMount({fapInterruptPath, "Pelo::Interrupts::PeloInterruptStatus", "ri"});
  group->doMount({platformStatusPath, "Hardware::Pelo::Status", "r"});
  // Not synchronous, so doMountsComplete cannot run before doInit has returned. The local Ptr may
  // go then, as the deferred call holds the group.
  group->doClose(false, "", 0.0);
}

void Agent::doMountsComplete(Velm::MountStatus status,
                             Mox::Ptr<Velm::EntityManager> const& entityManager) {
  MOX_TRACE(0, "Agent::", "doMountsComplete");
  // Anything but complete counts as a failure, none included.
  if (status != Velm::MountStatus::complete) {
    mountsFailed();
    // Keeps startWith from running on mounts that are not there, should mountsFailed return.
    return;
  }
  startWith(*entityManager);
}

void Agent::mountsFailed() {
  // std::cerr flushes after each output, so the message is out before the process ends.
  std::cerr << "Mounts failed, fatal error, exiting\n";
  Hostkit::processSleep(mountsFailedPause);
  Hostkit::processExit(mountsFailedExit);
}

// Every mount is looked at before anything is made, so that an agent with a mount missing makes
// nothing at all.
void Agent::startWith(Velm::EntityManager const& entityManager) {
  Mox::Ptr<TcamDbStatusDir> commonStatus;
  Mox::Ptr<Mox::Dir> pmfInfoDir;
  Mox::Ptr<GrantStatus> grantStatus;
  Mox::Ptr<Mox::Dir> requestDir;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> coprocessorStatus;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> tcamCoprocessor;
  Mox::Ptr<Status> platform;
  Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> fapInterruptStatus;
  // A complete group does not prove that the entities exist, because a path that holds nothing
  // mounts as well; hence this second look. The chain stops at the first one not found, so one
  // mount is reported even when several are missing.
  bool const allFound =
      found(commonStatus, entityManager, commonStatusPath,
            "Hardware::Pelo::AradTcam::TcamDbStatusDir") &&
      found(pmfInfoDir, entityManager, pmfInfoPath, "Mox::Dir") &&
      found(grantStatus, entityManager, grantStatusPath, "Hardware::Pelo::AradTcam::GrantStatus") &&
      found(requestDir, entityManager, requestPath, "Mox::Dir") &&
      found(coprocessorStatus, entityManager, cellPath() + cellCoprocessorPath,
            "Cmdpipe::CoprocessorStatus") &&
      found(tcamCoprocessor, entityManager, cellPath() + tcamCoprocessorPath,
            "Cmdpipe::CoprocessorStatus") &&
      found(platform, entityManager, platformStatusPath, "Hardware::Pelo::Status") &&
      found(fapInterruptStatus, entityManager, fapInterruptPath,
            "Pelo::Interrupts::PeloInterruptStatus");
  if (!allFound) return;

  localConfigIs("localConfig");
  localStatusIs("localStatus", commonStatus, grantStatus, platform, pmfInfoDir);
  // The resources are given to this particular LocalStatus, so localStatusIs has to come first.
  // Code that makes localStatusIs replace the object must hand them over again.
  localStatus_->resourceIs(aradTcamStatusIs());
  localStatus_->resourceIs(kbpTcamStatusIs());
  localStatus_->resourceIs(kbpLsnStatusIs());
  cmdRingConfigIs("cmdRingConfig");
  cmdRingStatusIs("cmdRingStatus");
  attachedCoprocessorIs("attachedCoprocessor");
  agentInterruptDataIs("agentInterruptData");
  // Entered before AgentSm is made, so that it finds the full set of interrupts from the start.
  for (U32 const interrupt : tcamInterrupts) {
    agentInterruptData_->interruptIs(static_cast<::Pelo::Interrupts::PeloInterruptId>(interrupt),
                                     true);
  }
  // Comes last because it takes the fields that the calls above have filled. Designated
  // initialisers must follow the order in which AgentSm::Inputs declares its members, so a new
  // input goes in at its declared place.
  agentSmWith({
      .tcamRequestConfigDir = requestDir,
      .localConfig = localConfig_,
      .localStatus = localStatus_,
      .commonStatus = commonStatus,
      .pmfInfoDir = pmfInfoDir,
      .grantStatus = grantStatus,
      .cmdRingConfig = cmdRingConfig_,
      .cmdRingStatus = cmdRingStatus_,
      .redundancyStatus = redundancyStatus(),
      .agentInterruptData = agentInterruptData_,
      .fapInterruptStatus = fapInterruptStatus,
      .coprocessorStatus = coprocessorStatus,
      .tcamCoprocessor = tcamCoprocessor,
      .attachedCoprocessor = attachedCoprocessor_,
      .hwPeloStatus = platform,
  });
}

// Makes a child and ties it to this agent, but stores it in no field; that is left to the caller.
template <class T, class... Args>
Mox::Ptr<T> Agent::newChild(Mox::AttributeId id, Args const&... args) {
  Mox::Ptr<T> const child = Mox::make<T>(args...);
  child->parentAttrIdIs(id);
  child->parentIs(this);
  return child;
}

// Asking again for the same name returns the existing child with whatever state it has gathered.
// Another name drops the old child first and then makes a fresh one, so nothing carries over and
// Ptrs held elsewhere still point to the old one.
template <class T>
Mox::Ptr<T> Agent::namedChildIs(Mox::Ptr<T>& field, Mox::AttributeId id, Mox::Name const& name) {
  if (field && field->name() == name) return field;
  childDel(field);
  field = newChild<T>(id, name);
  return field;
}

// This and the other makers below return a new child on each call and leave the agent's field as
// it is. To have the agent keep the child, use the matching setter, such as localConfigIs.
Mox::Ptr<LocalConfig> Agent::newLocalConfig(Mox::Name const& name) {
  return newChild<LocalConfig>(localConfigAttr, name);
}

Mox::Ptr<LocalStatus> Agent::newLocalStatus(Mox::Name const& name,
                                            Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
                                            Mox::Ptr<GrantStatus> const& grantStatus,
                                            Mox::Ptr<Status const> const& hwPeloStatus,
                                            Mox::Ptr<Mox::Dir const> const& pmfInfoDir) {
  return newChild<LocalStatus>(localStatusAttr, name, commonStatus, grantStatus, hwPeloStatus,
                               pmfInfoDir);
}

Mox::Ptr<AradTcamStatus> Agent::newAradTcamStatus() {
  return newChild<AradTcamStatus>(aradTcamStatusAttr);
}

Mox::Ptr<Kbp::TcamStatus> Agent::newKbpTcamStatus() {
  return newChild<Kbp::TcamStatus>(kbpTcamStatusAttr);
}

Mox::Ptr<Kbp::LsnStatus> Agent::newKbpLsnStatus() {
  return newChild<Kbp::LsnStatus>(kbpLsnStatusAttr);
}

Mox::Ptr<Cmdpipe::CmdRingConfig> Agent::newCmdRingConfig(Mox::Name const& name) {
  return newChild<Cmdpipe::CmdRingConfig>(cmdRingConfigAttr, name);
}

Mox::Ptr<Cmdpipe::CmdRingStatus> Agent::newCmdRingStatus(Mox::Name const& name) {
  return newChild<Cmdpipe::CmdRingStatus>(cmdRingStatusAttr, name);
}

Mox::Ptr<Cmdpipe::CoprocessorStatus> Agent::newAttachedCoprocessor(Mox::Name const& name) {
  return newChild<Cmdpipe::CoprocessorStatus>(attachedCoprocessorAttr, name);
}

Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> Agent::newAgentInterruptData(
    Mox::Name const& name) {
  return newChild<::Pelo::Interrupts::AgentInterruptData>(agentInterruptDataAttr, name);
}

Mox::Ptr<LocalConfig> Agent::localConfigIs(Mox::Name const& name) {
  return namedChildIs(localConfig_, localConfigAttr, name);
}

Mox::Ptr<LocalStatus> Agent::localStatusIs(Mox::Name const& name,
                                           Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
                                           Mox::Ptr<GrantStatus> const& grantStatus,
                                           Mox::Ptr<Status const> const& hwPeloStatus,
                                           Mox::Ptr<Mox::Dir const> const& pmfInfoDir) {
  // The name alone is not enough here: LocalStatus is constructed with the four entities, so a
  // change in any of them calls for a new object. An argument added to the constructor must be
  // compared here too, or a stale object would be returned.
  bool const same =
      localStatus_ && localStatus_->name() == name &&
      localStatus_->commonStatus() == commonStatus && localStatus_->grantStatus() == grantStatus &&
      localStatus_->hwPeloStatus() == hwPeloStatus && localStatus_->pmfInfoDir() == pmfInfoDir;
  if (same) return localStatus_;
  localStatusDel();
  localStatus_ = newLocalStatus(name, commonStatus, grantStatus, hwPeloStatus, pmfInfoDir);
  return localStatus_;
}

// With no name or inputs to compare, this child and the two KBP ones below are made on first use
// and then returned unchanged until they are deleted.
Mox::Ptr<AradTcamStatus> Agent::aradTcamStatusIs() {
  if (!aradTcamStatus_) aradTcamStatus_ = newAradTcamStatus();
  return aradTcamStatus_;
}

Mox::Ptr<Kbp::TcamStatus> Agent::kbpTcamStatusIs() {
  if (!kbpTcamStatus_) kbpTcamStatus_ = newKbpTcamStatus();
  return kbpTcamStatus_;
}

Mox::Ptr<Kbp::LsnStatus> Agent::kbpLsnStatusIs() {
  if (!kbpLsnStatus_) kbpLsnStatus_ = newKbpLsnStatus();
  return kbpLsnStatus_;
}

Mox::Ptr<Cmdpipe::CmdRingConfig> Agent::cmdRingConfigIs(Mox::Name const& name) {
  return namedChildIs(cmdRingConfig_, cmdRingConfigAttr, name);
}

Mox::Ptr<Cmdpipe::CmdRingStatus> Agent::cmdRingStatusIs(Mox::Name const& name) {
  return namedChildIs(cmdRingStatus_, cmdRingStatusAttr, name);
}

Mox::Ptr<Cmdpipe::CoprocessorStatus> Agent::attachedCoprocessorIs(Mox::Name const& name) {
  return namedChildIs(attachedCoprocessor_, attachedCoprocessorAttr, name);
}

Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> Agent::agentInterruptDataIs(
    Mox::Name const& name) {
  return namedChildIs(agentInterruptData_, agentInterruptDataAttr, name);
}

Mox::Ptr<AgentSm> Agent::agentSmWith(AgentSm::Inputs const& inputs) {
  if (agentSm_ && agentSm_->inputs() == inputs) return agentSm_;
  // Made before the old one is deleted, so if newAgentSm throws, the old AgentSm stays in place
  // with its notifications still on. The two therefore exist side by side for a moment, unlike a
  // replaced LocalStatus, which goes before its successor is made.
  Mox::Ptr<AgentSm> const made = newAgentSm(inputs);
  agentSmDel();
  agentSm_ = made;
  return agentSm_;
}

Mox::Ptr<AgentSm> Agent::agentSmDel() {
  // The field is emptied first, so code reached while the notifications are turned off no longer
  // finds an AgentSm here. They are turned off explicitly because the returned Ptr, or one held
  // elsewhere, can keep the object alive. Without an AgentSm this does nothing and returns null.
  Mox::Ptr<AgentSm> removed = std::exchange(agentSm_, nullptr);
  if (removed) removed->hasNotificationActiveIs(false);
  return removed;
}

}  // namespace Hardware::Pelo::AradTcam

// The entry point as a host finds it, by its unmangled name: the one name the library exports.
extern "C" [[gnu::visibility("default")]] Hostkit::AgentFactory const agentFactory =
    [](Mox::Name name) -> Mox::Ptr<Hostkit::CAgent> {
  // The qualified name is needed: a bare agentFactory would mean the object being defined here,
  // not the function in the namespace. The returned Ptr<Agent> converts to the
  // Ptr<Hostkit::CAgent> that the host works with.
  return Hardware::Pelo::AradTcam::agentFactory(std::move(name));
};
