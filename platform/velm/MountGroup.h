#pragma once

#include <vector>

#include "mox/Clock.h"
#include "mox/PtrInterface.h"
#include "velm/Mount.h"
#include "velm/Mounter.h"

namespace Velm {

class EntityManager;

// Mounts that end together, made by EntityManager::getMountGroup. Closing the group carries them
// out. A mount is refused when its mode is none of those that Mount names, or when its path holds
// an entity of another type than the mount's; a path that holds nothing yet mounts, and getEntity
// finds what appears there later. One refusal fails the whole group, which then mounts nothing.
class MountGroup : public Mox::PtrInterface {
 public:
  MountGroup(Mox::Ptr<EntityManager> const& entityManager, Mounter* mounter);

  // Throws Mox::Exception once the group is closed.
  void doMount(Mount const& mount);

  // Ends the group, which then tells its mounter how it went, once: from the activity loop after
  // this call has returned or, when `synchronous`, before it returns. `description` names the
  // group in traces. The mounts of this store never wait, so no `timeout` can run out; 0 means
  // none. A second close throws Mox::Exception.
  void doClose(bool synchronous, Mox::String8 const& description, Mox::Seconds timeout);

  // `MountStatus::none` until the group has ended.
  MountStatus mountStatus() const { return mountStatus_; }

 private:
  void complete();
  bool mountable(Mount const& mount) const;

  Mox::Ptr<EntityManager> entityManager_;
  Mox::WeakPtr<Mounter> mounter_;  // a mounter that goes first hears nothing
  std::vector<Mount> mounts_;
  Mox::String8 description_;
  bool closed_ = false;
  MountStatus mountStatus_ = MountStatus::none;
};

}  // namespace Velm
