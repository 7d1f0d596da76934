#pragma once

#include <deque>
#include <functional>

#include "mox/Clock.h"

namespace Mox {

// The process's one loop, which runs all work that does not happen inside a change: deferred work
// in the order it was deferred, and the wake-ups of its clock's reactors, earliest first. It runs
// on virtual time: the host or a test moves it, and nothing ever sleeps.
class ActivityLoop {
 public:
  ActivityLoop();
  ActivityLoop(ActivityLoop const&) = delete;
  ActivityLoop& operator=(ActivityLoop const&) = delete;

  Ptr<Clock> const& clock() const { return clock_; }

  // Runs `work` from the loop, after the work deferred before it. What it throws is logged.
  void defer(std::function<void()> work);

  // Runs deferred work and due wake-ups until none is left at the current time.
  void run();

  // Moves the time forward to `time`, running on the way each wake-up at its own time; then runs
  // what is due at `time`. An earlier time only runs what is due now.
  void runUntil(Seconds time);
  void runFor(Seconds delay) { runUntil(clock_->now() + delay); }

 private:
  Ptr<Clock> clock_;
  std::deque<std::function<void()>> deferred_;
};

ActivityLoop& activityLoop();

// The time of the activity loop's clock.
inline Seconds now() { return activityLoop().clock()->now(); }

}  // namespace Mox
