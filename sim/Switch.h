#pragma once

#include <vector>

#include "cmdpipe/CoprocessorStatus.h"
#include "hostkit/CAgent.h"
#include "pelo/GrantStatus.h"
#include "pelo/PeloInterruptStatus.h"
#include "pelo/Status.h"
#include "pelo/TcamDbInfo.h"
#include "pelo/TcamRequestDir.h"
#include "redundancy/RedundancyStatus.h"
#include "sim/Chassis.h"
#include "velm/Store.h"

namespace Sim {

// A simulated switch around one TCAM agent: the state database with everything that the platform
// and the clients publish for the agent, and what the agent publishes, created before it starts;
// the chassis as the S-channel of every ring; the supervisor's redundancy status and cell. It
// outlives the agents that it starts, and hands each the same state, as a switch would.
class Switch {
 public:
  using FapId = Hardware::Pelo::FapId;

  static constexpr U16 cellId = 1;
  static constexpr char cellPath[] = "cell/1";

  // Makes the chassis the platform's bus until the switch goes.
  Switch();
  Switch(Switch const&) = delete;
  Switch& operator=(Switch const&) = delete;
  ~Switch();

  Mox::Ptr<Velm::Store> const& store() const { return store_; }
  Mox::Ptr<Chassis> const& chassis() const { return chassis_; }
  Mox::Ptr<Hardware::Pelo::Status> const& platform() const { return platform_; }
  Mox::Ptr<Redundancy::RedundancyStatus> const& redundancy() const { return redundancy_; }
  Mox::Ptr<Mox::Dir> const& requests() const { return requests_; }
  Mox::Ptr<Mox::Dir> const& pmfInfo() const { return pmfInfo_; }
  Mox::Ptr<Hardware::Pelo::AradTcam::TcamDbStatusDir> const& commonDbStatus() const {
    return commonDbStatus_;
  }
  Mox::Ptr<Hardware::Pelo::AradTcam::GrantStatus> const& grantStatus() const {
    return grantStatus_;
  }
  // The command-ring coprocessors of the cell.
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const& coprocessors() const { return coprocessors_; }
  // The coprocessors that the agent has downloaded its profiles to.
  Mox::Ptr<Cmdpipe::CoprocessorStatus> const& tcamCoprocessor() const { return tcamCoprocessor_; }

  // A card of FAPs of one chip type arrives: chips named "<slice>/<fap>", of `fapType`, then the
  // slice's directory of database information, then its ready slot.
  void cardIs(Mox::String8 const& slice, std::vector<FapId> const& faps,
              Hardware::Pelo::FapType fapType, Hardware::ChipType chipType);
  // It goes with its chips. Its database information stays.
  void cardDel(Mox::String8 const& slice);

  // The slice's database information, whether its card is there or not.
  Mox::Ptr<Hardware::Pelo::AradTcam::TcamDbStatusDir> sliceDbStatus(Mox::String8 const& slice);

  // A client's request directory, made when it is missing.
  Hardware::Pelo::AradTcam::TcamRequestDir& client(Mox::String8 const& name);
  // The client's directory goes, with its requests.
  void clientDel(Mox::String8 const& name);

  // One more report of an interrupt of a FAP that has a name.
  void interruptIs(FapId fap, U32 interruptId);

  // Gives the agent its place and starts it. The mounts complete from the activity loop.
  void agentIs(Mox::Ptr<Hostkit::CAgent> const& agent);

 private:
  Mox::Ptr<Velm::Store> store_ = Mox::make<Velm::Store>();
  Mox::Ptr<Hardware::Pelo::Status> platform_;
  Mox::Ptr<Chassis> chassis_;
  Mox::Ptr<Cmdpipe::SchanBus> formerBus_;
  Mox::Ptr<Redundancy::RedundancyStatus> redundancy_ =
      Mox::make<Redundancy::RedundancyStatus>("redundancy");
  Mox::Ptr<Mox::Dir> requests_;
  Mox::Ptr<Mox::Dir> pmfInfo_;
  Mox::Ptr<Hardware::Pelo::AradTcam::TcamDbStatusDir> commonDbStatus_;
  Mox::Ptr<Hardware::Pelo::AradTcam::GrantStatus> grantStatus_;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> coprocessors_;
  Mox::Ptr<Cmdpipe::CoprocessorStatus> tcamCoprocessor_;
  Mox::Ptr<Pelo::Interrupts::PeloInterruptStatus> fapInterrupts_;
};

}  // namespace Sim
