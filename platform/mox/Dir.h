#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"

namespace Mox {

// An entity that holds other entities under names.
class Dir : public Entity {
 public:
  static constexpr AttributeId entityPtrAttr = 258;

  class NotifieeConst : public Observer<Dir> {
   public:
    virtual void onEntityPtr(Name const&) {}
    virtual void onEntityPtrmoxImmediate() {}
    virtual void onEntityPtr() {}
  };
  using Entries = Collection<Name, Ptr<Entity>>;

  using Entity::Entity;

  static MoxType* _fwkType();
  MoxType* fwkType() const override { return _fwkType(); }

  // An entry can hold null.
  Entries const& entityPtr() const { return entityPtr_; }
  void entityPtrIs(Name const& name, Ptr<Entity> const& entity) { entityPtr_.put(name, entity); }
  Ptr<Entity> entityPtrDel(Name const& name) { return entityPtr_.remove(name); }

  // The entry of exactly that name; null when it is absent or not a T.
  template <class T = Entity>
  Ptr<T> entity(Name const& name) const {
    Ptr<Entity> const* const entry = entityPtr_.find(name);
    return entry ? dynamicCast<T>(*entry) : nullptr;
  }

  // The same, but in place of null it makes a T of that name and enters it.
  template <class T>
  Ptr<T> entityIs(Name const& name) {
    if (Ptr<T> existing = entity<T>(name)) return existing;
    Ptr<T> made = make<T>(name);
    made->parentAttrIdIs(entityPtrAttr);
    made->parentIs(this);
    entityPtrIs(name, made);
    return made;
  }

 private:
  Entries entityPtr_{*this, entityPtrAttr, &NotifieeConst::onEntityPtr};
};

// The root of the names by which a text can point at an entity (MoxType.h).
Ptr<Dir> const& root();

}  // namespace Mox
