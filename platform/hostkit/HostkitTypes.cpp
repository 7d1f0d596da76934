// The descriptor of the agent base. Its attributes notify, so that a generic observer of an agent
// hears each change by number.

#include "hostkit/CAgent.h"
#include "mox/TypeUnit.h"

namespace {

// Declared ahead because CAgent::_fwkType calls it, while its definition needs the address of
// CAgent::_fwkType. Both unnamed namespaces in this source are the same one, so the definition at
// the end is this very function, private to this translation unit.
Mox::TypeUnit& hostkitTypes();

}  // namespace

namespace Hostkit {

// Gets the descriptor from the unit, handing it the type's name and the lambda that declares the
// rows. Velm::Mounter is the described base: an attribute number without a row here is passed on
// to its dispatch. For example, 402 is answered by the row "warm", while 406 goes to the base.
Mox::MoxType* CAgent::_fwkType() {
  return hostkitTypes().type<CAgent, Velm::Mounter>("CAgent", [](auto& type) {
    // Each stored row ties a number to a name, a getter and a setter, so a generic write runs the
    // ordinary setter. The number must equal the one the agent notifies with: the generic
    // interface looks up the row by it and drops a change for which it finds none. Order matters
    // too, since a replay of several pending changes delivers the rows as declared, after the
    // base's. The doInit row at the end is a function: a generic read operation calls it, and it
    // forwards no changes.
    type.stored(386, "agentVelmName", &CAgent::agentVelmName, &CAgent::agentVelmNameIs)
        .stored(387, "extraArg", &CAgent::extraArg, &CAgent::extraArgIs)
        .stored(388, "warmupReportingInterval", &CAgent::warmupReportingInterval,
                &CAgent::warmupReportingIntervalIs)
        .stored(389, "agentWarmupReportReactor", &CAgent::agentWarmupReportReactor,
                &CAgent::agentWarmupReportReactorIs)
        .stored(390, "entityManager", &CAgent::entityManager, &CAgent::entityManagerIs)
        .stored(391, "glintEntityManager", &CAgent::glintEntityManager,
                &CAgent::glintEntityManagerIs)
        .stored(392, "agentGlobalConfigDirReactor", &CAgent::agentGlobalConfigDirReactor,
                &CAgent::agentGlobalConfigDirReactorIs)
        .stored(393, "agentConfigReactor", &CAgent::agentConfigReactor,
                &CAgent::agentConfigReactorIs)
        .stored(394, "agentConfigMounter", &CAgent::agentConfigMounter,
                &CAgent::agentConfigMounterIs)
        .stored(395, "agentGlobalCfgName", &CAgent::agentGlobalCfgName,
                &CAgent::agentGlobalCfgNameIs)
        .stored(396, "agentCfgName", &CAgent::agentCfgName, &CAgent::agentCfgNameIs)
        .stored(397, "agentStsName", &CAgent::agentStsName, &CAgent::agentStsNameIs)
        .stored(398, "agentDirectory", &CAgent::agentDirectory, &CAgent::agentDirectoryIs)
        .stored(399, "cellId", &CAgent::cellId, &CAgent::cellIdIs)
        .stored(400, "sliceId", &CAgent::sliceId, &CAgent::sliceIdIs)
        .stored(401, "cellPath", &CAgent::cellPath, &CAgent::cellPathIs)
        .stored(402, "warm", &CAgent::warm, &CAgent::warmIs)
        .stored(403, "agentSyncResponseReactor", &CAgent::agentSyncResponseReactor,
                &CAgent::agentSyncResponseReactorIs)
        .stored(404, "syncConfig", &CAgent::syncConfig, &CAgent::syncConfigIs)
        .stored(405, "syncStatus", &CAgent::syncStatus, &CAgent::syncStatusIs)
        .stored(407, "autoSetReady", &CAgent::autoSetReady, &CAgent::autoSetReadyIs)
        .stored(408, "waitForActiveReady", &CAgent::waitForActiveReady,
                &CAgent::waitForActiveReadyIs)
        .stored(410, "peerStatusDirMounter", &CAgent::peerStatusDirMounter,
                &CAgent::peerStatusDirMounterIs)
        .stored(412, "switchoverGuardSm", &CAgent::switchoverGuardSm, &CAgent::switchoverGuardSmIs)
        .stored(413, "agentSsoReadyMonitor", &CAgent::agentSsoReadyMonitor,
                &CAgent::agentSsoReadyMonitorIs)
        .stored(414, "redundancyStatusMounter", &CAgent::redundancyStatusMounter,
                &CAgent::redundancyStatusMounterIs)
        .stored(415, "redundancyStatus", &CAgent::redundancyStatus, &CAgent::redundancyStatusIs)
        .stored(416, "redundancyStatusMgr", &CAgent::redundancyStatusMgr,
                &CAgent::redundancyStatusMgrIs)
        .stored(419, "startupReady", &CAgent::startupReady, &CAgent::startupReadyIs)
        .stored(426, "initialized", &CAgent::initialized, &CAgent::initializedIs)
        .stored(429, "stoppedForDebugger", &CAgent::stoppedForDebugger,
                &CAgent::stoppedForDebuggerIs)
        .function(doInitAttr, "doInit", &CAgent::doInit);
  });
}

}  // namespace Hostkit

namespace {

// The static local is built on the first call, so the unit exists even if a descriptor is asked
// for during static initialization, before `loaded` below.
Mox::TypeUnit& hostkitTypes() {
  // Takes the getter's address and does not call it here: the getter enters hostkitTypes again,
  // which is undefined while `unit` is still being initialized.
  static Mox::TypeUnit unit({{"Hostkit::CAgent", &Hostkit::CAgent::_fwkType}});
  return unit;
}

// Initialized for its side effect: the comma expression calls load() and then yields true,
// whatever load() does short of throwing.
[[maybe_unused]] bool const loaded = (hostkitTypes().load(), true);

}  // namespace
