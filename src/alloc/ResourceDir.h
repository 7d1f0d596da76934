#pragma once

#include "alloc/ResourceSm.h"
#include "mox/Collection.h"
#include "mox/Entity.h"

namespace Hardware::Pelo::AradTcam {

// The bank-allocation machines, at most one per kind of bank, each under its own type. They are
// walked in the collection's order: aradTcam, kbpUda, kbpTcam, kbpLsn. The start-up machine owns
// the directory, and the directory its machines.
class ResourceDir : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<ResourceDir>;
  using _Type = Mox::TypeOf<ResourceDir>;

  static constexpr Mox::AttributeId smAttr = 258;

  class NotifieeConst : public Mox::Observer<ResourceDir> {
   public:
    virtual void onSm(ResourceType) {}
    virtual void onSmmoxImmediate() {}
    virtual void onSm() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using Machines = Mox::Collection<ResourceType, Mox::Ptr<ResourceSm>>;

  Machines const& sm() const { return sm_; }
  Mox::Ptr<ResourceSm> sm(ResourceType type) const { return sm_.get(type); }
  void smIs(Mox::Ptr<ResourceSm> const& sm) {
    if (!sm) Mox::throwNullParameter("Hardware::Pelo::AradTcam::ResourceDir", "sm");
    sm_.put(sm->type(), sm);
  }
  Mox::Ptr<ResourceSm> smDel(ResourceType type) { return sm_.remove(type); }
  Mox::Ptr<ResourceSm> smDel(Machines::IteratorConst const& at) { return sm_.remove(at); }
  void smDelAll() { sm_.removeAll(); }
  void smNotify(ResourceType type) { sm_.notify(type); }

 private:
  Machines sm_{*this, smAttr, &NotifieeConst::onSm};
};

inline Mox::Ptr<ResourceDir> resourceDirFactory() { return Mox::make<ResourceDir>(); }

}  // namespace Hardware::Pelo::AradTcam
