/*
 * Holds what a host tells an agent about its surroundings, as a set of observable attributes on
 * top of a mounter. Each attribute is a private field with a getter, a setter, an id and an
 * observer callback, and the setter passes all of these to the inherited `update`. The attributes
 * do not act on one another: no setter here touches a second field or starts any work. Behaviour
 * comes from a derived agent that overrides `doInit`, and from observers that react to the
 * callbacks. Until a setter is called, a field keeps its empty, null, zero or false default.
 */
#pragma once

#include "mox/Clock.h"
#include "mox/Dir.h"
#include "mox/Ptr.h"
#include "mox/Reflected.h"
#include "redundancy/RedundancyStatus.h"
#include "velm/EntityManager.h"
#include "velm/Mounter.h"

namespace Hostkit {

// The base of every agent that a host process runs. The host makes the agent through the agent
// library's factory, tells it where it stands (the setters below), then calls doInit once; from
// then on the agent works through the mounts it makes, whose groups report to it as its Mounter.
// The host owns the agent; the agent reads the redundancy status that the host gives it.
//
// Every attribute below tells the agent's observers when it changes. Most belong to the host's
// own machinery (its reactors, mounters and monitors), which an agent only holds and shows.
class CAgent : public Velm::Mounter {
 public:
  // The static form names this class without an object; the virtual one below answers for an
  // object through a base pointer. A derived agent that does not override the virtual one is
  // reported as a CAgent.
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  // The ids must differ from one another, since an id is what tells one attribute from another.
  // They run from 386 to 429 with gaps, and 418 within that range is already taken by
  // `doInitAttr`, so a new attribute must not pick it.
  static constexpr Mox::AttributeId agentVelmNameAttr = 386;
  static constexpr Mox::AttributeId extraArgAttr = 387;
  static constexpr Mox::AttributeId warmupReportingIntervalAttr = 388;
  static constexpr Mox::AttributeId agentWarmupReportReactorAttr = 389;
  static constexpr Mox::AttributeId entityManagerAttr = 390;
  static constexpr Mox::AttributeId glintEntityManagerAttr = 391;
  static constexpr Mox::AttributeId agentGlobalConfigDirReactorAttr = 392;
  static constexpr Mox::AttributeId agentConfigReactorAttr = 393;
  static constexpr Mox::AttributeId agentConfigMounterAttr = 394;
  static constexpr Mox::AttributeId agentGlobalCfgNameAttr = 395;
  static constexpr Mox::AttributeId agentCfgNameAttr = 396;
  static constexpr Mox::AttributeId agentStsNameAttr = 397;
  static constexpr Mox::AttributeId agentDirectoryAttr = 398;
  static constexpr Mox::AttributeId cellIdAttr = 399;
  static constexpr Mox::AttributeId sliceIdAttr = 400;
  static constexpr Mox::AttributeId cellPathAttr = 401;
  static constexpr Mox::AttributeId warmAttr = 402;
  static constexpr Mox::AttributeId agentSyncResponseReactorAttr = 403;
  static constexpr Mox::AttributeId syncConfigAttr = 404;
  static constexpr Mox::AttributeId syncStatusAttr = 405;
  static constexpr Mox::AttributeId autoSetReadyAttr = 407;
  static constexpr Mox::AttributeId waitForActiveReadyAttr = 408;
  static constexpr Mox::AttributeId peerStatusDirMounterAttr = 410;
  static constexpr Mox::AttributeId switchoverGuardSmAttr = 412;
  static constexpr Mox::AttributeId agentSsoReadyMonitorAttr = 413;
  static constexpr Mox::AttributeId redundancyStatusMounterAttr = 414;
  static constexpr Mox::AttributeId redundancyStatusAttr = 415;
  static constexpr Mox::AttributeId redundancyStatusMgrAttr = 416;
  static constexpr Mox::AttributeId startupReadyAttr = 419;
  static constexpr Mox::AttributeId initializedAttr = 426;
  static constexpr Mox::AttributeId stoppedForDebuggerAttr = 429;
  // Of the agent base, the operation that starts the agent.
  static constexpr Mox::AttributeId doInitAttr = 418;

