/*
 * Checks how timers on a Mox clock wake, using a state machine that logs each wake-up as its name
 * and the offset from the start of the test. A timer is armed through the time of its clock
 * reactor, and the activity loop moves time forward and delivers the wake-ups. The loop is shared
 * between tests, so each test measures from its own start. One test leaves the loop aside and
 * drives a second clock by hand.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "mox/StateMachine.h"
#include "mox/Text.h"
#include "support/Capture.h"

namespace {

using Mox::never;
using Mox::Seconds;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Wakes at the times it is given and records, as offsets from the start, when it woke.
class TimerSm : public Mox::StateMachine {
 public:
  class MoxClock;

  TimerSm(Mox::Ptr<Mox::Clock const> const& input, std::string name, Seconds origin,
          std::vector<std::string>& log);
  // Defined further down, after MoxClock, which is only declared at this point.
  ~TimerSm() override;

  void handleClock();
  void wakeAt(Seconds time);
  Seconds wakeUp() const;

  std::function<void()> action;
  Mox::Watched<Mox::Clock const, MoxClock> clock;

 private:
  std::string name_;
  Seconds origin_;
  std::vector<std::string>& log_;
};

class TimerSm::MoxClock : public Mox::Reactor<TimerSm, Mox::Clock::NotifieeConst> {
  void onTime() override { forward(&TimerSm::handleClock); }
};

TimerSm::TimerSm(Mox::Ptr<Mox::Clock const> const& input, std::string name, Seconds origin,
                 std::vector<std::string>& log)
    : clock(*this, input), name_(std::move(name)), origin_(origin), log_(log) {
  // A new reactor has time 0 and is due at once. Without this line a timer would log a wake-up on
  // the next run of the loop, before a test had armed it.
  wakeAt(never);
}
TimerSm::~TimerSm() = default;

void TimerSm::handleClock() {
  // Uses the clock being watched now, which need not be the loop's. With a start of 100, a wake-up
  // at 102 is logged as name@2.
  log_.push_back(name_ + "@" + Mox::valueToStrep(clock->now() - origin_));
  if (action) action();
}
void TimerSm::wakeAt(Seconds time) { clock.reactor()->timeMinIs(time); }
Seconds TimerSm::wakeUp() const { return clock.reactor()->timeMin(); }

class ClockTest : public testing::Test {
 protected:
  // Lets work that is already due run first, so that it does not mix with what the test arms.
  ClockTest() { loop.run(); }

  Mox::Ptr<TimerSm> timer(std::string const& name) {
    return Mox::make<TimerSm>(loop.clock(), name, start, log);
  }
  // Times are offsets from the start of the test, so that they read as small numbers.
  Seconds at(Seconds offset) const { return start + offset; }
  std::vector<std::string> takeLog() { return std::exchange(log, {}); }

  Mox::ActivityLoop& loop = Mox::activityLoop();
  Seconds const start = Mox::now();
  std::vector<std::string> log;
};

TEST_F(ClockTest, AHandlerFindsItsTimerDisarmedAndMayArmItAgain) {
  Mox::Ptr<TimerSm> const periodic = timer("periodic");
  Seconds seenInHandler = 0;
  periodic->action = [&] {
    // The time is cleared before the handler is called, so this reads never, and a time set in the
    // handler stays in force afterwards.
    seenInHandler = periodic->wakeUp();
    // Arms again at offsets 1 and 2. At 3 the condition is false, which ends the series with three
    // entries.
    if (Mox::now() < at(3)) periodic->wakeAt(Mox::now() + 1);
  };
  periodic->wakeAt(at(1));

  loop.runFor(10);

  EXPECT_THAT(takeLog(), ElementsAre("periodic@1", "periodic@2", "periodic@3"));
  EXPECT_EQ(seenInHandler, never);
  EXPECT_EQ(periodic->wakeUp(), never);
  EXPECT_EQ(Mox::now(), at(10));
}

TEST_F(ClockTest, TimersWakeInTimeOrderAndEqualTimesInTheOrderTheyWereSet) {
  Mox::Ptr<TimerSm> const a = timer("a");
  Mox::Ptr<TimerSm> const b = timer("b");
  Mox::Ptr<TimerSm> const c = timer("c");
  c->wakeAt(at(2));
  // b is set before a for the same time, so b wakes first although a was made first.
  b->wakeAt(at(1));
  a->wakeAt(at(1));

  loop.runUntil(at(1.5));
  EXPECT_THAT(takeLog(), ElementsAre("b@1", "a@1"));
  loop.runUntil(at(2));
  EXPECT_THAT(takeLog(), ElementsAre("c@2"));
}

TEST_F(ClockTest, NeverOrAnyTimeBeyondTheLargestFiniteOneDisarms) {
  Mox::Ptr<TimerSm> const a = timer("a");
  Mox::Ptr<TimerSm> const b = timer("b");
  a->wakeAt(at(1));
  a->wakeAt(never);
  // Doubling the largest finite value overflows to infinity, which has to count as no wake-up at
  // all.
  b->wakeAt(std::numeric_limits<Seconds>::max() * 2);

  EXPECT_EQ(loop.clock()->nextWakeUp(), never);
  loop.runFor(1e9);
  EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(ClockTest, AReactorIsDueAtOnceUntilItsOwnerSetsItsTime) {
  Mox::Ptr<TimerSm> const fresh = timer("fresh");
  // Removing drops the reactor together with its time, and setting the clock makes a new one. It
  // starts at 0, not at the never that the constructor gave the first one.
  fresh->clock.remove();
  fresh->clock.set(loop.clock());
  EXPECT_EQ(fresh->wakeUp(), 0);

  loop.run();
  EXPECT_THAT(takeLog(), ElementsAre("fresh@0"));
}

TEST_F(ClockTest, ASilencedOrDroppedTimerDoesNotWakeAndASilencedOneWakesWhenHeardAgain) {
  Mox::Ptr<TimerSm> const silenced = timer("silenced");
  Mox::Ptr<TimerSm> dropped = timer("dropped");
  silenced->wakeAt(at(1));
  dropped->wakeAt(at(1));
  silenced->hasNotificationActiveIs(false);
  dropped = nullptr;

  loop.runFor(5);
  EXPECT_THAT(takeLog(), IsEmpty());

  // The wake-up for offset 1 was held back, not lost. It arrives now, and is logged with the
  // present offset, 5.
  silenced->hasNotificationActiveIs(true);
  loop.run();
  EXPECT_THAT(takeLog(), ElementsAre("silenced@5"));
}

TEST_F(ClockTest, ATimerMovesWithItsReactorToAnotherClock) {
  Mox::Ptr<Mox::Clock> const other = Mox::make<Mox::Clock>();
  Mox::Ptr<TimerSm> const moved = timer("moved");
  moved->wakeAt(at(1));
  // Setting another clock without removing the first keeps the reactor and the time it was armed
  // for.
  moved->clock.set(other);

  loop.runFor(2);
  EXPECT_THAT(takeLog(), IsEmpty());
  EXPECT_EQ(other->nextWakeUp(), at(1));

  // The loop does not drive this clock, so the test sets its time and asks for each wake-up. The
  // first call wakes the one due timer and the second finds nothing left.
  other->nowIs(at(1));
  EXPECT_TRUE(other->doWakeUpNext());
  EXPECT_FALSE(other->doWakeUpNext());
  EXPECT_THAT(takeLog(), ElementsAre("moved@1"));
}

TEST_F(ClockTest, DeferredWorkRunsInOrderBeforeTheNextWakeUpAndAFailureIsLogged) {
  Mox::Ptr<TimerSm> const a = timer("a");
  Mox::Ptr<TimerSm> const b = timer("b");
  a->wakeAt(at(0));
  b->wakeAt(at(0));
  // b is already due when a's handler defers its work, yet that work runs before b. The failing
  // piece is only reported and does not keep b from waking.
  a->action = [&] {
    loop.defer([&] { log.push_back("second@0"); });
    loop.defer([] { Mox::throwRangeException("broken work"); });
  };
  loop.defer([&] { log.push_back("first@0"); });

  SwallowedExceptions swallowed;
  loop.run();
  EXPECT_THAT(takeLog(), ElementsAre("first@0", "a@0", "second@0", "b@0"));
  EXPECT_THAT(swallowed.take(), ElementsAre(HasSubstr("broken work")));
}

TEST_F(ClockTest, WhatAHandlerThrowsIsLoggedAndTheLoopGoesOn) {
  Mox::Ptr<TimerSm> const failing = timer("failing");
  Mox::Ptr<TimerSm> const next = timer("next");
  failing->action = [] { Mox::throwRangeException("broken handler"); };
  failing->wakeAt(at(1));
  next->wakeAt(at(2));

  SwallowedExceptions swallowed;
  loop.runFor(2);
  EXPECT_THAT(takeLog(), ElementsAre("failing@1", "next@2"));
  EXPECT_THAT(swallowed.take(), ElementsAre(HasSubstr("broken handler")));
}

}  // namespace
