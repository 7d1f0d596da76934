// How reflection sees the KBP TCAM machine: the ten resource operations under the base's numbers,
// its UDA working state, its per-FAP records and its own operations from 258.

#include "kbp/KbpTcamSmTypes.h"

#include "alloc/ResourceSmTypes.h"
#include "kbp/KbpTcamSm.h"
#include "mox/TypeUnit.h"

namespace Hardware::Kbp {
namespace {

// Declared ahead of its definition because the descriptors below ask the unit for their types,
// while the unit's own table needs the addresses of those descriptors.
Mox::TypeUnit& kbpTcamSmTypes();

}  // namespace

Mox::MoxType* FapKbpTcamSmData::_fwkType() {
  // The record is described on top of the framework's pointer interface, and `fapId` is both its
  // constructor argument and its framework key. It is given a getter and no setter here, so
  // reflection can read the FAP but not move a record to another one.
  return kbpTcamSmTypes().type<FapKbpTcamSmData, Mox::PtrInterface>(
      "FapKbpTcamSmData", [](auto& type) {
        type.constructor({{"fapId", "Hardware::Pelo::FapId"}})
            .parameter(130, "fapId", &FapKbpTcamSmData::fapId)
            .stored(131, "lsnUnallocatedBanks", &FapKbpTcamSmData::lsnUnallocatedBanks,
                    &FapKbpTcamSmData::lsnUnallocatedBanksIs)
            .flags(0x220103, 0x400)
            .template frameworkKey<FapId>();
      });
}

Mox::MoxType* TcamSm::_fwkType() {
  return kbpTcamSmTypes().type<TcamSm, Pelo::AradTcam::ResourceSm>("TcamSm", [](auto& type) {
    // The base's description comes first and the chain continues from its result. The numbers run
    // on from 258 to 269 without a gap, and each `flags` call follows the attribute it belongs to,
    // so a new entry must not come between the two.
    Pelo::AradTcam::describeResourceMachine<TcamSm>(type, &tcamSmFactory)
        .stored(258, "tcamStatus", &TcamSm::tcamStatus, &TcamSm::tcamStatusIs)
        .flags(0x8220103, 0x400)
        .stored(259, "lsnStatus", &TcamSm::lsnStatus, &TcamSm::lsnStatusIs)
        .flags(0x8220103, 0x400)
        .members(260, "udaInfo", &TcamSm::udaInfo, &TcamSm::udaInfoIs, &TcamSm::udaInfoDel, "tcam")
        .flags(0x1a20103, 0x400)
        .map(261, "udaBankMap", &TcamSm::udaBankMap, &TcamSm::udaBankMapIs, &TcamSm::udaBankMapDel)
        .flags(0x1a20103, 0x400)
        .instantiating(262, "fapKbpTcamSmData", &TcamSm::fapKbpTcamSmData,
                       &TcamSm::fapKbpTcamSmDataIs, &TcamSm::fapKbpTcamSmDataDel, "fapId",
                       {{"fapId", "Hardware::Pelo::FapId"}})
        .flags(0x9a20103, 0x10000400)
        .function(263, "lsnUnallocatedBanksOnFapIs", &TcamSm::lsnUnallocatedBanksOnFapIs,
                  {"fapId", "bankMap"})
        .function(264, "lsnUnallocatedBanksOnFap", &TcamSm::lsnUnallocatedBanksOnFap, {"fapId"})
        .function(265, "doAllocateUda", &TcamSm::doAllocateUda, {"tcamReqKey"})
        .function(266, "doFreeUda", &TcamSm::doFreeUda, {"tcamReqKey", "uda"})
        .function(267, "doEnqueueProgramWrite", &TcamSm::doEnqueueProgramWrite,
                  {"cmds", "fapmask", "programId", "tcamDbStatus", "allFap"})
        .stored(268, "initialized", &TcamSm::initialized, &TcamSm::initializedIs)
        .flags(0x220103, 0x400)
        .function(269, "handleInitialized", &TcamSm::handleInitialized)
        .plain()
        .frameworkSwitches();
  });
}

// Goes through the accessor, so the unit is built here if nothing has asked for it yet.
void moxInitKbpTcamSm() { kbpTcamSmTypes().registerTypes(); }

void loadKbpTcamSm() { kbpTcamSmTypes().load(); }

namespace {

// In the order of registration.
Mox::TypeUnit& kbpTcamSmTypes() {
  // A local static is built on the first call, so the order in which source files are initialized
  // does not matter. The table stores the descriptors' addresses without calling them, which keeps
  // the construction from entering itself.
  static Mox::TypeUnit unit({
      {"Hardware::Kbp::FapKbpTcamSmData", &FapKbpTcamSmData::_fwkType},
      {"Hardware::Kbp::TcamSm", &TcamSm::_fwkType},
  });
  return unit;
}

}  // namespace
}  // namespace Hardware::Kbp