  // The callbacks have empty bodies, so an observer overrides just those it needs. They carry no
  // value: the observer reads the new one from the agent's getter. An overriding method should be
  // marked `override`, because a misspelt name would otherwise compile as a new method that is
  // never called.
  class NotifieeConst : public Mox::Observer<CAgent> {
   public:
    virtual void onAgentVelmName() {}
    virtual void onExtraArg() {}
    virtual void onWarmupReportingInterval() {}
    virtual void onAgentWarmupReportReactor() {}
    virtual void onEntityManager() {}
    virtual void onGlintEntityManager() {}
    virtual void onAgentGlobalConfigDirReactor() {}
    virtual void onAgentConfigReactor() {}
    virtual void onAgentConfigMounter() {}
    virtual void onAgentGlobalCfgName() {}
    virtual void onAgentCfgName() {}
    virtual void onAgentStsName() {}
    virtual void onAgentDirectory() {}
    virtual void onCellId() {}
    virtual void onSliceId() {}
    virtual void onCellPath() {}
    virtual void onWarm() {}
    virtual void onAgentSyncResponseReactor() {}
    virtual void onSyncConfig() {}
    virtual void onSyncStatus() {}
    virtual void onAutoSetReady() {}
    virtual void onWaitForActiveReady() {}
    virtual void onPeerStatusDirMounter() {}
    virtual void onSwitchoverGuardSm() {}
    virtual void onAgentSsoReadyMonitor() {}
    virtual void onRedundancyStatusMounter() {}
    virtual void onRedundancyStatus() {}
    virtual void onRedundancyStatusMgr() {}
    virtual void onStartupReady() {}
    virtual void onInitialized() {}
    virtual void onStoppedForDebugger() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;

  using Mounter::Mounter;

  // The agent's starting work: typically it opens a mount group and closes it.
  virtual void doInit() {}

