#pragma once

#include "mox/Clock.h"
#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/PeloInterruptData.h"

namespace Pelo::Interrupts {

// The FAP interrupts that one agent wants to hear of, and when it last heard of each. The agent
// owns it and subscribes; its interrupt handler (PeloHandlerSm) writes the times, and the agent's
// own machines watch them.
class AgentInterruptData : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId interruptAttr = 258;
  static constexpr Mox::AttributeId interruptLastReportedTimeAttr = 259;

  class NotifieeConst : public Mox::Observer<AgentInterruptData> {
   public:
    virtual void onInterrupt(PeloInterruptId) {}
    virtual void onInterruptLastReportedTime(PeloInterruptData const&) {}
    virtual void onInterruptLastReportedTimemoxImmediate() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using Interrupts = Mox::Collection<PeloInterruptId, bool>;
  using LastReportedTimes = Mox::Collection<PeloInterruptData, Mox::Seconds>;

  explicit AgentInterruptData(Mox::Name const& name) : Entity(name) {}

  // True for a subscribed interrupt, on every FAP.
  Interrupts const& interrupt() const { return interrupt_; }
  bool interrupt(PeloInterruptId id) const { return interrupt_.get(id); }
  void interruptIs(PeloInterruptId id, bool subscribed) { interrupt_.put(id, subscribed); }

  // A time on the activity loop's clock; 0 for an interrupt not reported.
  LastReportedTimes const& interruptLastReportedTime() const { return interruptLastReportedTime_; }
  Mox::Seconds interruptLastReportedTime(PeloInterruptData const& interrupt) const {
    return interruptLastReportedTime_.get(interrupt);
  }
  void interruptLastReportedTimeIs(PeloInterruptData const& interrupt, Mox::Seconds time) {
    interruptLastReportedTime_.put(interrupt, time);
  }
  void interruptLastReportedTimeNotify(PeloInterruptData const& interrupt) {
    interruptLastReportedTime_.notify(interrupt);
  }

 private:
  Interrupts interrupt_{*this, interruptAttr, &NotifieeConst::onInterrupt};
  LastReportedTimes interruptLastReportedTime_{*this, interruptLastReportedTimeAttr,
                                               &NotifieeConst::onInterruptLastReportedTime};
};

}  // namespace Pelo::Interrupts
