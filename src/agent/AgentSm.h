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
  // What the start-up works on, in the order of its registered constructor parameters.
  struct Inputs {
    // The clients' request directories, and the agent's own configuration and decisions.
    Mox::Ptr<Mox::Dir const> tcamRequestConfigDir;
    Mox::Ptr<LocalConfig> localConfig;
    Mox::Ptr<LocalStatus> localStatus;
    // The databases' information: the common one, and each slice's.
    Mox::Ptr<TcamDbStatusDir> commonStatus;
    Mox::Ptr<Mox::Dir> pmfInfoDir;
    Mox::Ptr<GrantStatus> grantStatus;  // what is published
    // The command ring's queue and what it reports of it.
    Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig;
    Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatus;
    Mox::Ptr<Redundancy::RedundancyStatus const> redundancyStatus;  // may be null: it is waited for
    Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> agentInterruptData;
    Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> fapInterruptStatus;
    // The cell's coprocessors, which the command ring machine copies into `attachedCoprocessor`.
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> coprocessorStatus;
    // Where the TCAM manager records the coprocessors whose download has completed.
    Mox::Ptr<Cmdpipe::CoprocessorStatus> tcamCoprocessor;
    // The agent's copy of the cell's coprocessors, which the TCAM manager watches.
    Mox::Ptr<Cmdpipe::CoprocessorStatus> attachedCoprocessor;
    Mox::Ptr<Status> hwPeloStatus;  // may be null: it is waited for

    bool operator==(Inputs const&) const = default;
  };
  // A shorter list would leave the last inputs null without a word.
  static constexpr std::size_t inputCount = 15;

  // Builds the machine from an Inputs, or from the fifteen inputs in its order, then switches its
  // notifications on.
  static Mox::Ptr<AgentSm> AgentSmIs(Inputs const& inputs) {
    return Mox::startedMachine<AgentSm>(inputs);
  }
  static Mox::Ptr<AgentSm> AgentSmIs(auto const&... inputs)
    requires(sizeof...(inputs) == inputCount)
  {
    return AgentSmIs(Inputs{inputs...});
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<AgentSm>;
  using _Type = Mox::TypeOf<AgentSm>;

  class MoxRedundancyStatus;
  class MoxHwPeloStatus;

  // The size of the command ring's DMA buffer.
  static constexpr U32 cmdRingSize = 0x100000;

  explicit AgentSm(Inputs const& inputs);
  ~AgentSm() override;

  // The interrupt handler is switched with the machine.
  void hasNotificationActiveIs(bool on) override;

  // The removers run no handler. Without a redundancy status or a platform status the start-up
  // waits for one; without a platform status no new key version is heard of.
  Redundancy::RedundancyStatus const* redundancyStatus() const;
  void redundancyStatusIs(Mox::Ptr<Redundancy::RedundancyStatus const> const& status);
  Mox::Ptr<Redundancy::RedundancyStatus const> redundancyStatusDel();
  Status* hwPeloStatus() const;
  void hwPeloStatusIs(Mox::Ptr<Status> const& status);
  Mox::Ptr<Status> hwPeloStatusDel();
  // Each makes the first reactor on its input, which runs no handler.
  void newRedundancyStatus(Mox::Ptr<Redundancy::RedundancyStatus const> const& status);
  void newHwPeloStatus(Mox::Ptr<Status> const& status);

  // The inputs it holds now: the two it waits for may have been set since.
  Inputs inputs() const;
  Mox::Ptr<Mox::Dir const> const& tcamRequestConfigDir() const { return tcamRequestConfigDir_; }
  Mox::Ptr<LocalConfig> const& localConfig() const { return localConfig_; }
  Mox::Ptr<LocalStatus> const& localStatus() const { return localStatus_; }
  Mox::Ptr<TcamDbStatusDir> const& commonStatus() const { return commonStatus_; }
  Mox::Ptr<Mox::Dir> const& pmfInfoDir() const { return pmfInfoDir_; }
  Mox::Ptr<GrantStatus> const& grantStatus() const { return grantStatus_; }
  Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig() const { return cmdRingConfig_; }
  Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus() const { return cmdRingStatus_; }
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData() const {
    return agentInterruptData_;
  }
  Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus> const& fapInterruptStatus() const {
    return fapInterruptStatus_;
  }
  Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& coprocessorStatus() const {
    return coprocessorStatus_;
  }
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const& tcamCoprocessor() const { return tcamCoprocessor_; }
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const& attachedCoprocessor() const {
    return attachedCoprocessor_;
  }

  // Removing the directory leaves the machines that hold it working on it; a later start-up
  // makes a new one.
  Mox::Ptr<ResourceDir> const& resourceDir() const { return resourceDir_; }
  Mox::Ptr<ResourceDir> resourceDirIs();
  // A new, empty directory, which the setter stores.
  static Mox::Ptr<ResourceDir> newResourceDir();
  Mox::Ptr<ResourceDir> resourceDirDel();

  // The ring lies in the agent's own DMA buffer: one over other memory is refused with
  // RangeException, before anything changes.
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> const& cmdRing() const { return cmdRing_; }
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> cmdRingIs(Mox::String8 const& name, U32 dmabufSize,
                                              U64 const& dmabufRawPtr, U32 dmabufDmaAddress);
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> cmdRingDel() { return std::exchange(cmdRing_, nullptr); }
  // A new ring over the buffer, which the setter stores.
  static Mox::Ptr<Cmdpipe::CmdpipeCmdRing> newCmdRing(Mox::String8 const& name, U32 dmabufSize,
                                                      U64 const& dmabufRawPtr,
                                                      U32 dmabufDmaAddress);

  // Stored as given: the agent never reads the buffer through it.
  U8* cmdBuf() const { return cmdBuf_; }
  void cmdBufIs(U8* cmdBuf) { cmdBuf_ = cmdBuf; }
  // Taken by the interrupt handler when it is made.
  Mox::Seconds quietPeriod() const { return quietPeriod_; }
  void quietPeriodIs(Mox::Seconds const& quietPeriod) { quietPeriod_ = quietPeriod; }

  // Setting one of these neither starts nor stops the machine: the start-up runs once.
  Mox::Ptr<TcamRequestInputDirSm> const& tcamRequestInputDirSm() const {
    return tcamRequestInputDirSm_;
  }
  void tcamRequestInputDirSmIs(Mox::Ptr<TcamRequestInputDirSm> const& machine) {
    tcamRequestInputDirSm_ = machine;
  }
  Mox::Ptr<TcamAllocationSm> const& tcamAllocationSm() const { return tcamAllocationSm_; }
  void tcamAllocationSmIs(Mox::Ptr<TcamAllocationSm> const& machine) {
    tcamAllocationSm_ = machine;
  }
  Mox::Ptr<TcamParitySm> const& tcamParitySm() const { return tcamParitySm_; }
  void tcamParitySmIs(Mox::Ptr<TcamParitySm> const& machine) { tcamParitySm_ = machine; }
  Mox::Ptr<TcamManagerSm> const& tcamManagerSm() const { return tcamManagerSm_; }
  void tcamManagerSmIs(Mox::Ptr<TcamManagerSm> const& machine) { tcamManagerSm_ = machine; }
  Mox::Ptr<Cmdpipe::CmdRingSm> const& cmdRingSm() const { return cmdRingSm_; }
  void cmdRingSmIs(Mox::Ptr<Cmdpipe::CmdRingSm> const& machine) { cmdRingSm_ = machine; }

  // Keeps the handler it holds while that was made with these; a new one is switched on.
  Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> const& fapHandlerSm() const { return fapHandlerSm_; }
  Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> fapHandlerSmIs(
      Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus const> const& peloInterruptStatus,
      Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData,
      Mox::Seconds const& quietPeriod);
  // Returns the handler with its notification off.
  Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> fapHandlerSmDel();
  // A new handler, which the setter stores and switches on.
  static Mox::Ptr<::Pelo::Interrupts::PeloHandlerSm> newFapHandlerSm(
      Mox::Ptr<::Pelo::Interrupts::PeloInterruptStatus const> const& peloInterruptStatus,
      Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData,
      Mox::Seconds const& quietPeriod);

  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  void handleInitialized();
  // The wait, and the one construction once it has ended. A missing status keeps it waiting.
  void handleRedundancyStatus();
  void handleTcamKeyVersion();
  void initLocalDbInfo();

 private:
  bool mayWork() const;
  void build();
  void buildCmdRing();
  TcamManagerSm::Inputs managerInputs(Mox::Ptr<Mox::Clock const> const& clock) const;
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

// The fifteen inputs in their registered order: reflection's construction from an argument list.
inline Mox::Ptr<AgentSm> agentSmFactory(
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
    Mox::Ptr<Status> const& hwPeloStatus) {
  return AgentSm::AgentSmIs(AgentSm::Inputs{
      .tcamRequestConfigDir = tcamRequestConfigDir,
      .localConfig = localConfig,
      .localStatus = localStatus,
      .commonStatus = commonStatus,
      .pmfInfoDir = pmfInfoDir,
      .grantStatus = grantStatus,
      .cmdRingConfig = cmdRingConfig,
      .cmdRingStatus = cmdRingStatus,
      .redundancyStatus = redundancyStatus,
      .agentInterruptData = agentInterruptData,
      .fapInterruptStatus = fapInterruptStatus,
      .coprocessorStatus = coprocessorStatus,
      .tcamCoprocessor = tcamCoprocessor,
      .attachedCoprocessor = attachedCoprocessor,
      .hwPeloStatus = hwPeloStatus,
  });
}

}  // namespace Hardware::Pelo::AradTcam