  // The getters of strings and pointers return a reference to the field itself, so a caller that
  // keeps the reference sees later changes. To compare an old value with a new one, take a copy
  // before the setter runs.
  Mox::String8 const& agentVelmName() const { return agentVelmName_; }
  // The pattern of every setter: field, new value, id and callback, all of the same attribute. The
  // callbacks share one signature, so the compiler accepts a wrong pairing, and observers would
  // then be told of the wrong attribute.
  void agentVelmNameIs(Mox::String8 const& agentVelmName) {
    update(agentVelmName_, agentVelmName, agentVelmNameAttr, &NotifieeConst::onAgentVelmName);
  }
  Mox::String8 const& extraArg() const { return extraArg_; }
  void extraArgIs(Mox::String8 const& extraArg) {
    update(extraArg_, extraArg, extraArgAttr, &NotifieeConst::onExtraArg);
  }
  // Counted in seconds, and 0.0 until it is set. The class starts no timer from it; whoever
  // reports has to read it.
  Mox::Seconds warmupReportingInterval() const { return warmupReportingInterval_; }
  void warmupReportingIntervalIs(Mox::Seconds warmupReportingInterval) {
    update(warmupReportingInterval_, warmupReportingInterval, warmupReportingIntervalAttr,
           &NotifieeConst::onWarmupReportingInterval);
  }
  // Declared as the common base PtrInterface, which keeps the concrete class out of this header. A
  // user that needs more than the base offers must convert the pointer itself, and must expect
  // null before the host has set it. The same holds for the other attributes of this pointer type.
  Mox::Ptr<Mox::PtrInterface> const& agentWarmupReportReactor() const {
    return agentWarmupReportReactor_;
  }
  void agentWarmupReportReactorIs(Mox::Ptr<Mox::PtrInterface> const& agentWarmupReportReactor) {
    update(agentWarmupReportReactor_, agentWarmupReportReactor, agentWarmupReportReactorAttr,
           &NotifieeConst::onAgentWarmupReportReactor);
  }
  Mox::Ptr<Velm::EntityManager> const& entityManager() const { return entityManager_; }
  // This manager and the glint one below have the same type but separate fields and ids. Swapping
  // them in a call compiles, and setting one leaves the other as it was, null included.
  void entityManagerIs(Mox::Ptr<Velm::EntityManager> const& entityManager) {
    update(entityManager_, entityManager, entityManagerAttr, &NotifieeConst::onEntityManager);
  }
  Mox::Ptr<Velm::EntityManager> const& glintEntityManager() const { return glintEntityManager_; }
  void glintEntityManagerIs(Mox::Ptr<Velm::EntityManager> const& glintEntityManager) {
    update(glintEntityManager_, glintEntityManager, glintEntityManagerAttr,
           &NotifieeConst::onGlintEntityManager);
  }
  Mox::Ptr<Mox::PtrInterface> const& agentGlobalConfigDirReactor() const {
    return agentGlobalConfigDirReactor_;
  }
  // The field is a counted pointer, so the object stays alive at least as long as it is set here.
  // Setting null, or another object, gives up the agent's share of the former one.
  void agentGlobalConfigDirReactorIs(
      Mox::Ptr<Mox::PtrInterface> const& agentGlobalConfigDirReactor) {
    update(agentGlobalConfigDirReactor_, agentGlobalConfigDirReactor,
           agentGlobalConfigDirReactorAttr, &NotifieeConst::onAgentGlobalConfigDirReactor);
  }
  Mox::Ptr<Mox::PtrInterface> const& agentConfigReactor() const { return agentConfigReactor_; }
  void agentConfigReactorIs(Mox::Ptr<Mox::PtrInterface> const& agentConfigReactor) {
    update(agentConfigReactor_, agentConfigReactor, agentConfigReactorAttr,
           &NotifieeConst::onAgentConfigReactor);
  }
  // Separate from `agentConfigReactor`: replacing the mounter does not replace the reactor, so a
  // host that swaps both has to call both setters, and observers hear of them one after the other.
  Mox::Ptr<Mox::PtrInterface> const& agentConfigMounter() const { return agentConfigMounter_; }
  void agentConfigMounterIs(Mox::Ptr<Mox::PtrInterface> const& agentConfigMounter) {
    update(agentConfigMounter_, agentConfigMounter, agentConfigMounterAttr,
           &NotifieeConst::onAgentConfigMounter);
  }
  Mox::String8 const& agentGlobalCfgName() const { return agentGlobalCfgName_; }
  // The global configuration name, the configuration name and the status name are three
  // independent strings. None is derived from another or from `agentVelmName`, and an empty one
  // means that it has not been set, or was set to empty.
  void agentGlobalCfgNameIs(Mox::String8 const& agentGlobalCfgName) {
    update(agentGlobalCfgName_, agentGlobalCfgName, agentGlobalCfgNameAttr,
           &NotifieeConst::onAgentGlobalCfgName);
  }
  Mox::String8 const& agentCfgName() const { return agentCfgName_; }
  void agentCfgNameIs(Mox::String8 const& agentCfgName) {
    update(agentCfgName_, agentCfgName, agentCfgNameAttr, &NotifieeConst::onAgentCfgName);
  }
  Mox::String8 const& agentStsName() const { return agentStsName_; }
  void agentStsNameIs(Mox::String8 const& agentStsName) {
    update(agentStsName_, agentStsName, agentStsNameAttr, &NotifieeConst::onAgentStsName);
  }
  // Unlike the reactors and monitors, this pointer has its real type, so an agent can use the
  // directory without converting it. It is still null until set.
  Mox::Ptr<Mox::Dir> const& agentDirectory() const { return agentDirectory_; }
  void agentDirectoryIs(Mox::Ptr<Mox::Dir> const& agentDirectory) {
    update(agentDirectory_, agentDirectory, agentDirectoryAttr, &NotifieeConst::onAgentDirectory);
  }
  // The cell of the supervisor that runs the agent, and the prefix of the cell's own paths, such
  // as "cell/1". Paths are joined to the prefix as they stand, without a separator.
  U16 cellId() const { return cellId_; }
  // Does not touch `cellPath_`. Moving an agent from cell 1 to cell 2 takes `cellIdIs(2)` and also
  // `cellPathIs("cell/2")`; between the two calls an observer sees the new id with the old prefix.
  void cellIdIs(U16 cellId) { update(cellId_, cellId, cellIdAttr, &NotifieeConst::onCellId); }
  // As with the cell, 0 is both the default and a value that can be set, so the number alone does
  // not show whether the host has set it.
  U16 sliceId() const { return sliceId_; }
  void sliceIdIs(U16 sliceId) { update(sliceId_, sliceId, sliceIdAttr, &NotifieeConst::onSliceId); }
  // Empty until set, and a path joined to an empty prefix is just its own suffix. Code that builds
  // paths therefore has to run after the prefix is in place.
  Mox::String8 const& cellPath() const { return cellPath_; }
  void cellPathIs(Mox::String8 const& cellPath) {
    update(cellPath_, cellPath, cellPathAttr, &NotifieeConst::onCellPath);
  }
  bool warm() const { return warm_; }
  // Inside a setter the parameter hides the getter of the same name: `warm` is the new value and
  // `warm_` the old one. Calling the getter there would need `this->`.
  void warmIs(bool warm) { update(warm_, warm, warmAttr, &NotifieeConst::onWarm); }
  Mox::Ptr<Mox::PtrInterface> const& agentSyncResponseReactor() const {
    return agentSyncResponseReactor_;
  }
  void agentSyncResponseReactorIs(Mox::Ptr<Mox::PtrInterface> const& agentSyncResponseReactor) {
    update(agentSyncResponseReactor_, agentSyncResponseReactor, agentSyncResponseReactorAttr,
           &NotifieeConst::onAgentSyncResponseReactor);
  }
  // This flag and `syncStatus` are stored apart, so all four combinations can occur, and a reader
  // that needs both must test both.
  bool syncConfig() const { return syncConfig_; }
  void syncConfigIs(bool syncConfig) {
    update(syncConfig_, syncConfig, syncConfigAttr, &NotifieeConst::onSyncConfig);
  }
  bool syncStatus() const { return syncStatus_; }
  void syncStatusIs(bool syncStatus) {
    update(syncStatus_, syncStatus, syncStatusAttr, &NotifieeConst::onSyncStatus);
  }
  bool autoSetReady() const { return autoSetReady_; }
  // Just records the choice: turning it on does not set `startupReady_`. Whoever acts on the flag
  // has to call `startupReadyIs`.
  void autoSetReadyIs(bool autoSetReady) {
    update(autoSetReady_, autoSetReady, autoSetReadyAttr, &NotifieeConst::onAutoSetReady);
  }
  bool waitForActiveReady() const { return waitForActiveReady_; }
  // Recorded like the flag above, and not checked against it: the class allows both to be true at
  // once, so an order between them is for the reader to decide.
  void waitForActiveReadyIs(bool waitForActiveReady) {
    update(waitForActiveReady_, waitForActiveReady, waitForActiveReadyAttr,
           &NotifieeConst::onWaitForActiveReady);
  }
  Mox::Ptr<Mox::PtrInterface> const& peerStatusDirMounter() const { return peerStatusDirMounter_; }
  void peerStatusDirMounterIs(Mox::Ptr<Mox::PtrInterface> const& peerStatusDirMounter) {
    update(peerStatusDirMounter_, peerStatusDirMounter, peerStatusDirMounterAttr,
           &NotifieeConst::onPeerStatusDirMounter);
  }
  Mox::Ptr<Mox::PtrInterface> const& switchoverGuardSm() const { return switchoverGuardSm_; }
  void switchoverGuardSmIs(Mox::Ptr<Mox::PtrInterface> const& switchoverGuardSm) {
    update(switchoverGuardSm_, switchoverGuardSm, switchoverGuardSmAttr,
           &NotifieeConst::onSwitchoverGuardSm);
  }
  Mox::Ptr<Mox::PtrInterface> const& agentSsoReadyMonitor() const { return agentSsoReadyMonitor_; }
  void agentSsoReadyMonitorIs(Mox::Ptr<Mox::PtrInterface> const& agentSsoReadyMonitor) {
    update(agentSsoReadyMonitor_, agentSsoReadyMonitor, agentSsoReadyMonitorAttr,
           &NotifieeConst::onAgentSsoReadyMonitor);
  }
  Mox::Ptr<Mox::PtrInterface> const& redundancyStatusMounter() const {
    return redundancyStatusMounter_;
  }
  void redundancyStatusMounterIs(Mox::Ptr<Mox::PtrInterface> const& redundancyStatusMounter) {
    update(redundancyStatusMounter_, redundancyStatusMounter, redundancyStatusMounterAttr,
           &NotifieeConst::onRedundancyStatusMounter);
  }
  // A pointer to const: the agent can read the status through it but not change it. It is null
  // until the host gives one, so test it before reading, `doInit` included.
  Mox::Ptr<Redundancy::RedundancyStatus const> const& redundancyStatus() const {
    return redundancyStatus_;
  }
  // Observers are told about the pointer set here. A change inside the status object goes through
  // no setter of this class, so an agent that wants those has to observe the status itself.
  void redundancyStatusIs(Mox::Ptr<Redundancy::RedundancyStatus const> const& redundancyStatus) {
    update(redundancyStatus_, redundancyStatus, redundancyStatusAttr,
           &NotifieeConst::onRedundancyStatus);
  }
  Mox::Ptr<Mox::PtrInterface> const& redundancyStatusMgr() const { return redundancyStatusMgr_; }
  void redundancyStatusMgrIs(Mox::Ptr<Mox::PtrInterface> const& redundancyStatusMgr) {
    update(redundancyStatusMgr_, redundancyStatusMgr, redundancyStatusMgrAttr,
           &NotifieeConst::onRedundancyStatusMgr);
  }
  // Independent of `initialized` below. The base `doInit` is empty and sets neither, so both stay
  // false until someone calls their setters.
  bool startupReady() const { return startupReady_; }
  void startupReadyIs(bool startupReady) {
    update(startupReady_, startupReady, startupReadyAttr, &NotifieeConst::onStartupReady);
  }
  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) {
    update(initialized_, initialized, initializedAttr, &NotifieeConst::onInitialized);
  }
  bool stoppedForDebugger() const { return stoppedForDebugger_; }
  // Takes both values, so the mark can be cleared again. Setting it does not stop anything by
  // itself.
  void stoppedForDebuggerIs(bool stoppedForDebugger) {
    update(stoppedForDebugger_, stoppedForDebugger, stoppedForDebuggerAttr,
           &NotifieeConst::onStoppedForDebugger);
  }

