#pragma once

#include "cmdpipe/CmdRingConfig.h"
#include "mox/Dir.h"
#include "mox/StateMachine.h"
#include "pelo/Status.h"
#include "types/LocalConfig.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// What every resource machine is built from, whole, in the order of its factory's arguments.
struct ResourceInputs {
  Mox::Ptr<LocalConfig const> localConfig;
  Mox::Ptr<LocalStatus> localStatus;
  Mox::Ptr<Mox::Dir const> pmfInfo;
  Mox::Ptr<Status const> hwPeloStatus;
  // The ring on which the machine queues its command batches.
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig;
};

// The factory of each derived machine, which names it after itself (`aradTcamSmFactory`): it
// builds the machine from its inputs, which runs the machine's start-up, and then switches its
// notifications on.
template <class Machine>
Mox::Ptr<Machine> resourceSmFactory(Mox::Ptr<LocalConfig const> const& localConfig,
                                    Mox::Ptr<LocalStatus> const& localStatus,
                                    Mox::Ptr<Mox::Dir const> const& pmfInfo,
                                    Mox::Ptr<Status const> const& hwPeloStatus,
                                    Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig) {
  return Mox::startedMachine<Machine>(
      ResourceInputs{localConfig, localStatus, pmfInfo, hwPeloStatus, cmdRingConfig});
}

}  // namespace Hardware::Pelo::AradTcam
