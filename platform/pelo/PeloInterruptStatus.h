#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/PeloInterruptData.h"

namespace Pelo::Interrupts {

// The interrupts that the FAPs have raised, as the platform publishes them: how many times each
// interrupt of each FAP was reported. The count moves with every report, so a watcher hears each.
class PeloInterruptStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId interruptCountAttr = 258;

  class NotifieeConst : public Mox::Observer<PeloInterruptStatus> {
   public:
    virtual void onInterruptCount(PeloInterruptData const&) {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using InterruptCounts = Mox::Collection<PeloInterruptData, U32>;

  using Entity::Entity;

  U32 interruptCount(PeloInterruptData const& interrupt) const {
    return interruptCount_.get(interrupt);
  }
  // One more report of the interrupt.
  void interruptCountInc(PeloInterruptData const& interrupt) {
    interruptCount_.put(interrupt, interruptCount(interrupt) + 1);
  }

 private:
  InterruptCounts interruptCount_{*this, interruptCountAttr, &NotifieeConst::onInterruptCount};
};

}  // namespace Pelo::Interrupts
