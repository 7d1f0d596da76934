/*
 * Relays interrupt reports to an agent as timestamps. A change of a count in the status reaches
 * the nested reactor, which forwards it to the handler; the handler drops interrupts the agent has
 * no entry for and stamps the rest with the current time.
 */
#include "pelo/PeloHandlerSm.h"

#include <algorithm>
#include <limits>

#include "mox/ActivityLoop.h"

namespace Pelo::Interrupts {
namespace {

// A time of 0 means "not reported", so a report at the very start of time is stamped just after.
Mox::Seconds reportTime() {
  return std::max(Mox::now(), std::numeric_limits<Mox::Seconds>::denorm_min());
}

}  // namespace

class PeloHandlerSm::MoxPeloInterruptStatus
    : public Mox::Reactor<PeloHandlerSm, PeloInterruptStatus::NotifieeConst> {
  void onInterruptCount(PeloInterruptData const& interrupt) override {
    forward(&PeloHandlerSm::handleInterruptCount, interrupt);
  }
};

Mox::Ptr<PeloHandlerSm> PeloHandlerSm::PeloHandlerSmIs(
    Mox::Ptr<PeloInterruptStatus const> const& peloInterruptStatus,
    Mox::Ptr<AgentInterruptData> const& agentInterruptData, Mox::Seconds quietPeriod) {
  return Mox::make<PeloHandlerSm>(peloInterruptStatus, agentInterruptData, quietPeriod);
}

// The watched status is the last member, so the data and the quiet period are set before a
// notification can arrive.
PeloHandlerSm::PeloHandlerSm(Mox::Ptr<PeloInterruptStatus const> const& peloInterruptStatus,
                             Mox::Ptr<AgentInterruptData> const& agentInterruptData,
                             Mox::Seconds quietPeriod)
    : agentInterruptData_(agentInterruptData),
      quietPeriod_(quietPeriod),
      peloInterruptStatus_(*this, peloInterruptStatus) {}

// Defined here because the nested reactor is an incomplete type in the header.
PeloHandlerSm::~PeloHandlerSm() = default;

void PeloHandlerSm::handleInterruptCount(PeloInterruptData const& interrupt) {
  // The local pointer keeps the data alive through the calls below.
  Mox::Ptr<AgentInterruptData> const data = agentInterruptData_;
  if (!data || !data->interrupt(interrupt.interruptId())) return;
  Mox::Seconds const time = reportTime();
  // Two reports within one clock reading carry equal times, so the second is announced explicitly
  // instead of being stored again.
  if (data->interruptLastReportedTime(interrupt) == time) {
    data->interruptLastReportedTimeNotify(interrupt);
  } else {
    data->interruptLastReportedTimeIs(interrupt, time);
  }
}

}  // namespace Pelo::Interrupts