 private:
  Mox::String8 agentVelmName_;
  Mox::String8 extraArg_;
  // The scalars need their initializers: without them a new agent would hold indeterminate numbers
  // and flags, whereas strings and pointers start empty and null by their own constructors.
  Mox::Seconds warmupReportingInterval_ = 0.0;
  // Members are destroyed in reverse order of declaration, so among the pointers
  // `redundancyStatusMgr_` gives up its object first and this one last, all before the Mounter
  // base goes. Moving a field changes that order.
  Mox::Ptr<Mox::PtrInterface> agentWarmupReportReactor_;
  Mox::Ptr<Velm::EntityManager> entityManager_;
  Mox::Ptr<Velm::EntityManager> glintEntityManager_;
  Mox::Ptr<Mox::PtrInterface> agentGlobalConfigDirReactor_;
  Mox::Ptr<Mox::PtrInterface> agentConfigReactor_;
  Mox::Ptr<Mox::PtrInterface> agentConfigMounter_;
  Mox::String8 agentGlobalCfgName_;
  Mox::String8 agentCfgName_;
  Mox::String8 agentStsName_;
  Mox::Ptr<Mox::Dir> agentDirectory_;
  U16 cellId_ = 0;
  U16 sliceId_ = 0;
  Mox::String8 cellPath_;
  bool warm_ = false;
  Mox::Ptr<Mox::PtrInterface> agentSyncResponseReactor_;
  bool syncConfig_ = false;
  bool syncStatus_ = false;
  bool autoSetReady_ = false;
  bool waitForActiveReady_ = false;
  Mox::Ptr<Mox::PtrInterface> peerStatusDirMounter_;
  Mox::Ptr<Mox::PtrInterface> switchoverGuardSm_;
  Mox::Ptr<Mox::PtrInterface> agentSsoReadyMonitor_;
  Mox::Ptr<Mox::PtrInterface> redundancyStatusMounter_;
  Mox::Ptr<Redundancy::RedundancyStatus const> redundancyStatus_;
  Mox::Ptr<Mox::PtrInterface> redundancyStatusMgr_;
  bool startupReady_ = false;
  bool initialized_ = false;
  bool stoppedForDebugger_ = false;
};

}  // namespace Hostkit
