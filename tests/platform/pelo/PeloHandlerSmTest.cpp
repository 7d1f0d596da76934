/*
 * Drives a handler between a status that counts interrupts per fap and the agent's data, and
 * checks which reports come out at the far end. A report enters through interruptCountInc on the
 * status; if the data holds its id as subscribed, the data records the time and notifies a Watch,
 * which adds a line to calls. The fixture shares the status, data and watch, while each test makes
 * its own handler, because when it is made and with what is what varies.
 */
#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "mox/Concat.h"
#include "pelo/PeloHandlerSm.h"
#include "support/Recording.h"

namespace {

using Pelo::Interrupts::AgentInterruptData;
using Pelo::Interrupts::PeloHandlerSm;
using Pelo::Interrupts::PeloInterruptData;
using Pelo::Interrupts::PeloInterruptId;
using Pelo::Interrupts::PeloInterruptStatus;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr PeloInterruptId subscribed{10419};
constexpr PeloInterruptId declined{10420};
// Never given to interruptIs, so the data has no entry for it at all, whereas declined has one
// that is false.
constexpr PeloInterruptId other{10435};

// Writes down each report that reaches the agent, with its time relative to `start`.
class Watch : public Recording<AgentInterruptData::NotifieeConst> {
 public:
  Watch(Calls& calls, Mox::Seconds start) : Recording(calls), start_(start) {}

  void onInterruptLastReportedTime(PeloInterruptData const& interrupt) override {
    auto const& data = static_cast<AgentInterruptData const&>(*notifier());
    // The time is read back from the notifier, so the line comes out right only if the data stored
    // it before notifying.
    record(Mox::concat(interrupt.fapName(), ' ', interrupt.interruptId(), " at +",
                       data.interruptLastReportedTime(interrupt) - start_));
  }

 private:
  Mox::Seconds start_;
};

class PeloHandlerSmTest : public testing::Test {
 protected:
  PeloHandlerSmTest() {
    data->interruptIs(subscribed, true);
    data->interruptIs(declined, false);
  }

  void report(Mox::String8 const& fap, PeloInterruptId id) { status->interruptCountInc({fap, id}); }

  Calls calls;
  Mox::Ptr<PeloInterruptStatus> status = Mox::make<PeloInterruptStatus>("fap");
  Mox::Ptr<AgentInterruptData> data = Mox::make<AgentInterruptData>("agentInterruptData");
  // Has to stay below calls and data, which its initializer uses: members are initialised in the
  // order they are declared.
  Mox::Ptr<Watch> watch = watching<Watch>(data, calls, Mox::now());
};

TEST_F(PeloHandlerSmTest, EveryReportOfASubscribedInterruptIsPassedOnWithItsTime) {
  auto const handler = PeloHandlerSm::PeloHandlerSmIs(status, data, 300.0);
  EXPECT_EQ(handler->peloInterruptStatus(), status);
  EXPECT_EQ(handler->agentInterruptData(), data);
  EXPECT_EQ(handler->quietPeriod(), 300.0);

  Mox::activityLoop().runFor(2);
  report("s1/0", subscribed);
  // Same fap, id and time as the report before, yet it must give a call of its own; the quiet
  // period of 300 holds nothing back here.
  report("s1/0", subscribed);
  report("s2/3", subscribed);
  Mox::activityLoop().runFor(1);
  report("s1/0", subscribed);
  EXPECT_THAT(calls, ElementsAre("s1/0 10419 at +2", "s1/0 10419 at +2", "s2/3 10419 at +2",
                                 "s1/0 10419 at +3"));
  EXPECT_EQ(Mox::valueToStrep(PeloInterruptData("s1/0", subscribed)),
            "Value('Pelo::Interrupts::PeloInterruptData', ** {'fapName': 's1/0', "
            "'interruptId': 10419})");
}

TEST_F(PeloHandlerSmTest, OnlyNewReportsOfSubscribedInterruptsReachTheAgent) {
  Mox::activityLoop().runFor(1);
  // Made before the handler exists, so it must not be replayed once the handler starts.
  report("s1/0", subscribed);
  auto const handler = PeloHandlerSm::PeloHandlerSmIs(status, data, 300.0);
  report("s1/0", declined);
  report("s1/0", other);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(data->interruptLastReportedTime(), IsEmpty());

  handler->hasNotificationActiveIs(false);
  // Lost for good: after notification is turned back on, s1/1 is the one report that shows up.
  report("s1/0", subscribed);
  handler->hasNotificationActiveIs(true);
  report("s1/1", subscribed);
  EXPECT_THAT(calls, ElementsAre("s1/1 10419 at +1"));
}

TEST_F(PeloHandlerSmTest, AHandlerWithoutAgentDataPassesNothingOn) {
  auto const handler = PeloHandlerSm::PeloHandlerSmIs(status, nullptr, 300.0);
  report("s1/0", subscribed);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(PeloHandlerSm::PeloHandlerSmIs(nullptr, data, 300.0)->peloInterruptStatus(), nullptr);
}

}  // namespace
