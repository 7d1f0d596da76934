#pragma once

#include "cmdpipe/PtrQueue.h"
#include "cmdpipe/SchanCmds.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"

namespace Cmdpipe {

// Where an owner queues its batches for a ring. The owner also keeps two counts beside them: the
// batches it has queued, and the completed version of the paired status up to which it has taken
// the completions. Beside the status's completed version, they say what is in flight.
class CmdRingConfig : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId cmdBatchAttr = 258;
  static constexpr Mox::AttributeId enqVersionAttr = 259;
  static constexpr Mox::AttributeId completedVersionAckAttr = 260;

  class NotifieeConst : public Mox::Observer<CmdRingConfig> {
   public:
    virtual void onCmdBatch() {}
    // The batch that was just queued, before onCmdBatch.
    virtual void onCmdBatchEnq(Mox::Ptr<SchanCmds> const& /*batch*/) {}
    virtual void onEnqVersion() {}
    virtual void onCompletedVersionAck() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;

  using Entity::Entity;

  // Queues a batch at the tail. The ring takes it up later, from the activity loop.
  void doCmdBatchEnq(Mox::Ptr<SchanCmds> const& batch);
  // The batch at the head, which leaves the queue; null when there is none.
  Mox::Ptr<SchanCmds> cmdBatchDeq();
  U32 cmdBatchCount() const { return cmdBatch_.size(); }

  U64 enqVersion() const { return enqVersion_; }
  void enqVersionInc(U64 step) {
    increase(enqVersion_, step, enqVersionAttr, &NotifieeConst::onEnqVersion);
  }

  U64 completedVersionAck() const { return completedVersionAck_; }
  void completedVersionAckIs(U64 version) {
    update(completedVersionAck_, version, completedVersionAckAttr,
           &NotifieeConst::onCompletedVersionAck);
  }

 private:
  PtrQueue<SchanCmds> cmdBatch_;
  U64 enqVersion_ = 0;
  U64 completedVersionAck_ = 0;
};

}  // namespace Cmdpipe
