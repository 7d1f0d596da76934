#include "velm/EntityManager.h"

#include <algorithm>

namespace Velm {

Mox::Ptr<Mox::Entity> EntityManager::getEntity(Mox::String8 const& path) const {
  bool const mounted = std::ranges::any_of(
      mounted_, [this, &path](Mount const& mount) { return covers(mount, path); });
  return mounted ? store_->entity(path) : nullptr;
}

bool EntityManager::covers(Mount const& mount, Mox::String8 const& path) const {
  if (path == mount.path) return true;
  bool const withBelow = mount.mode.ends_with('i');
  return withBelow && path.starts_with(mount.path + '/');
}

}  // namespace Velm
