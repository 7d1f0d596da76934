/*
 * Keeps the agent's entities and its start-up machine behind one pattern of methods per attribute:
 * a reader, a "new" method that only makes the object, an "Is" method that reuses or replaces the
 * one held, and a "Del" method that empties the field and hands its content back. The pointer
 * fields at the end are the state these methods share. The entities have to be made before the
 * machine, because agentSmIs takes them among its inputs. An entity replaced later reaches the
 * machine only through another call of agentSmIs.
 */
#pragma once

#include <utility>

#include "agent/AgentSm.h"
#include "hostkit/CAgent.h"
#include "types/AradTcamStatus.h"
#include "types/KbpStatus.h"

namespace Hardware::Pelo::AradTcam {

// The TCAM agent, as the host drives it: doInit mounts its state, and doMountsComplete makes the
// agent's own entities and its start-up machine, which does all the rest. The host owns the agent;
// the agent owns its entities, which are its children, and the start-up machine.
class Agent : public Hostkit::CAgent {
 public:
  // The static form gives the type without an object; the virtual one below answers with it
  // through a base pointer too.
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<Agent>;
  using _Type = Mox::TypeOf<Agent>;

  // The ten ids run from 514 to 523 without a gap, one per pointer field and in the order of the
  // fields. A new attribute needs a number that none of these has.
  static constexpr Mox::AttributeId localConfigAttr = 514;
  static constexpr Mox::AttributeId localStatusAttr = 515;
  static constexpr Mox::AttributeId aradTcamStatusAttr = 516;
  static constexpr Mox::AttributeId kbpTcamStatusAttr = 517;
  static constexpr Mox::AttributeId kbpLsnStatusAttr = 518;
  static constexpr Mox::AttributeId cmdRingConfigAttr = 519;
  static constexpr Mox::AttributeId cmdRingStatusAttr = 520;
  static constexpr Mox::AttributeId attachedCoprocessorAttr = 521;
  static constexpr Mox::AttributeId agentInterruptDataAttr = 522;
  static constexpr Mox::AttributeId agentSmAttr = 523;

  explicit Agent(Mox::Name name) : CAgent(std::move(name)) {}
  ~Agent() override;

  void doInit() override;
  void doMountsComplete(Velm::MountStatus status,
                        Mox::Ptr<Velm::EntityManager> const& entityManager) override;

  // These readers return a reference to the field itself, so the result is null while nothing is
  // held and changes when an "Is" or "Del" method changes the field. Code that must keep an entity
  // across such a call has to copy the pointer first.
  Mox::Ptr<LocalConfig> const& localConfig() const { return localConfig_; }
  Mox::Ptr<LocalStatus> const& localStatus() const { return localStatus_; }
  Mox::Ptr<AradTcamStatus> const& aradTcamStatus() const { return aradTcamStatus_; }
  Mox::Ptr<Kbp::TcamStatus> const& kbpTcamStatus() const { return kbpTcamStatus_; }
  Mox::Ptr<Kbp::LsnStatus> const& kbpLsnStatus() const { return kbpLsnStatus_; }
  Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig() const { return cmdRingConfig_; }
  Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus() const { return cmdRingStatus_; }
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const& attachedCoprocessor() const {
    return attachedCoprocessor_;
  }
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> const& agentInterruptData() const {
    return agentInterruptData_;
  }
  Mox::Ptr<AgentSm> const& agentSm() const { return agentSm_; }

  // Each makes a new child of the agent, stored nowhere.
  Mox::Ptr<LocalConfig> newLocalConfig(Mox::Name const& name);
  // The local status gets read-only pointers to the common status, the platform status and
  // pmfInfoDir, but a writable one to the grant status. The start-up machine, by contrast, takes
  // all four as writable.
  Mox::Ptr<LocalStatus> newLocalStatus(Mox::Name const& name,
                                       Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
                                       Mox::Ptr<GrantStatus> const& grantStatus,
                                       Mox::Ptr<Status const> const& hwPeloStatus,
                                       Mox::Ptr<Mox::Dir const> const& pmfInfoDir);
  Mox::Ptr<AradTcamStatus> newAradTcamStatus();
  Mox::Ptr<Kbp::TcamStatus> newKbpTcamStatus();
  Mox::Ptr<Kbp::LsnStatus> newKbpLsnStatus();
  Mox::Ptr<Cmdpipe::CmdRingConfig> newCmdRingConfig(Mox::Name const& name);
  Mox::Ptr<Cmdpipe::CmdRingStatus> newCmdRingStatus(Mox::Name const& name);
  Mox::Ptr<Cmdpipe::CoprocessorStatus> newAttachedCoprocessor(Mox::Name const& name);
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> newAgentInterruptData(Mox::Name const& name);
  // A new start-up machine on the fifteen inputs, or on an AgentSm::Inputs, switched on; no child,
  // and stored nowhere.
  static Mox::Ptr<AgentSm> newAgentSm(auto const&... inputs)
    requires(sizeof...(inputs) == 1 || sizeof...(inputs) == AgentSm::inputCount)
  {
    // The requires clause turns away a wrong count, say fourteen arguments, at the call itself.
    // Whether the types fit is left to AgentSmIs.
    return AgentSm::AgentSmIs(inputs...);
  }

