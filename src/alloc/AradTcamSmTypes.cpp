// How reflection sees the on-chip resource machine: the ten resource operations under the base's
// numbers, its own state and its programming operations from 258.

#include "alloc/AradTcamSmTypes.h"

#include "alloc/AradTcamSm.h"
#include "alloc/ResourceSmTypes.h"
#include "mox/TypeUnit.h"

namespace Hardware::Pelo::AradTcam {
namespace {

Mox::TypeUnit& aradTcamSmTypes();

// A type flag that introspection clients see on the on-chip machine alone; its meaning is the
// framework's. Unlike the other machines, it leaves the declaration of generic-interface support to
// its base.
constexpr U64 aradTcamSmTypeFlag = U64{1} << 61;

}  // namespace

Mox::MoxType* AradTcamSm::_fwkType() {
  return aradTcamSmTypes().type<AradTcamSm, ResourceSm>("AradTcamSm", [](auto& type) {
    type.typeFlag(aradTcamSmTypeFlag).genericIfSupportUndeclared();
    describeResourceMachine<AradTcamSm>(type, &aradTcamSmFactory)
        .stored(258, "allFapMaxBankMap", &AradTcamSm::allFapMaxBankMap,
                &AradTcamSm::allFapMaxBankMapIs)
        .flags(0x220103, 0x400)
        .stored(259, "aradTcamStatus", &AradTcamSm::aradTcamStatus, &AradTcamSm::aradTcamStatusIs)
        .flags(0x8220103, 0x400)
        .function(260, "doEnqueueProfileWrite", &AradTcamSm::doEnqueueProfileWrite,
                  {"cmds", "fapmask", "allFaps", "dbInfo"})
        .function(261, "resetJerichoExtraBanks", &AradTcamSm::resetJerichoExtraBanks,
                  {"cmds", "bankMap", "fapmask"})
        .instantiating(262, "sharedDbs", &AradTcamSm::sharedDbs, &AradTcamSm::sharedDbsIs,
                       &AradTcamSm::sharedDbsDel, "primaryDb",
                       {{"primaryDb", "Hardware::Pelo::AradTcam::Database"}})
        .flags(0x9a20103, 0x10000400)
        .function(263, "updateTcamSharedDbs", &AradTcamSm::updateTcamSharedDbs)
        .plain()
        .stored(264, "initialized", &AradTcamSm::initialized, &AradTcamSm::initializedIs)
        .flags(0x220103, 0x400)
        .function(265, "handleInitialized", &AradTcamSm::handleInitialized)
        .plain()
        .frameworkSwitches();
  });
}

void moxInitAradTcamSm() { aradTcamSmTypes().registerTypes(); }

void loadAradTcamSm() { aradTcamSmTypes().load(); }

namespace {

Mox::TypeUnit& aradTcamSmTypes() {
  static Mox::TypeUnit unit({
      {"Hardware::Pelo::AradTcam::AradTcamSm", &AradTcamSm::_fwkType},
  });
  return unit;
}

}  // namespace
}  // namespace Hardware::Pelo::AradTcam
