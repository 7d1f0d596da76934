// The descriptors of the command pipe's types, which reflection knows by name and base.

#include "cmdpipe/CmdRingConfig.h"
#include "cmdpipe/CmdRingSm.h"
#include "cmdpipe/CmdRingStatus.h"
#include "cmdpipe/CmdpipeCmdRing.h"
#include "cmdpipe/CoprocessorStatus.h"
#include "cmdpipe/Fapmask.h"
#include "cmdpipe/SchanCmd.h"
#include "cmdpipe/SchanCmdBase.h"
#include "cmdpipe/SchanCmds.h"
#include "mox/TypeUnit.h"

namespace {

// Declared ahead so that the members below can call it; its definition comes after them because it
// lists their addresses.
Mox::TypeUnit& cmdpipeTypes();

}  // namespace

namespace Cmdpipe {

// Every `_fwkType` here asks the one unit for its descriptor. The string is the name without its
// namespace, while the unit's table uses the qualified one, so renaming a type means changing
// both.
Mox::MoxType* Fapmask::_fwkType() { return cmdpipeTypes().type<Fapmask>("Fapmask"); }

Mox::MoxType* SchanCmdBase::_fwkType() {
  return cmdpipeTypes().type<SchanCmdBase, Mox::PtrInterface>("SchanCmdBase");
}

Mox::MoxType* SchanCmd::_fwkType() {
  return cmdpipeTypes().type<SchanCmd, SchanCmdBase>("SchanCmd");
}

Mox::MoxType* SchanCmds::_fwkType() {
  return cmdpipeTypes().type<SchanCmds, Mox::PtrInterface>("SchanCmds");
}

Mox::MoxType* CmdRingConfig::_fwkType() {
  return cmdpipeTypes().type<CmdRingConfig, Mox::Entity>("CmdRingConfig");
}

Mox::MoxType* CmdRingStatus::_fwkType() {
  return cmdpipeTypes().type<CmdRingStatus, Mox::Entity>("CmdRingStatus");
}

Mox::MoxType* CoprocessorStatus::_fwkType() {
  return cmdpipeTypes().type<CoprocessorStatus, Mox::Entity>("CoprocessorStatus");
}

Mox::MoxType* CmdpipeCmdRing::_fwkType() {
  return cmdpipeTypes().type<CmdpipeCmdRing, Mox::PtrInterface>("CmdpipeCmdRing");
}

Mox::MoxType* CmdRingSm::_fwkType() {
  return cmdpipeTypes().type<CmdRingSm, Mox::PtrInterface>("CmdRingSm");
}

}  // namespace Cmdpipe

namespace {

Mox::TypeUnit& cmdpipeTypes() {
  // A function-local static is built on the first call, so a descriptor can be asked for during
  // static initialization in any order. A new type needs a row here as well as its `_fwkType`.
  static Mox::TypeUnit unit({
      {"Cmdpipe::Fapmask", &Cmdpipe::Fapmask::_fwkType},
      {"Cmdpipe::SchanCmdBase", &Cmdpipe::SchanCmdBase::_fwkType},
      {"Cmdpipe::SchanCmd", &Cmdpipe::SchanCmd::_fwkType},
      {"Cmdpipe::SchanCmds", &Cmdpipe::SchanCmds::_fwkType},
      {"Cmdpipe::CmdRingConfig", &Cmdpipe::CmdRingConfig::_fwkType},
      {"Cmdpipe::CmdRingStatus", &Cmdpipe::CmdRingStatus::_fwkType},
      {"Cmdpipe::CoprocessorStatus", &Cmdpipe::CoprocessorStatus::_fwkType},
      {"Cmdpipe::CmdpipeCmdRing", &Cmdpipe::CmdpipeCmdRing::_fwkType},
      {"Cmdpipe::CmdRingSm", &Cmdpipe::CmdRingSm::_fwkType},
  });
  return unit;
}

// Initializing this constant runs `load()` at static initialization, before anyone has to ask for
// a type. The comma drops the call's result and yields true; nothing reads the constant, hence the
// attribute.
[[maybe_unused]] bool const loaded = (cmdpipeTypes().load(), true);

}  // namespace
