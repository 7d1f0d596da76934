/*
 * Implements the parts of LocalStatus that do more than forward to one collection. Counters and
 * the version change by a step and name the observer hook that belongs to them. Grants pass
 * through grantIs and grantDel, which keep the index by FAP in step with the collection. Database
 * information is built once per database and attached to this entity as a child, and it is
 * detached again on removal.
 */
#include "types/LocalStatus.h"

#include "mox/Exception.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// Returns quietly when the values agree. localDbInfoIs calls it once per value, so the first
// attribute that differs, in the order of those calls, is the one reported.
template <class Value>
void needSameValue(LocalDbInfo const& member, char const* attribute, Value current, Value asked) {
  if (asked == current) return;
  Mox::throwNameInUseException(Mox::concat(
      "Reinstantiating the entity with name ", valueToStrep(member.name()),
      " where constructor parameter attribute _", attribute, " has a different value of ",
      valueToStrep(asked), " than the current value of ", valueToStrep(current), " not allowed"));
}

}  // namespace

LocalStatus::LocalStatus(Mox::Name const& name, Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
                         Mox::Ptr<GrantStatus> const& grantStatus,
                         Mox::Ptr<Status const> const& hwPeloStatus,
                         Mox::Ptr<Mox::Dir const> const& pmfInfoDir)
    : Entity(name),
      commonStatus_(commonStatus),
      grantStatus_(grantStatus),
      hwPeloStatus_(hwPeloStatus),
      pmfInfoDir_(pmfInfoDir) {}

// A caller may still hold a member through its own pointer, so each member's parent link is
// cleared while this entity still exists.
LocalStatus::~LocalStatus() { localDbInfoDelAll(); }

void LocalStatus::resourceIs(Mox::Ptr<ResourceStatus> const& resource) {
  // This must come before the put, which reads the key from the resource itself.
  if (!resource) Mox::throwNullParameter("Hardware::Pelo::AradTcam::LocalStatus", "resource");
  resource_.put(resource->type(), resource);
}

// The setter in the header can lower the count too: going from 5 to 3 it passes the step
// 4294967294, and 5 plus that wraps to 3 in U32.
U32 LocalStatus::numNopRequestsInc(U32 step) {
  return increase(numNopRequests_, step, numNopRequestsAttr, &NotifieeConst::onNumNopRequests);
}

U32 LocalStatus::numIgnoredRequestsInc(U32 step) {
  return increase(numIgnoredRequests_, step, numIgnoredRequestsAttr,
                  &NotifieeConst::onNumIgnoredRequests);
}

U32 LocalStatus::numSuccessGrantsInc(U32 step) {
  return increase(numSuccessGrants_, step, numSuccessGrantsAttr,
                  &NotifieeConst::onNumSuccessGrants);
}

U32 LocalStatus::numFailedGrantsInc(U32 step) {
  return increase(numFailedGrants_, step, numFailedGrantsAttr, &NotifieeConst::onNumFailedGrants);
}

// The index changes first: the collection's handlers may read it.
void LocalStatus::grantIs(LocalTcamGrant const& grant) {
  grantsByFap_.keyIs(grant.tcamReqKey());
  grant_.put(grant.tcamReqKey(), grant);
}

LocalTcamGrant LocalStatus::grantDel(TcamReqKey const& key) {
  grantsByFap_.keyDel(key);
  return grant_.remove(key);
}

// One removal at a time, so that the index matches the collection at each notification.
void LocalStatus::grantDelAll() {
  // Holds a reference for the length of the loop, so that a handler run by a removal cannot
  // release the last one midway.
  Mox::Ptr<LocalStatus> const self = this;
  for (auto const& [key, grant] : grant_) grantDel(key);
}

U64 LocalStatus::versionInc(U64 step) {
  return increase(version_, step, versionAttr, &NotifieeConst::onVersion);
}

Mox::Ptr<LocalDbInfo> LocalStatus::localDbInfoIs(Database db, DbStorage storage, DbKeySize keySize,
                                                 AradBankMap reservedBank, OwnerBits ownerBits,
                                                 Database primaryDb) {
  if (Mox::Ptr<LocalDbInfo> member = localDbInfo(db)) {
    // The database needs no such check, because it is the key by which the member was found.
    needSameValue(*member, "storage", member->storage(), storage);
    needSameValue(*member, "keySize", member->keySize(), keySize);
    needSameValue(*member, "reservedBank", member->reservedBank(), reservedBank);
    needSameValue(*member, "ownerBits", member->ownerBits(), ownerBits);
    needSameValue(*member, "primaryDb", member->primaryDb(), primaryDb);
    return member;
  }
  Mox::Ptr<LocalDbInfo> member = LocalDbInfo::LocalDbInfoIs(valueToStrep(db), db, storage, keySize,
                                                            reservedBank, ownerBits, primaryDb);
  // The parent and the attribute are set before the put, so that a handler run by the put already
  // finds the member attached.
  member->parentAttrIdIs(localDbInfoAttr);
  member->parentIs(this);
  localDbInfo_.put(db, member);
  return member;
}

Mox::Ptr<LocalDbInfo> LocalStatus::localDbInfoDel(Database db) {
  Mox::Ptr<LocalDbInfo> member = localDbInfo_.remove(db);
  // The returned member can live on with the caller, so it must stop naming this entity as its
  // parent. Null means that there was no entry.
  if (member) member->parentIs(nullptr);
  return member;
}

Mox::Ptr<LocalDbInfo> LocalStatus::localDbInfoDel(LocalDbInfos::IteratorConst const& at) {
  return at ? localDbInfoDel(at.key()) : nullptr;
}

void LocalStatus::localDbInfoDelAll() {
  Mox::Ptr<LocalStatus> const self = this;
  // Each removal goes through localDbInfoDel, because emptying the collection directly would leave
  // the parent links set.
  for (auto const& [db, member] : localDbInfo_) localDbInfoDel(db);
}

Mox::Ptr<LocalStatus> localStatusFactory(Mox::Name const& name,
                                         Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
                                         Mox::Ptr<GrantStatus> const& grantStatus,
                                         Mox::Ptr<Status const> const& hwPeloStatus,
                                         Mox::Ptr<Mox::Dir const> const& pmfInfoDir) {
  return Mox::make<LocalStatus>(name, commonStatus, grantStatus, hwPeloStatus, pmfInfoDir);
}

}  // namespace Hardware::Pelo::AradTcam
