#pragma once

#include <array>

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
  class Walk;

  Machines const& sm() const { return sm_; }
  // The machines as they are now, held for a walk that may change the directory.
  Walk walk() const;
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

// The machines of a directory in its order, each held until the walk ends, whatever the handlers
// that the walk runs do to the directory. There is one machine at most per kind of bank, so they
// are held without an allocation.
class ResourceDir::Walk {
 public:
  using Held = std::array<Mox::Ptr<ResourceSm>, enumNames(ResourceType()).enumerators.size()>;

  Held::const_iterator begin() const { return machines_.begin(); }
  Held::const_iterator end() const { return machines_.begin() + size_; }

 private:
  friend class ResourceDir;

  Held machines_;
  std::size_t size_ = 0;
};

inline ResourceDir::Walk ResourceDir::walk() const {
  Walk walk;
  sm_.readEach([&walk](ResourceType, Mox::Ptr<ResourceSm> const& machine) {
    walk.machines_[walk.size_++] = machine;
  });
  return walk;
}

inline Mox::Ptr<ResourceDir> resourceDirFactory() { return Mox::make<ResourceDir>(); }

}  // namespace Hardware::Pelo::AradTcam