  // Each keeps the child it holds while that has the name (and the references) asked for, and
  // otherwise detaches it and holds a new one.
  Mox::Ptr<LocalConfig> localConfigIs(Mox::Name const& name);
  // The same name with another grantStatus, for example, still gives a new local status. The
  // start-up machine took its pointers when it was made, so it goes on with the old one until
  // agentSmIs is called with the new.
  Mox::Ptr<LocalStatus> localStatusIs(Mox::Name const& name,
                                      Mox::Ptr<TcamDbStatusDir const> const& commonStatus,
                                      Mox::Ptr<GrantStatus> const& grantStatus,
                                      Mox::Ptr<Status const> const& hwPeloStatus,
                                      Mox::Ptr<Mox::Dir const> const& pmfInfoDir);
  Mox::Ptr<AradTcamStatus> aradTcamStatusIs();
  Mox::Ptr<Kbp::TcamStatus> kbpTcamStatusIs();
  Mox::Ptr<Kbp::LsnStatus> kbpLsnStatusIs();
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfigIs(Mox::Name const& name);
  Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatusIs(Mox::Name const& name);
  Mox::Ptr<Cmdpipe::CoprocessorStatus> attachedCoprocessorIs(Mox::Name const& name);
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> agentInterruptDataIs(Mox::Name const& name);
  // The fifteen inputs in their registered order.
  Mox::Ptr<AgentSm> agentSmIs(
      Mox::Ptr<Mox::Dir const> const& tcamRequestConfigDir,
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
      Mox::Ptr<Status> const& hwPeloStatus) {
    // Naming the members guards against a swap the types would let through: tcamCoprocessor and
    // attachedCoprocessor have the same pointer type, and either would also convert to the
    // read-only coprocessorStatus. Designated initializers must follow the order in which Inputs
    // declares its members, so a change of order there has to be made here as well. Callers of
    // agentSmIs pass by position and have no such guard.
    return agentSmWith(AgentSm::Inputs{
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

  // Each returns what it held, detached from the agent; the machine with its notification off.
  Mox::Ptr<LocalConfig> localConfigDel() { return childDel(localConfig_); }
  Mox::Ptr<LocalStatus> localStatusDel() { return childDel(localStatus_); }
  Mox::Ptr<AradTcamStatus> aradTcamStatusDel() { return childDel(aradTcamStatus_); }
  Mox::Ptr<Kbp::TcamStatus> kbpTcamStatusDel() { return childDel(kbpTcamStatus_); }
  Mox::Ptr<Kbp::LsnStatus> kbpLsnStatusDel() { return childDel(kbpLsnStatus_); }
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfigDel() { return childDel(cmdRingConfig_); }
  Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatusDel() { return childDel(cmdRingStatus_); }
  Mox::Ptr<Cmdpipe::CoprocessorStatus> attachedCoprocessorDel() {
    return childDel(attachedCoprocessor_);
  }
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> agentInterruptDataDel() {
    return childDel(agentInterruptData_);
  }
  // Does not go through childDel: the machine is no child of the agent, so there is no parent to
  // clear, but it has notification to switch off.
  Mox::Ptr<AgentSm> agentSmDel();

 private:
  // Takes no field, so storing the result is up to the caller; the extra arguments are for what
  // the child needs beyond its id.
  template <class T, class... Args>
  Mox::Ptr<T> newChild(Mox::AttributeId id, Args const&... args);
  // Takes the field by reference so that it can replace the child held there. It is given a name
  // and no other references, so a child such as LocalStatus, which also depends on references,
  // needs a further comparison.
  template <class T>
  Mox::Ptr<T> namedChildIs(Mox::Ptr<T>& field, Mox::AttributeId id, Mox::Name const& name);
  template <class T>
  Mox::Ptr<T> childDel(Mox::Ptr<T>& field);

  // Keeps the machine it holds while that holds these inputs, and otherwise holds a new one.
  Mox::Ptr<AgentSm> agentSmWith(AgentSm::Inputs const& inputs);
  void mountsFailed();
  // Takes a plain reference, so the pointer that doMountsComplete receives must be known to be
  // non-null before it is dereferenced for this call.
  void startWith(Velm::EntityManager const& entityManager);

  Mox::Ptr<LocalConfig> localConfig_;
  Mox::Ptr<LocalStatus> localStatus_;
  Mox::Ptr<AradTcamStatus> aradTcamStatus_;
  Mox::Ptr<Kbp::TcamStatus> kbpTcamStatus_;
  Mox::Ptr<Kbp::LsnStatus> kbpLsnStatus_;
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig_;
  Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatus_;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> attachedCoprocessor_;
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> agentInterruptData_;
  // Members are destroyed in reverse order of declaration, so as the last field this releases the
  // machine before the entities it works on. Keep it last.
  Mox::Ptr<AgentSm> agentSm_;
};

template <class T>
Mox::Ptr<T> Agent::childDel(Mox::Ptr<T>& field) {
  // The field is emptied before the child is detached, so code that runs because of the detaching
  // already finds the attribute empty. The local pointer keeps the child alive until the caller
  // has it.
  Mox::Ptr<T> removed = std::exchange(field, nullptr);
  // With nothing held there is nothing to detach, and the caller gets null; a second "Del" in a
  // row is therefore harmless.
  if (removed) removed->parentIs(nullptr);
  return removed;
}

// The library's entry point: a new agent, which has done nothing yet.
Mox::Ptr<Agent> agentFactory(Mox::Name name);

}  // namespace Hardware::Pelo::AradTcam
