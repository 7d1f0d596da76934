#pragma once

#include "agent/TcamManagerSm.h"
#include "agent/TcamParitySm.h"
#include "alloc/ResourceDir.h"
#include "alloc/TcamAllocationSm.h"
#include "alloc/TcamRequestInputDirSm.h"
#include "cmdpipe/CmdRingSm.h"
#include "cmdpipe/CmdpipeCmdRing.h"
#include "mox/Dir.h"
#include "mox/StateMachine.h"
#include "pelo/PeloHandlerSm.h"
#include "redundancy/RedundancyStatus.h"

namespace Hardware::Pelo::AradTcam {

// The agent's start-up. From its creation it leaves the process when the platform's TCAM key
// version changes, so that the agent restarts with the new profiles. It waits until this
// supervisor is active, or is switching over with its critical services up where the switchover is
// staged, and then builds every other machine of the agent, once. The agent owns it; it owns what
// it builds.
class AgentSm : public Mox::StateMachine {
 public:
  class MoxRedundancyStatus;
  class MoxHwPeloStatus;

  // The size of the command ring's DMA buffer.
  static constexpr U32 cmdRingSize = 0x100000;

  AgentSm(Mox::Ptr<Mox::Dir const> const& tcamRequestConfigDir,
          Mox::Ptr<LocalConfig> const& localConfig, Mox::Ptr<LocalStatus> const& localStatus,
          Mox::Ptr<TcamDbStatusDir> const& commonStatus, Mox::Ptr<Mox::Dir> const& pmfInfoDir,
          Mox::Ptr<GrantStatus> const& grantStatus,
          Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig,
          Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus,
          Mox::Ptr<Redundancy::RedundancyStatus const> const& redundancyStatus,
          Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData,
          Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> const& fapInterruptStatus,
          Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& coprocessorStatus,
          Mox::Ptr<Cmdpipe::CoprocessorStatus> const& tcamCoprocessor,
          Mox::Ptr<Cmdpipe::CoprocessorStatus> const& attachedCoprocessor,
          Mox::Ptr<Status> const& hwPeloStatus);
  ~AgentSm() override;

  // The interrupt handler is switched with the machine.
  void hasNotificationActiveIs(bool on) override;

  Redundancy::RedundancyStatus const* redundancyStatus() const;
  void redundancyStatusIs(Mox::Ptr<Redundancy::RedundancyStatus const> const& status);
  Status* hwPeloStatus() const;
  void hwPeloStatusIs(Mox::Ptr<Status> const& status);

  Mox::Ptr<ResourceDir> const& resourceDir() const { return resourceDir_; }
  Mox::Ptr<ResourceDir> resourceDirIs();
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> const& cmdRing() const { return cmdRing_; }
  U8* cmdBuf() const { return cmdBuf_; }
  Mox::Seconds quietPeriod() const { return quietPeriod_; }
  Mox::Ptr<TcamRequestInputDirSm> const& tcamRequestInputDirSm() const {
    return tcamRequestInputDirSm_;
  }
  Mox::Ptr<TcamAllocationSm> const& tcamAllocationSm() const { return tcamAllocationSm_; }
  Mox::Ptr<TcamParitySm> const& tcamParitySm() const { return tcamParitySm_; }
  Mox::Ptr<TcamManagerSm> const& tcamManagerSm() const { return tcamManagerSm_; }
  Mox::Ptr<Cmdpipe::CmdRingSm> const& cmdRingSm() const { return cmdRingSm_; }
  Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> const& fapHandlerSm() const { return fapHandlerSm_; }
  bool initialized() const { return initialized_; }

  void handleInitialized();
  // The wait, and the one construction once it has ended. A missing status keeps it waiting.
  void handleRedundancyStatus();
  void handleTcamKeyVersion();
  void initLocalDbInfo();

 private:
  bool mayWork() const;
  void build();
  void buildCmdRing();
  void deleteGrantsOfOtherKeyVersions();
  void dropBuilt();

  Mox::Ptr<Mox::Dir const> tcamRequestConfigDir_;
  Mox::Ptr<ResourceDir> resourceDir_;
  Mox::Ptr<LocalConfig> localConfig_;
  Mox::Ptr<LocalStatus> localStatus_;
  Mox::Ptr<TcamDbStatusDir> commonStatus_;
  Mox::Ptr<Mox::Dir> pmfInfoDir_;
  Mox::Ptr<GrantStatus> grantStatus_;
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig_;
  Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatus_;
  Mox::Watched<Redundancy::RedundancyStatus const, MoxRedundancyStatus> redundancyStatus_;
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> agentInterruptData_;
  Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> fapInterruptStatus_;
  Mox::Ptr<Cmdpipe::CoprocessorStatus const> coprocessorStatus_;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> tcamCoprocessor_;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> attachedCoprocessor_;
  Mox::Watched<Status, MoxHwPeloStatus> hwPeloStatus_;
  U8* cmdBuf_ = nullptr;  // the DMA library's, for the life of the process
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> cmdRing_;
  Mox::Seconds quietPeriod_ = 300.0;
  Mox::Ptr<TcamRequestInputDirSm> tcamRequestInputDirSm_;
  Mox::Ptr<TcamAllocationSm> tcamAllocationSm_;
  Mox::Ptr<TcamParitySm> tcamParitySm_;
  Mox::Ptr<TcamManagerSm> tcamManagerSm_;
  Mox::Ptr<Cmdpipe::CmdRingSm> cmdRingSm_;
  Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> fapHandlerSm_;
  bool initialized_ = false;
  bool built_ = false;  // the construction has begun, whether it ended well or not
};

Mox::Ptr<AgentSm> agentSmFactory(
    Mox::Ptr<Mox::Dir const> const& tcamRequestConfigDir, Mox::Ptr<LocalConfig> const& localConfig,
    Mox::Ptr<LocalStatus> const& localStatus, Mox::Ptr<TcamDbStatusDir> const& commonStatus,
    Mox::Ptr<Mox::Dir> const& pmfInfoDir, Mox::Ptr<GrantStatus> const& grantStatus,
    Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig,
    Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus,
    Mox::Ptr<Redundancy::RedundancyStatus const> const& redundancyStatus,
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData,
    Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> const& fapInterruptStatus,
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& coprocessorStatus,
    Mox::Ptr<Cmdpipe::CoprocessorStatus> const& tcamCoprocessor,
    Mox::Ptr<Cmdpipe::CoprocessorStatus> const& attachedCoprocessor,
    Mox::Ptr<Status> const& hwPeloStatus);

}  // namespace Hardware::Pelo::AradTcam
