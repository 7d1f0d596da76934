#pragma once

#include <vector>

#include "mox/Collection.h"
#include "mox/Dir.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/GrantStatus.h"
#include "pelo/Status.h"
#include "pelo/TcamDbInfo.h"
#include "types/GrantsByFap.h"
#include "types/LocalDbInfo.h"
#include "types/LocalTcamGrant.h"
#include "types/ResourceStatus.h"

namespace Hardware::Pelo::AradTcam {

// Everything the agent has decided, and the platform's entities that it decides from. The agent
// owns it. Only the allocation machine changes grants; the TCAM manager reacts to each change.
class LocalStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LocalStatus>;
  using _Type = Mox::TypeOf<LocalStatus>;

  static constexpr Mox::AttributeId resourceAttr = 262;
  static constexpr Mox::AttributeId numNopRequestsAttr = 263;
  static constexpr Mox::AttributeId numIgnoredRequestsAttr = 264;
  static constexpr Mox::AttributeId numSuccessGrantsAttr = 265;
  static constexpr Mox::AttributeId numFailedGrantsAttr = 266;
  static constexpr Mox::AttributeId grantAttr = 268;
  static constexpr Mox::AttributeId versionAttr = 269;
  static constexpr Mox::AttributeId invariantDbAttr = 270;
  static constexpr Mox::AttributeId localDbInfoAttr = 271;

  // A change of `version` arrives through the entity observer's onVersion.
  class NotifieeConst : public Mox::Observer<LocalStatus> {
   public:
    virtual void onResource(ResourceType) {}
    virtual void onResourcemoxImmediate() {}
    virtual void onResource() {}
    virtual void onNumNopRequests() {}
    virtual void onNumIgnoredRequests() {}
    virtual void onNumSuccessGrants() {}
    virtual void onNumFailedGrants() {}
    virtual void onGrant(TcamReqKey const&) {}
    virtual void onGrantmoxImmediate() {}
    virtual void onGrant() {}
    virtual void onInvariantDb(Database) {}
    virtual void onInvariantDbmoxImmediate() {}
    virtual void onInvariantDb() {}
    virtual void onLocalDbInfo(Database) {}
    virtual void onLocalDbInfomoxImmediate() {}
    virtual void onLocalDbInfo() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using Resources = Mox::Collection<ResourceType, Mox::Ptr<ResourceStatus>>;
  using Grants = Mox::Collection<TcamReqKey, LocalTcamGrant>;
  using InvariantDbs = Mox::Collection<Database, bool>;
  using LocalDbInfos = Mox::Collection<Database, Mox::Ptr<LocalDbInfo>>;
  using MoxResource = Resources::Member;
  using MoxGrant = Grants::Member;
  using MoxInvariantDb = InvariantDbs::Member;

  LocalStatus(Mox::Name const& name, Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
              Mox::Ptr<GrantStatus> const& grantStatus, Mox::Ptr<Status const> const& hwPeloStatus,
              Mox::Ptr<Mox::Dir const> const& pmfInfoDir);
  ~LocalStatus() override;

  Mox::Ptr<TcamDbStatusDir const> const& commonStatus() const { return commonStatus_; }
  Mox::Ptr<GrantStatus> const& grantStatus() const { return grantStatus_; }
  Mox::Ptr<Status const> const& hwPeloStatus() const { return hwPeloStatus_; }
  Mox::Ptr<Mox::Dir const> const& pmfInfoDir() const { return pmfInfoDir_; }

  Resources const& resource() const { return resource_; }
  Mox::Ptr<ResourceStatus> resource(ResourceType type) const { return resource_.get(type); }
  void resourceIs(Mox::Ptr<ResourceStatus> const& resource);
  Mox::Ptr<ResourceStatus> resourceDel(ResourceType type) { return resource_.remove(type); }
  Mox::Ptr<ResourceStatus> resourceDel(Resources::IteratorConst const& at) {
    return resource_.remove(at);
  }
  void resourceDelAll() { resource_.removeAll(); }
  void resourceNotify(ResourceType type) { resource_.notify(type); }

  // Requests answered with the grant that they already had.
  U32 numNopRequests() const { return numNopRequests_; }
  void numNopRequestsIs(U32 count) { numNopRequestsInc(count - numNopRequests_); }
  U32 numNopRequestsInc(U32 step);

  U32 numIgnoredRequests() const { return numIgnoredRequests_; }
  void numIgnoredRequestsIs(U32 count) { numIgnoredRequestsInc(count - numIgnoredRequests_); }
  U32 numIgnoredRequestsInc(U32 step);

  U32 numSuccessGrants() const { return numSuccessGrants_; }
  void numSuccessGrantsIs(U32 count) { numSuccessGrantsInc(count - numSuccessGrants_); }
  U32 numSuccessGrantsInc(U32 step);

