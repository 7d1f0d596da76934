#pragma once

#include <vector>

#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "velm/Mount.h"
#include "velm/MountGroup.h"
#include "velm/Mounter.h"
#include "velm/Store.h"

namespace Velm {

// One agent's way into the state database: the mounts that it has made. The host makes one for
// each agent that it starts, over the store that all of them share.
class EntityManager : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  explicit EntityManager(Mox::Ptr<Store> const& store) : store_(store) {}

  Mox::Ptr<Store> const& store() const { return store_; }

  // A new group, which reports to `mounter` and does not keep it alive.
  Mox::Ptr<MountGroup> getMountGroup(Mounter* mounter) {
    return Mox::make<MountGroup>(this, mounter);
  }

  // The entity at a path that a completed mount covers: its own path or, for a mode with "i",
  // one below it. Null for any other path, and where nothing is.
  Mox::Ptr<Mox::Entity> getEntity(Mox::String8 const& path) const;

 private:
  friend class MountGroup;

  bool covers(Mount const& mount, Mox::String8 const& path) const;

  Mox::Ptr<Store> store_;
  std::vector<Mount> mounted_;
};

}  // namespace Velm
