#pragma once

#include <concepts>
#include <utility>

#include "mox/PtrInterface.h"
#include "mox/Types.h"

namespace Mox {

// A named object whose attributes can be watched. It knows its parent but does not hold it.
class Entity : public PtrInterface {
 public:
  static constexpr AttributeId parentAttr = 131;

  class NotifieeConst : public PtrInterface::NotifieeConst {
   public:
    using Notifier = Entity const;
    using Observed = Entity;
    static constexpr unsigned observerLevel = PtrInterface::NotifieeConst::observerLevel + 1;

    // Empty while nothing is watched.
    Name name() const { return notifier() ? static_cast<Entity const*>(notifier())->name() : ""; }

    virtual void onParent() {}
    virtual void onVersion() {}

   protected:
    bool canWatch(PtrInterface const& object) const override {
      return dynamic_cast<Entity const*>(&object) != nullptr;
    }
    unsigned levelWatching(PtrInterface const& object) const override {
      return dynamic_cast<Entity const*>(&object)
                 ? observerLevel
                 : PtrInterface::NotifieeConst::levelWatching(object);
    }
  };

  explicit Entity(Name name = {}) : name_(std::move(name)) {}

  static MoxType* _fwkType();
  MoxType* fwkType() const override { return _fwkType(); }

  // The name of attribute `id`, as the entity's described type knows it; empty if none.
  virtual String8 attributeString(AttributeId id) const;

  Name const& name() const { return name_; }

  Entity* parent() const { return parent_.get(); }
  void parentIs(Entity* parent) {
    if (parent == parent_.get()) return;
    parent_.reset(parent);
    notify(parentAttr, &NotifieeConst::onParent);
  }

  // The attribute of the parent that holds this entity.
  AttributeId parentAttrId() const { return parentAttrId_; }
  void parentAttrIdIs(AttributeId id) { parentAttrId_ = id; }

 private:
  Name name_;
  WeakPtr<Entity> parent_;
  AttributeId parentAttrId_ = 0;
};

// The base of `Watched::NotifieeConst`, which adds the handlers. The observer of a derived entity
// names its base entity's observer as `Base`, and can watch whatever that one can.
template <class Watched, class Base = Entity::NotifieeConst>
class Observer : public Base {
 public:
  using Notifier = Watched const;
  using Observed = Watched;
  static constexpr unsigned observerLevel = Base::observerLevel + 1;

 protected:
  bool canWatch(PtrInterface const& object) const override {
    if constexpr (std::same_as<Base, Entity::NotifieeConst>) {
      return isWatched(object);
    } else {
      return Base::canWatch(object);
    }
  }
  unsigned levelWatching(PtrInterface const& object) const override {
    return isWatched(object) ? observerLevel : Base::levelWatching(object);
  }

 private:
  static bool isWatched(PtrInterface const& object) {
    return dynamic_cast<Watched const*>(&object) != nullptr;
  }
};

// `Watched::Notifiee`: the same observer, for an owner that also writes the entity.
template <class ReadOnly>
class Writable : public ReadOnly {
 public:
  using Notifier = std::remove_const_t<typename ReadOnly::Notifier>;
};

}  // namespace Mox
