#pragma once

#include "cmdpipe/PtrQueue.h"
#include "cmdpipe/SchanCmds.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"

namespace Cmdpipe {

// One completion that a ring reports: its batches, in the order the ring took them up, and the
// FAPs whose chips carried out at least one of their cmdlets.
class CmdsStatus : public Mox::PtrInterface {
 public:
  explicit CmdsStatus(Fapmask const& fapmask) : fapmask_(fapmask) {}

  Fapmask const& fapmask() const { return fapmask_; }

  void cmdBatchEnq(Mox::Ptr<SchanCmds> const& batch) { cmdBatch_.enq(batch); }
  // The batch at the head, which leaves the record; null when there is none.
  Mox::Ptr<SchanCmds> cmdBatchDeq() { return cmdBatch_.deq(); }
  U32 cmdBatchCount() const { return cmdBatch_.size(); }

 private:
  Fapmask fapmask_;
  PtrQueue<SchanCmds> cmdBatch_;
};

// Where a ring reports the completed batches of the configuration it is paired with. Its owner
// takes the records out; the completed version counts the batches reported so far and moves once
// for each report, after the report's records are in.
class CmdRingStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId cmdsCompletedAttr = 258;
  static constexpr Mox::AttributeId completedVersionAttr = 259;

  class NotifieeConst : public Mox::Observer<CmdRingStatus> {
   public:
    virtual void onCmdsCompleted() {}
    virtual void onCompletedVersion() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;

  using Entity::Entity;

  void cmdsCompletedEnq(Mox::Ptr<CmdsStatus> const& record) {
    cmdsCompleted_.enq(record);
    notify(cmdsCompletedAttr, &NotifieeConst::onCmdsCompleted);
  }
  // The record at the head, which leaves the queue; null when there is none.
  Mox::Ptr<CmdsStatus> cmdsCompletedDeq() {
    Mox::Ptr<CmdsStatus> record = cmdsCompleted_.deq();
    if (record) notify(cmdsCompletedAttr, &NotifieeConst::onCmdsCompleted);
    return record;
  }
  U32 cmdsCompletedCount() const { return cmdsCompleted_.size(); }

  U64 completedVersion() const { return completedVersion_; }
  void completedVersionIs(U64 version) {
    update(completedVersion_, version, completedVersionAttr, &NotifieeConst::onCompletedVersion);
  }

 private:
  PtrQueue<CmdsStatus> cmdsCompleted_;
  U64 completedVersion_ = 0;
};

}  // namespace Cmdpipe
