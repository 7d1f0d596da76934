#pragma once

#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "velm/Mount.h"

namespace Velm {

class EntityManager;

// What mounts state. It hears once of each mount group that it closed, when the group has ended.
class Mounter : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  using Entity::Entity;

  // `entityManager` is the one that made the group; on `MountStatus::complete` its getEntity finds
  // what the group mounted.
  virtual void doMountsComplete(MountStatus /*status*/,
                                Mox::Ptr<EntityManager> const& /*entityManager*/) {}
};

}  // namespace Velm
