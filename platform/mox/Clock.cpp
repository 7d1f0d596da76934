/*
 * Keeps armed reactors in a map ordered by wake-up time, then by order of arming. Reactors enter
 * and leave it themselves when their time or clock changes. The loop advances the time and then
 * calls doWakeUpNext until nothing is due.
 */
#include "mox/Clock.h"

namespace Mox {

Clock::~Clock() {
  // A reactor may outlive its clock, and its unschedule would otherwise reach into the destroyed
  // map.
  for (auto const& [slot, reactor] : wakeUps_) reactor->scheduledOn_ = nullptr;
}

Clock::NotifieeConst* Clock::firstHearing() const {
  for (auto const& [slot, reactor] : wakeUps_) {
    // An unregistered reactor keeps its slot but is passed over.
    if (reactor->isRegisteredNotifiee()) return reactor;
  }
  return nullptr;
}

Seconds Clock::nextWakeUp() const {
  NotifieeConst const* const reactor = firstHearing();
  return reactor ? reactor->timeMin() : never;
}

void Clock::nowIs(Seconds time) {
  if (time > now_) now_ = time;
}

bool Clock::doWakeUpNext() {
  NotifieeConst* const first = firstHearing();
  if (!first || first->timeMin() > now_) return false;
  // The counted pointer keeps the reactor alive if its handler releases it.
  Ptr<NotifieeConst> const reactor = first;
  // Disarmed before the handler runs, so that a time set in onTime survives.
  reactor->timeMinIs(never);
  try {
    reactor->onTime();
  } catch (...) {
    reactor->onNotificationException(timeAttr);
  }
  return true;
}

Clock::NotifieeConst::~NotifieeConst() { unschedule(); }

void Clock::NotifieeConst::timeMinIs(Seconds time) {
  unschedule();
  timeMin_ = time;
  schedule();
}

void Clock::NotifieeConst::notifierIs(Ptr<PtrInterface const> const& notifier) {
  // Leaves the old clock's map before the notifier changes; timeMin_ is kept for the new one.
  unschedule();
  PtrInterface::NotifieeConst::notifierIs(notifier);
  schedule();
}

void Clock::NotifieeConst::schedule() {
  auto const* const clock = static_cast<Clock const*>(notifier());
  if (!clock || !armed()) return;
  // The counter makes equal times distinct keys: two reactors armed for 5 on a new clock get {5,
  // 0} and {5, 1}, and the first wakes first.
  slot_ = {timeMin_, clock->armings_++};
  clock->wakeUps_.emplace(slot_, this);
  scheduledOn_ = clock;
}

void Clock::NotifieeConst::unschedule() {
  if (!scheduledOn_) return;
  scheduledOn_->wakeUps_.erase(slot_);
  scheduledOn_ = nullptr;
}

}  // namespace Mox