  U32 numFailedGrants() const { return numFailedGrants_; }
  void numFailedGrantsIs(U32 count) { numFailedGrantsInc(count - numFailedGrants_); }
  U32 numFailedGrantsInc(U32 step);

  U32 numGrants() const { return numSuccessGrants_ + numFailedGrants_; }

  Grants const& grant() const { return grant_; }
  LocalTcamGrant grant(TcamReqKey const& key) const { return grant_.get(key); }
  void grantIs(LocalTcamGrant const& grant);
  LocalTcamGrant grantDel(TcamReqKey const& key);
  LocalTcamGrant grantDel(Grants::IteratorConst const& at) {
    return at ? grantDel(at.key()) : LocalTcamGrant();
  }
  void grantDelAll();
  void grantNotify(TcamReqKey const& key) { grant_.notify(key); }
  // The keys of the grants, by the FAPs that they cover.
  GrantsByFap const& grantsByFap() const { return grantsByFap_; }

  // Counts the successful allocations and the deletions.
  U64 version() const { return version_; }
  void versionIs(U64 version) { versionInc(version - version_); }
  U64 versionInc(U64 step);

  // An invariant database is the same on every slice: the first information seen serves for good.
  InvariantDbs const& invariantDb() const { return invariantDb_; }
  bool invariantDb(Database db) const { return invariantDb_.get(db); }
  void invariantDbIs(Database db, bool invariant) { invariantDb_.put(db, invariant); }
  bool invariantDbDel(Database db) { return invariantDb_.remove(db); }
  bool invariantDbDel(InvariantDbs::IteratorConst const& at) { return invariantDb_.remove(at); }
  void invariantDbDelAll() { invariantDb_.removeAll(); }
  void invariantDbNotify(Database db) { invariantDb_.notify(db); }

  // The members are children of this entity. Asking for one again with other values throws
  // NameInUseException.
  LocalDbInfos const& localDbInfo() const { return localDbInfo_; }
  Mox::Ptr<LocalDbInfo> localDbInfo(Database db) const { return localDbInfo_.get(db); }
  Mox::Ptr<LocalDbInfo> localDbInfoIs(Database db, DbStorage storage, DbKeySize keySize,
                                      AradBankMap reservedBank, OwnerBits ownerBits,
                                      Database primaryDb);
  Mox::Ptr<LocalDbInfo> localDbInfoDel(Database db);
  Mox::Ptr<LocalDbInfo> localDbInfoDel(LocalDbInfos::IteratorConst const& at);
  void localDbInfoDelAll();
  void localDbInfoNotify(Database db) { localDbInfo_.notify(db); }

  // The information on a key's database, or null while there is none. An invariant database has
  // only the local copy. For one FAP the slice's information must exist, and wins over the common.
  Mox::Ptr<LocalDbInfo const> getDbInfo(TcamReqKey const& tcamReqKey) const;
  // The same resolution for the FAPs of a slice whose information is `sliceStatus`: the slice's
  // information on the database, else the common one; null where neither has any.
  Mox::Ptr<TcamDbInfo const> sliceDbInfo(TcamDbStatusDir const& sliceStatus, Database db) const;
  // Every database so resolved: the slice's information, then the common information on the
  // databases that the slice has none on.
  std::vector<Mox::Ptr<TcamDbInfo const>> sliceDbInfo(TcamDbStatusDir const& sliceStatus) const;

  // Copies the invariant databases that have no local copy yet, as the FAPs of the slice whose
  // information is `dbStatus` resolve them (`sliceDbInfo`), and traces any that disagree.
  void populateLocalDbInfo(Mox::Ptr<TcamDbStatusDir const> const& dbStatus);

 private:
  Mox::Ptr<TcamDbStatusDir const> commonStatus_;
  Mox::Ptr<GrantStatus> grantStatus_;
  Mox::Ptr<Status const> hwPeloStatus_;
  Mox::Ptr<Mox::Dir const> pmfInfoDir_;
  Resources resource_{*this, resourceAttr, &NotifieeConst::onResource};
  U32 numNopRequests_ = 0;
  U32 numIgnoredRequests_ = 0;
  U32 numSuccessGrants_ = 0;
  U32 numFailedGrants_ = 0;
  Grants grant_{*this, grantAttr, &NotifieeConst::onGrant};
  GrantsByFap grantsByFap_;
  U64 version_ = 0;
  InvariantDbs invariantDb_{*this, invariantDbAttr, &NotifieeConst::onInvariantDb};
  LocalDbInfos localDbInfo_{*this, localDbInfoAttr, &NotifieeConst::onLocalDbInfo};
};

Mox::Ptr<LocalStatus> localStatusFactory(Mox::Name const& name,
                                         Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
                                         Mox::Ptr<GrantStatus> const& grantStatus,
                                         Mox::Ptr<Status const> const& hwPeloStatus,
                                         Mox::Ptr<Mox::Dir const> const& pmfInfoDir);

}  // namespace Hardware::Pelo::AradTcam
