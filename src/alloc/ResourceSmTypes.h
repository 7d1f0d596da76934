#pragma once

#include "alloc/ResourceSm.h"
#include "cmds/TcamDownloadCmds.h"
#include "mox/Describe.h"

namespace Hardware::Pelo::AradTcam {

// Describes the resource machine base and its per-FAP record to introspection, once, and only
// while it is active. Asking either descriptor tries it too.
void moxInitResourceSm();

// The load step of the unit: both descriptors with their type nodes, then the registration.
void loadResourceSm();

// What every derived resource machine declares alike: its five inputs as constructor arguments,
// built by `factory`, and its own versions of the ten resource operations under the base's
// numbers, so that a generic call reaches the machine's version.
template <class Machine, class Declaration, class Factory>
Declaration& describeResourceMachine(Declaration& type, Factory factory) {
  constexpr char const* downloadCmds = "Hardware::Pelo::AradTcam::TcamDownloadCmds";
  return type
      .constructor({{"localConfig", "Hardware::Pelo::AradTcam::LocalConfig"},
                    {"localStatus", "Hardware::Pelo::AradTcam::LocalStatus"},
                    {"pmfInfo", "Mox::Dir"},
                    {"hwPeloStatus", "Hardware::Pelo::Status"},
                    {"cmdRingConfig", "Cmdpipe::CmdRingConfig"}})
      .listConstructor(factory)
      .function(139, "requestInUse", &Machine::requestInUse, {"r"})
      .function(140, "requestNumBanks", &Machine::requestNumBanks, {"r"})
      .function(141, "grantAllocation", &Machine::grantAllocation, {"g"})
      .function(142, "grantNumBanks", &Machine::grantNumBanks, {"g"})
      .function(143, "localGrantInit", &Machine::localGrantInit, {"dst", "src"})
      .function(146, "doTryAllocateBanks", &Machine::doTryAllocateBanks,
                {"tcamReqKey", "banksNeeded"})
      .function(147, "doUpdateStatus", &Machine::doUpdateStatus, {"tcamReqKey", "errorCode", "g"})
      .function(148, "doEnqueueProfileUpdate", &Machine::doEnqueueProfileUpdate, {"tcamReqKey"})
      .function(149, "doEnqueueTcamProfileDownload", &Machine::doEnqueueTcamProfileDownload,
                {{"cmds", downloadCmds}, "fapmask"})
      .function(150, "doEnqueueResetBanks", &Machine::doEnqueueResetBanks,
                {{"cmds", downloadCmds}, "bankMap", "fapmask"});
}

}  // namespace Hardware::Pelo::AradTcam
