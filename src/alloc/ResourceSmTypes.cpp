// How reflection sees the resource machines' common base. The numbers are the interface that
// generic clients use; every derived machine keeps them for the members it shares.

#include "alloc/ResourceSmTypes.h"

#include "mox/TypeUnit.h"

namespace Hardware::Pelo::AradTcam {
namespace {

Mox::TypeUnit& resourceSmTypes();

}  // namespace

Mox::MoxType* ResourceSmFapData::_fwkType() {
  return resourceSmTypes().type<ResourceSmFapData, Mox::PtrInterface>(
      "ResourceSmFapData", [](auto& type) {
        type.constructor({{"fapId", "Hardware::Pelo::FapId"}})
            .parameter(130, "fapId", &ResourceSmFapData::fapId)
            .stored(131, "freeBanks", &ResourceSmFapData::freeBanks,
                    &ResourceSmFapData::freeBanksIs)
            .flags(0x222103, 0x400)
            .template frameworkKey<FapId>();
      });
}

// The machine's type is registered without a base: its framework base has no members that
// generic clients reach. The bounds and the result registers are only read here, since a
// generic write could break the bounds that every decision relies on; the per-FAP records are
// the machine's own working state.
Mox::MoxType* ResourceSm::_fwkType() {
  return resourceSmTypes().type<ResourceSm>("ResourceSm", [](auto& type) {
    type.constructor({{"type", "Hardware::Pelo::AradTcam::ResourceType"}})
        .frameworkActivity()
        .parameter(130, "type", &ResourceSm::type)
        .stored(131, "maxBankMap", &ResourceSm::maxBankMap)
        .flags(0x222101, 0x400)
        .stored(132, "localConfig", &ResourceSm::localConfig, &ResourceSm::localConfigIs)
        .flags(0x8222103, 0x400)
        .stored(133, "localStatus", &ResourceSm::localStatus, &ResourceSm::localStatusIs)
        .flags(0x8222103, 0x400)
        .stored(134, "pmfInfo", &ResourceSm::pmfInfo, &ResourceSm::pmfInfoIs)
        .flags(0x8222103, 0x400)
        .stored(135, "resourceStatus", &ResourceSm::resourceStatus, &ResourceSm::resourceStatusIs)
        .flags(0x8222103, 0x400)
        .stored(136, "hwPeloStatus", &ResourceSm::hwPeloStatus, &ResourceSm::hwPeloStatusIs)
        .flags(0x8222103, 0x400)
        .stored(137, "cmdRingConfig", &ResourceSm::cmdRingConfig, &ResourceSm::cmdRingConfigIs)
        .flags(0x8222103, 0x400)
        .stored(138, "dataDmaAddr", &ResourceSm::dataDmaAddr, &ResourceSm::dataDmaAddrIs)
        .flags(0x222103, 0x400)
        .function(139, "requestInUse", &ResourceSm::requestInUse, {"r"})
        .flags(0x22001, 0x400)
        .function(140, "requestNumBanks", &ResourceSm::requestNumBanks, {"r"})
        .flags(0x22001, 0x400)
        .function(141, "grantAllocation", &ResourceSm::grantAllocation, {"g"})
        .flags(0x22001, 0x400)
        .function(142, "grantNumBanks", &ResourceSm::grantNumBanks, {"g"})
        .flags(0x22001, 0x400)
        .function(143, "localGrantInit", &ResourceSm::localGrantInit, {"dst", "src"})
        .flags(0x22001, 0x400)
        .function(144, "doDeleteRequest", &ResourceSm::doDeleteRequest, {"tcamReqKey"})
        .function(145, "doTryRequest", &ResourceSm::doTryRequest, {"tcamReqKey"})
        .function(146, "doTryAllocateBanks", &ResourceSm::doTryAllocateBanks,
                  {"tcamReqKey", "banksNeeded"})
        .flags(0x22001, 0x400)
        .function(147, "doUpdateStatus", &ResourceSm::doUpdateStatus,
                  {"tcamReqKey", "errorCode", "g"})
        .flags(0x22001, 0x400)
        .function(148, "doEnqueueProfileUpdate", &ResourceSm::doEnqueueProfileUpdate,
                  {"tcamReqKey"})
        .flags(0x22001, 0x400)
        .function(149, "doEnqueueTcamProfileDownload", &ResourceSm::doEnqueueTcamProfileDownload,
                  {{"cmds", "Hardware::Pelo::AradTcam::TcamDownloadCmds"}, "fapmask"})
        .flags(0x22001, 0x400)
        .function(150, "doEnqueueResetBanks", &ResourceSm::doEnqueueResetBanks,
                  {{"cmds", "Hardware::Pelo::AradTcam::TcamDownloadCmds"}, "bankMap", "fapmask"})
        .flags(0x22001, 0x400)
        .function(151, "freeBanksIs", &ResourceSm::freeBanksIs, {"fapId", "bankMap"})
        .function(152, "freeBanks", &ResourceSm::freeBanks, {"fapId"})
        .stored(153, "grantedBanks", &ResourceSm::grantedBanks)
        .flags(0x222101, 0x400)
        .stored(154, "releasedBanks", &ResourceSm::releasedBanks)
        .flags(0x222101, 0x400)
        .instantiating(155, "resourceSmFapData", &ResourceSm::resourceSmFapData,
                       &ResourceSm::resourceSmFapDataIs, &ResourceSm::resourceSmFapDataDel, "fapId",
                       {{"fapId", "Hardware::Pelo::FapId"}})
        .flags(0x9a22101, 0x10000400)
        .readOnly()
        .function(156, "doBaseInit", &ResourceSm::doBaseInit)
        .plain()
        .frameworkSwitches();
  });
}

void moxInitResourceSm() { resourceSmTypes().registerTypes(); }

void loadResourceSm() { resourceSmTypes().load(); }

namespace {

// In the order of registration.
Mox::TypeUnit& resourceSmTypes() {
  static Mox::TypeUnit unit({
      {"Hardware::Pelo::AradTcam::ResourceSmFapData", &ResourceSmFapData::_fwkType},
      {"Hardware::Pelo::AradTcam::ResourceSm", &ResourceSm::_fwkType},
  });
  return unit;
}

}  // namespace
}  // namespace Hardware::Pelo::AradTcam
