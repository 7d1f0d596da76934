#pragma once

#include "mox/Ptr.h"
#include "redundancy/RedundancyStatus.h"
#include "velm/EntityManager.h"
#include "velm/Mounter.h"

namespace Hostkit {

// The base of every agent that a host process runs. The host makes the agent through the agent
// library's factory, tells it where it stands (the setters below), then calls doInit once; from
// then on the agent works through the mounts it makes, whose groups report to it as its Mounter.
// The host owns the agent; the agent reads the redundancy status that the host gives it.
class CAgent : public Velm::Mounter {
 public:
  using Mounter::Mounter;

  // The agent's starting work: typically it opens a mount group and closes it.
  virtual void doInit() {}

  Mox::Ptr<Velm::EntityManager> const& entityManager() const { return entityManager_; }
  void entityManagerIs(Mox::Ptr<Velm::EntityManager> const& entityManager) {
    entityManager_ = entityManager;
  }

  // The cell of the supervisor that runs the agent, and the prefix of the cell's own paths, such
  // as "cell/1". Paths are joined to the prefix as they stand, without a separator.
  U16 cellId() const { return cellId_; }
  void cellIdIs(U16 cellId) { cellId_ = cellId; }
  Mox::String8 const& cellPath() const { return cellPath_; }
  void cellPathIs(Mox::String8 const& cellPath) { cellPath_ = cellPath; }

  Mox::Ptr<Redundancy::RedundancyStatus const> const& redundancyStatus() const {
    return redundancyStatus_;
  }
  void redundancyStatusIs(Mox::Ptr<Redundancy::RedundancyStatus const> const& status) {
    redundancyStatus_ = status;
  }

 private:
  Mox::Ptr<Velm::EntityManager> entityManager_;
  U16 cellId_ = 0;
  Mox::String8 cellPath_;
  Mox::Ptr<Redundancy::RedundancyStatus const> redundancyStatus_;
};

}  // namespace Hostkit
