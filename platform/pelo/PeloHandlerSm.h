#pragma once

#include "mox/Clock.h"
#include "mox/Reflected.h"
#include "mox/StateMachine.h"
#include "pelo/AgentInterruptData.h"
#include "pelo/PeloInterruptStatus.h"

namespace Pelo::Interrupts {

// The platform's handler of FAP interrupts for one agent, which owns it. It passes every report of
// an interrupt that the agent subscribes to, on any FAP, to the agent's interrupt data as the time
// of the report; a report at the same time as the one before is passed on all the same. Reports
// made before the handler existed, or while its notification is off, do not reach it. It holds its
// quiet period for the agent, and keeps no report back for it.
class PeloHandlerSm : public Mox::StateMachine {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  class MoxPeloInterruptStatus;

  // Either input may be null; the handler then passes nothing on.
  static Mox::Ptr<PeloHandlerSm> PeloHandlerSmIs(
      Mox::Ptr<PeloInterruptStatus const> const& peloInterruptStatus,
      Mox::Ptr<AgentInterruptData> const& agentInterruptData, Mox::Seconds quietPeriod);

  PeloHandlerSm(Mox::Ptr<PeloInterruptStatus const> const& peloInterruptStatus,
                Mox::Ptr<AgentInterruptData> const& agentInterruptData, Mox::Seconds quietPeriod);
  ~PeloHandlerSm() override;

  Mox::Ptr<PeloInterruptStatus const> peloInterruptStatus() const {
    return peloInterruptStatus_.get();
  }
  Mox::Ptr<AgentInterruptData> const& agentInterruptData() const { return agentInterruptData_; }
  Mox::Seconds quietPeriod() const { return quietPeriod_; }

 private:
  void handleInterruptCount(PeloInterruptData const& interrupt);

  Mox::Ptr<AgentInterruptData> agentInterruptData_;
  Mox::Seconds quietPeriod_;
  Mox::Watched<PeloInterruptStatus const, MoxPeloInterruptStatus> peloInterruptStatus_;
};

}  // namespace Pelo::Interrupts
