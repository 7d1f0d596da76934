/*
 * Builds the state that an agent mounts and then changes it as cards, clients and interrupts come
 * and go. The constructor creates the entities at their paths, so that an agent started later
 * finds them with the types its mounts name. Each agent gets a new entity manager over the one
 * store.
 */
#include "sim/Switch.h"

#include "cmdpipe/SchanBus.h"

namespace Sim {
namespace {

using Hardware::Pelo::AradTcam::GrantStatus;
using Hardware::Pelo::AradTcam::TcamDbStatusDir;
using Hardware::Pelo::AradTcam::TcamRequestDir;

Mox::String8 inCell(char const* path) { return Mox::concat(Switch::cellPath, path); }

}  // namespace

// Members are initialised in the order of their declaration: store_ has to precede the entities
// made in it, and platform_ the chassis that publishes there.
Switch::Switch()
    : platform_(store_->entityIs<Hardware::Pelo::Status>("hardware/pelo/system/status/pelo")),
      chassis_(Mox::make<Chassis>(platform_)),
      formerBus_(Cmdpipe::schanBusIs(chassis_)),
      requests_(store_->entityIs<Mox::Dir>("hardware/pelo/tcam/request")),
      pmfInfo_(store_->entityIs<Mox::Dir>("hardware/pelo/tcam/pmfInfo")),
      commonDbStatus_(
          store_->entityIs<TcamDbStatusDir>("hardware/pelo/tcam/pmfInfo/common/status")),
      grantStatus_(store_->entityIs<GrantStatus>("hardware/pelo/tcam/grantStatus")),
      coprocessors_(store_->entityIs<Cmdpipe::CoprocessorStatus>(
          inCell("/hardware/cmdpipe/coprocessor/bcmaccel"))),
      tcamCoprocessor_(
          store_->entityIs<Cmdpipe::CoprocessorStatus>(inCell("/hardware/pelo/tcam/coprocessor"))),
      fapInterrupts_(
          store_->entityIs<Pelo::Interrupts::PeloInterruptStatus>("hardware/pelo/interrupt/fap")) {
  redundancy_->modeIs(Redundancy::RedundancyMode::active);
}

Switch::~Switch() { Cmdpipe::schanBusIs(formerBus_); }

void Switch::cardIs(Mox::String8 const& slice, std::vector<FapId> const& faps,
                    Hardware::Pelo::FapType fapType, Hardware::ChipType chipType) {
  Cmdpipe::Fapmask mask;
  for (FapId const fap : faps) {
    Mox::String8 const name = Mox::concat(slice, '/', fap);
    chassis_->chipIs(fap, chipType, name);
    // chipIs has just published this FAP with a type derived from chipType. This call states the
    // caller's fapType, which may differ, so it has to come second.
    platform_->fapIs(fap, name, fapType, chipType);
    mask.fapIdIs(fap, true);
  }
  platform_->fapmaskForSliceIs(slice, mask);
  sliceDbStatus(slice);
  // Last, so that whoever reacts to the ready slot finds the chips, the mask and the directory in
  // place.
  platform_->slotInfoIs(slice, {Hardware::Pelo::SlotState::ready});
}

void Switch::cardDel(Mox::String8 const& slice) {
  platform_->slotInfoDel(slice);
  // The mask tells which chips belong to the card, so it is read before it is deleted.
  for (FapId const fap : platform_->fapmaskForSlice(slice)) chassis_->chipDel(fap);
  platform_->fapmaskForSliceDel(slice);
}

Mox::Ptr<TcamDbStatusDir> Switch::sliceDbStatus(Mox::String8 const& slice) {
  return pmfInfo_->entityIs<Mox::Dir>(slice)->entityIs<TcamDbStatusDir>(TcamDbStatusDir::entryName);
}

TcamRequestDir& Switch::client(Mox::String8 const& name) {
  return *requests_->entityIs<TcamRequestDir>(name);
}

void Switch::clientDel(Mox::String8 const& name) { requests_->entityPtrDel(name); }

void Switch::interruptIs(FapId fap, U32 interruptId) {
  fapInterrupts_->interruptCountInc(
      {platform_->fapName(fap), static_cast<Pelo::Interrupts::PeloInterruptId>(interruptId)});
}

void Switch::agentIs(Mox::Ptr<Hostkit::CAgent> const& agent) {
  agent->entityManagerIs(Mox::make<Velm::EntityManager>(store_));
  agent->cellIdIs(cellId);
  agent->cellPathIs(cellPath);
  agent->redundancyStatusIs(redundancy_);
  // Last, because doInit already uses the entity manager, cell id and cell path to state its
  // mounts.
  agent->doInit();
}

}  // namespace Sim
