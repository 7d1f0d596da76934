/*
 * Runs deferred work ahead of wake-ups, one item at a time, and steps virtual time from one
 * wake-up to the next.
 */
#include "mox/ActivityLoop.h"

#include <utility>

#include "mox/Exception.h"

namespace Mox {

ActivityLoop::ActivityLoop() : clock_(make<Clock>()) {}

void ActivityLoop::defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }

void ActivityLoop::run() {
  for (;;) {
    if (deferred_.empty()) {
      if (!clock_->doWakeUpNext()) return;
      continue;
    }
    std::function<void()> const work = std::move(deferred_.front());
    // Popped before the call, since the work may itself defer more and change the queue.
    deferred_.pop_front();
    try {
      work();
    } catch (...) {
      reportSwallowedException("deferred work");
    }
  }
}

void ActivityLoop::runUntil(Seconds time) {
  run();
  // Asked afresh after each step, because handlers may arm new wake-ups. With wake-ups at 3 and 7,
  // runUntil(5) stops at 3 and then at 5.
  for (Seconds next = clock_->nextWakeUp(); next <= time; next = clock_->nextWakeUp()) {
    clock_->nowIs(next);
    run();
  }
  clock_->nowIs(time);
  run();
}

ActivityLoop& activityLoop() {
  static ActivityLoop loop;
  return loop;
}

}  // namespace Mox
