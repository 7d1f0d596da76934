/*
 * Collects mounts and settles them together once the group is closed. Closing leads to complete(),
 * at once or from the activity loop, which checks the whole list against the store before it hands
 * any mount to the entity manager, then reports one status to the mounter. Since closed_ bars
 * further mounts, the list is final by the time it is checked.
 */
#include "velm/MountGroup.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "mox/ActivityLoop.h"
#include "mox/Trace.h"
#include "velm/EntityManager.h"

namespace Velm {
namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"Velm", "MountGroup">;

constexpr std::array<std::string_view, 4> modes = {"r", "ri", "w", "wi"};

}  // namespace

MountGroup::MountGroup(Mox::Ptr<EntityManager> const& entityManager, Mounter* mounter)
    : entityManager_(entityManager), mounter_(mounter) {}

void MountGroup::doMount(Mount const& mount) {
  if (closed_) {
    throw Mox::Exception(Mox::concat("mount of ", mount.path, " after the group closed"));
  }
  mounts_.push_back(mount);
}

void MountGroup::doClose(bool synchronous, Mox::String8 const& description, Mox::Seconds) {
  if (closed_) throw Mox::Exception(Mox::concat("mount group '", description, "' closed twice"));
  closed_ = true;
  description_ = description;
  if (synchronous) {
    complete();
  } else {
    // The captured Ptr keeps the group alive until the loop runs this, even when the caller drops
    // its own reference right after closing.
    Mox::activityLoop().defer([group = Mox::Ptr<MountGroup>(this)] { group->complete(); });
  }
}

void MountGroup::complete() {
  // Each refusal is traced, not only the first.
  bool const allMountable =
      std::ranges::count_if(mounts_, [this](Mount const& mount) { return !mountable(mount); }) == 0;
  if (allMountable) {
    std::ranges::copy(mounts_, std::back_inserter(entityManager_->mounted_));
  }
  // Stored before the mounter is called, so that a callback that asks the group for mountStatus()
  // sees the outcome.
  mountStatus_ = allMountable ? MountStatus::complete : MountStatus::failed;
  if (Mox::Ptr<Mounter> const mounter = mounter_.get()) {
    mounter->doMountsComplete(mountStatus_, entityManager_);
  }
}

bool MountGroup::mountable(Mount const& mount) const {
  if (std::ranges::find(modes, mount.mode) == modes.end()) {
    MOX_TRACE(0, "Mount group '", description_, "': ", mount.path, " refused: no mode '",
              mount.mode, "'");
    return false;
  }
  Mox::Ptr<Mox::Entity> const entity = entityManager_->store()->entity(mount.path);
  if (entity && typeName(*entity) != mount.typeName) {
    MOX_TRACE(0, "Mount group '", description_, "': ", mount.path, " refused: it holds a ",
              typeName(*entity), ", not a ", mount.typeName);
    return false;
  }
  return true;
}

}  // namespace Velm
