/*
 * Declares the observable records of free banks, as a parent that holds one child record for each
 * FAP identifier. Observers can watch the parent for the maximum bank map and for its set of
 * records, or a single record for its free banks and request counters. A record has to be added to
 * the parent before the per-FAP bank calls can be used, since they look it up and assert that it
 * is there.
 */
#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/FapId.h"
#include "types/BankMap.h"
#include "types/ResourceType.h"

namespace Hardware::Pelo::AradTcam {

// The free banks of one kind on one FAP. The all-FAP identifier has a record too, for its counters.
class FapResourceStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<FapResourceStatus>;
  using _Type = Mox::TypeOf<FapResourceStatus>;

  // These numbers tell observers which attribute changed. They mean something only together with
  // the type: 259 is the free banks here and the maximum bank map in `ResourceStatus`.
  static constexpr Mox::AttributeId unallocatedBanksAttr = 259;
  static constexpr Mox::AttributeId numAllocRequestsAttr = 260;
  static constexpr Mox::AttributeId numFreeRequestsAttr = 261;

  class NotifieeConst : public Mox::Observer<FapResourceStatus> {
   public:
    // The handlers have empty bodies, so an observer overrides just those it needs.
    virtual void onUnallocatedBanks() {}
    virtual void onNumAllocRequests() {}
    virtual void onNumFreeRequests() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;

  // Without a bank map the record starts with no free banks, until `unallocatedBanksIs` sets them.
  explicit FapResourceStatus(FapId fapId, BankMap unallocatedBanks = {})
      : fapId_(fapId), unallocatedBanks_(unallocatedBanks) {}

  FapId fapId() const { return fapId_; }

  BankMap unallocatedBanks() const { return unallocatedBanks_; }
  virtual void unallocatedBanksIs(BankMap banks);

  U32 numAllocRequests() const { return numAllocRequests_; }
  virtual U32 numAllocRequestsInc(U32 step);
  // Sets the count by way of `numAllocRequestsInc`, so an override of the increment sees this
  // change as well.
  virtual void numAllocRequestsIs(U32 count);

  U32 numFreeRequests() const { return numFreeRequests_; }
  virtual U32 numFreeRequestsInc(U32 step);
  virtual void numFreeRequestsIs(U32 count);

 private:
  // Has no setter, because the parent files the record under this value and the two must stay
  // equal.
  FapId fapId_;
  BankMap unallocatedBanks_;
  U32 numAllocRequests_ = 0;
  U32 numFreeRequests_ = 0;
};

// The lasting record of which banks of one kind are free, FAP by FAP. The local status holds it,
// and the resource machine of that kind writes it.
class ResourceStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<ResourceStatus>;
  using _Type = Mox::TypeOf<ResourceStatus>;

  static constexpr Mox::AttributeId maxBankMapAttr = 259;
  static constexpr Mox::AttributeId fapResourceStatusAttr = 260;

  class NotifieeConst : public Mox::Observer<ResourceStatus> {
   public:
    virtual void onMaxBankMap() {}
    virtual void onFapResourceStatus(FapId) {}
    virtual void onFapResourceStatusmoxImmediate() {}
    virtual void onFapResourceStatus() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using Records = Mox::Collection<FapId, Mox::Ptr<FapResourceStatus>>;
  using MoxFapResourceStatus = Records::Member;

  // The maximum starts empty unless given, and `unallocatedBanksOnFapIs` asserts against it, so
  // set it before recording free banks.
  explicit ResourceStatus(ResourceType type, BankMap maxBankMap = {})
      : type_(type), maxBankMap_(maxBankMap) {}

  ResourceType type() const { return type_; }

  Records const& fapResourceStatus() const { return fapResourceStatus_; }
  Mox::Ptr<FapResourceStatus> fapResourceStatus(FapId fapId) const {
    return fapResourceStatus_.get(fapId);
  }
  virtual Mox::Ptr<FapResourceStatus> fapResourceStatusDel(FapId fapId);
  virtual Mox::Ptr<FapResourceStatus> fapResourceStatusDel(Records::IteratorConst const& at);
  void fapResourceStatusDelAll() { fapResourceStatus_.removeAll(); }
  virtual void fapResourceStatusNotify(FapId fapId) { fapResourceStatus_.notify(fapId); }
  // Takes the key from the record itself and throws on a null pointer.
  virtual void fapResourceStatusIs(Mox::Ptr<FapResourceStatus> const& record);

  BankMap maxBankMap() const { return maxBankMap_; }
  virtual void maxBankMapIs(BankMap banks);

  // Both assert that `fapId` is one FAP with a record. A change reaches the record's observers.
  BankMap unallocatedBanksOnFap(FapId fapId) const;
  // Not virtual, but it ends in the record's virtual setter, so overriding that one catches
  // changes made from here too.
  void unallocatedBanksOnFapIs(FapId fapId, BankMap v);

 private:
  // Const, yet it returns a record that can be changed: the collection holds pointers, and a const
  // parent does not make the records const. The setter and the getter above can therefore share
  // it.
  FapResourceStatus& recordOf(FapId fapId) const;

  ResourceType type_;
  BankMap maxBankMap_;
  // Bound to this entity and its attribute number so that changes to the set of records reach this
  // entity's observers. The handler's name is overloaded, and the collection's parameter type
  // picks which one is meant.
  Records fapResourceStatus_{*this, fapResourceStatusAttr, &NotifieeConst::onFapResourceStatus};
};

}  // namespace Hardware::Pelo::AradTcam
