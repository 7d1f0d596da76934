#pragma once

#include <limits>
#include <map>
#include <utility>

#include "mox/PtrInterface.h"
#include "mox/Types.h"

namespace Mox {

using Seconds = double;

// The wake-up time of a reactor that wants none.
inline constexpr Seconds never = std::numeric_limits<Seconds>::infinity();

// The time of an activity loop, in seconds, and the wake-ups of the reactors that watch it. Only
// the loop moves the time (ActivityLoop.h); on virtual time nothing ever waits for it.
class Clock : public PtrInterface {
 public:
  static MoxType* _fwkType();
  MoxType* fwkType() const override { return _fwkType(); }

  static constexpr AttributeId timeAttr = 130;

  class NotifieeConst;

  Clock() = default;
  ~Clock() override;

  Seconds now() const { return now_; }

  // The earliest wake-up time of a reactor that hears; never when there is none.
  Seconds nextWakeUp() const;

  // For the loop. The time only goes forward: an earlier one leaves it where it is.
  void nowIs(Seconds time);

  // Wakes the reactor that hears and whose wake-up time has come first, the one armed first among
  // equal times. False when there is none.
  bool doWakeUpNext();

 private:
  using Slot = std::pair<Seconds, U64>;  // the wake-up time, and the order in which it was set

  NotifieeConst* firstHearing() const;

  mutable std::map<Slot, NotifieeConst*> wakeUps_;  // reactors arm a clock they only read
  mutable U64 armings_ = 0;
  Seconds now_ = 0;
};

// A reactor on a clock: it carries its own wake-up time and hears onTime once that has come, while
// it is registered. Its time is 0 when it is made, so it is due at once until its owner sets it.
class Clock::NotifieeConst : public PtrInterface::NotifieeConst {
 public:
  using Notifier = Clock const;

  NotifieeConst() = default;
  ~NotifieeConst() override;

  // The wake-up time has come. It is back at never by then, so the handler may set it again.
  virtual void onTime() {}

  // An absolute time on the clock. Never, or anything above the largest finite time, disarms.
  Seconds timeMin() const { return timeMin_; }
  void timeMinIs(Seconds time);
  bool armed() const { return timeMin_ <= std::numeric_limits<Seconds>::max(); }

  // The wake-up time moves with the reactor to the new clock.
  void notifierIs(Ptr<PtrInterface const> const& notifier) override;

 protected:
  bool canWatch(PtrInterface const& object) const override {
    return dynamic_cast<Clock const*>(&object) != nullptr;
  }

 private:
  friend class Clock;

  void schedule();
  void unschedule();

  Seconds timeMin_ = 0;
  Clock const* scheduledOn_ = nullptr;  // the clock whose wake-ups hold this reactor
  Slot slot_{};
};

}  // namespace Mox
