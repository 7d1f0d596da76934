// How reflection sees the KBP commands and the logical tables that they read: one declaration per
// type. A generic client can read a command's constants and constructor values, ask its length and
// build a new one from a list; nothing changes a command once it is made. The attribute numbers
// are part of the interface that generic clients use; the flag words are what introspection is
// told.

#include "kbp/KbpCmdRingTypes.h"

#include "kbp/BlockNConfigurationWriteCmd.h"
#include "kbp/ElkWriteCmd.h"
#include "kbp/LowPowerModeControlWriteCmd.h"
#include "kbp/LtrBlockSelectXWriteCmd.h"
#include "kbp/LtrExtendedCapability0WriteCmd.h"
#include "kbp/LtrInfo.h"
#include "kbp/LtrKpuNKeyConstruction0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction1WriteCmd.h"
#include "kbp/LtrOpcodeExtensionWriteCmd.h"
#include "kbp/LtrParallelSearchXWriteCmd.h"
#include "kbp/LtrRangeInsertion0WriteCmd.h"
#include "kbp/LtrRangeInsertion1WriteCmd.h"
#include "kbp/LtrSuperblockKpuSelectWriteCmd.h"
#include "kbp/LtrWriteCmd.h"
#include "kbp/NopWriteCmd.h"
#include "kbp/UdaConfigurationWriteCmd.h"
#include "mox/TypeUnit.h"

namespace Hardware::Kbp {
namespace {

Mox::TypeUnit& kbpCmdRingTypes();

// Introspection keeps this further type flag for a logical table, and for no other type here.
constexpr U64 ltrInfoTypeFlag = U64{1} << 59;

// The ring asks a command's status for its chip types, and the writes read the local status, the
// TCAM status and the logical table when they are encoded: a command built without one of them
// would fail only there, so a generic constructor refuses it.
Mox::ParamName requiredObject(char const* name, char const* typeText) {
  return {name, typeText, Mox::NullArgument::refused};
}

// The arguments that every command begins with.
template <class Type>
Type& commandArguments(Type& type) {
  return type.constructor(
      {{"fapmaskIn", "Cmdpipe::Fapmask"}, requiredObject("peloStatus", "Hardware::Pelo::Status")});
}

// The arguments that every write of a logical table begins with.
template <class Type>
Type& ltrArguments(Type& type) {
  return commandArguments(type).constructor(
      {{"fapId", "Hardware::Pelo::FapId"},
       requiredObject("localStatus", "Hardware::Pelo::AradTcam::LocalStatus"),
       requiredObject("ltrInfo", "Hardware::Kbp::LtrInfo")});
}

}  // namespace

Mox::MoxType* NopWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<NopWriteCmd, Pelo::PeloSchanCmdlet>("NopWriteCmd", [](auto& type) {
    commandArguments(type)
        .listConstructor(&nopWriteCmdFactory)
        .function(132, "dwc_write", &NopWriteCmd::dwc_write);
  });
}

Mox::MoxType* ElkWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<ElkWriteCmd, Pelo::PeloSchanCmdlet>("ElkWriteCmd", [](auto& type) {
    commandArguments(type)
        .function(132, "dwc_write", &ElkWriteCmd::dwc_write)
        .constant(386, "elkDataBytes", ElkWriteCmd::elkDataBytes)
        .constant(387, "dataOffset", ElkWriteCmd::dataOffset)
        .constant(388, "hdrOffset", ElkWriteCmd::hdrOffset)
        .constant(389, "regWidth", ElkWriteCmd::regWidth);
  });
}

Mox::MoxType* LowPowerModeControlWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LowPowerModeControlWriteCmd, ElkWriteCmd>(
      "LowPowerModeControlWriteCmd", [](auto& type) {
        commandArguments(type).listConstructor(&lowPowerModeControlWriteCmdFactory);
      });
}

Mox::MoxType* UdaConfigurationWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<UdaConfigurationWriteCmd, ElkWriteCmd>(
      "UdaConfigurationWriteCmd",
      [](auto& type) { commandArguments(type).listConstructor(&udaConfigurationWriteCmdFactory); });
}

Mox::MoxType* BlockNConfigurationWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<BlockNConfigurationWriteCmd, ElkWriteCmd>(
      "BlockNConfigurationWriteCmd", [](auto& type) {
        commandArguments(type)
            .constructor({{"db", "Hardware::Pelo::AradTcam::Database"},
                          requiredObject("localStatus", "Hardware::Pelo::AradTcam::LocalStatus"),
                          requiredObject("tcamStatus", "Hardware::Kbp::TcamStatus"),
                          {"tcamBank", "Hardware::Kbp::TcamBank"},
                          {"bankBlock", "U8"},
                          {"enable", "bool"}})
            .listConstructor(&blockNConfigurationWriteCmdFactory)
            .constant(514, "blockOffset", BlockNConfigurationWriteCmd::blockOffset)
            .parameter(515, "db", &BlockNConfigurationWriteCmd::db)
            .parameter(516, "localStatus", &BlockNConfigurationWriteCmd::localStatus)
            .flags(0x8220109, 0x40000400)
            .parameter(517, "tcamStatus", &BlockNConfigurationWriteCmd::tcamStatus)
            .flags(0x8220109, 0x40000400)
            .parameter(518, "tcamBank", &BlockNConfigurationWriteCmd::tcamBank)
            .parameter(519, "bankBlock", &BlockNConfigurationWriteCmd::bankBlock)
            .parameter(520, "enable", &BlockNConfigurationWriteCmd::enable);
      });
}

Mox::MoxType* LtrInfo::_fwkType() {
  return kbpCmdRingTypes().type<LtrInfo, Mox::Entity>("LtrInfo", [](auto& type) {
    type.constructor({{"ltr", "Hardware::Kbp::LtrSet"}})
        .argumentsRefusedByName()
        .listConstructor(&ltrInfoFactory)
        .typeFlag(ltrInfoTypeFlag)
        .parameter(258, "ltr", &LtrInfo::ltr)
        .map(259, "db", &LtrInfo::db, &LtrInfo::dbIs, &LtrInfo::dbDel)
        .keysRefusedByName();
  });
}

Mox::MoxType* LtrWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrWriteCmd, ElkWriteCmd>("LtrWriteCmd", [](auto& type) {
    ltrArguments(type)
        .constant(514, "ltrOffset", LtrWriteCmd::ltrOffset)
        .parameter(515, "fapId", &LtrWriteCmd::fapId)
        .parameter(516, "localStatus", &LtrWriteCmd::localStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(517, "ltrInfo", &LtrWriteCmd::ltrInfo)
        .flags(0x8220109, 0x40000400);
  });
}

Mox::MoxType* LtrBlockSelectXWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrBlockSelectXWriteCmd, LtrWriteCmd>(
      "LtrBlockSelectXWriteCmd", [](auto& type) {
        ltrArguments(type)
            .constructor({{"regNum", "U8"}})
            .listConstructor(&ltrBlockSelectXWriteCmdFactory)
            .constant(642, "maxReg", LtrBlockSelectXWriteCmd::maxReg)
            .parameter(643, "regNum", &LtrBlockSelectXWriteCmd::regNum);
      });
}

Mox::MoxType* LtrSuperblockKpuSelectWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrSuperblockKpuSelectWriteCmd, LtrWriteCmd>(
      "LtrSuperblockKpuSelectWriteCmd", [](auto& type) {
        ltrArguments(type).listConstructor(&ltrSuperblockKpuSelectWriteCmdFactory);
      });
}

Mox::MoxType* LtrParallelSearchXWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrParallelSearchXWriteCmd, LtrWriteCmd>(
      "LtrParallelSearchXWriteCmd", [](auto& type) {
        ltrArguments(type)
            .constructor({{"regNum", "U8"}})
            .listConstructor(&ltrParallelSearchXWriteCmdFactory)
            .constant(642, "maxReg", LtrParallelSearchXWriteCmd::maxReg)
            .parameter(643, "regNum", &LtrParallelSearchXWriteCmd::regNum);
      });
}

Mox::MoxType* LtrRangeInsertion0WriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrRangeInsertion0WriteCmd, LtrWriteCmd>(
      "LtrRangeInsertion0WriteCmd",
      [](auto& type) { ltrArguments(type).listConstructor(&ltrRangeInsertion0WriteCmdFactory); });
}

Mox::MoxType* LtrRangeInsertion1WriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrRangeInsertion1WriteCmd, LtrWriteCmd>(
      "LtrRangeInsertion1WriteCmd",
      [](auto& type) { ltrArguments(type).listConstructor(&ltrRangeInsertion1WriteCmdFactory); });
}

Mox::MoxType* LtrExtendedCapability0WriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrExtendedCapability0WriteCmd, LtrWriteCmd>(
      "LtrExtendedCapability0WriteCmd", [](auto& type) {
        ltrArguments(type).listConstructor(&ltrExtendedCapability0WriteCmdFactory);
      });
}

Mox::MoxType* LtrKpuNKeyConstruction0WriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrKpuNKeyConstruction0WriteCmd, LtrWriteCmd>(
      "LtrKpuNKeyConstruction0WriteCmd", [](auto& type) {
        ltrArguments(type)
            .constructor({{"kpu", "Hardware::Kbp::Kpu"}})
            .listConstructor(&ltrKpuNKeyConstruction0WriteCmdFactory)
            .parameter(642, "kpu", &LtrKpuNKeyConstruction0WriteCmd::kpu);
      });
}

Mox::MoxType* LtrKpuNKeyConstruction1WriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrKpuNKeyConstruction1WriteCmd, LtrWriteCmd>(
      "LtrKpuNKeyConstruction1WriteCmd", [](auto& type) {
        ltrArguments(type)
            .constructor({{"kpu", "Hardware::Kbp::Kpu"}})
            .listConstructor(&ltrKpuNKeyConstruction1WriteCmdFactory)
            .parameter(642, "kpu", &LtrKpuNKeyConstruction1WriteCmd::kpu);
      });
}

Mox::MoxType* LtrOpcodeExtensionWriteCmd::_fwkType() {
  return kbpCmdRingTypes().type<LtrOpcodeExtensionWriteCmd, LtrWriteCmd>(
      "LtrOpcodeExtensionWriteCmd",
      [](auto& type) { ltrArguments(type).listConstructor(&ltrOpcodeExtensionWriteCmdFactory); });
}

void moxInitKbpCmdRingTypes() { kbpCmdRingTypes().registerTypes(); }

void loadKbpCmdRingTypes() { kbpCmdRingTypes().load(); }

namespace {

// In the order of registration, each base before the types below it.
Mox::TypeUnit& kbpCmdRingTypes() {
  static Mox::TypeUnit unit({
      {"Hardware::Kbp::NopWriteCmd", &NopWriteCmd::_fwkType},
      {"Hardware::Kbp::ElkWriteCmd", &ElkWriteCmd::_fwkType},
      {"Hardware::Kbp::LowPowerModeControlWriteCmd", &LowPowerModeControlWriteCmd::_fwkType},
      {"Hardware::Kbp::UdaConfigurationWriteCmd", &UdaConfigurationWriteCmd::_fwkType},
      {"Hardware::Kbp::BlockNConfigurationWriteCmd", &BlockNConfigurationWriteCmd::_fwkType},
      {"Hardware::Kbp::LtrInfo", &LtrInfo::_fwkType},
      {"Hardware::Kbp::LtrWriteCmd", &LtrWriteCmd::_fwkType},
      {"Hardware::Kbp::LtrBlockSelectXWriteCmd", &LtrBlockSelectXWriteCmd::_fwkType},
      {"Hardware::Kbp::LtrSuperblockKpuSelectWriteCmd", &LtrSuperblockKpuSelectWriteCmd::_fwkType},
      {"Hardware::Kbp::LtrParallelSearchXWriteCmd", &LtrParallelSearchXWriteCmd::_fwkType},
      {"Hardware::Kbp::LtrRangeInsertion0WriteCmd", &LtrRangeInsertion0WriteCmd::_fwkType},
      {"Hardware::Kbp::LtrRangeInsertion1WriteCmd", &LtrRangeInsertion1WriteCmd::_fwkType},
      {"Hardware::Kbp::LtrExtendedCapability0WriteCmd", &LtrExtendedCapability0WriteCmd::_fwkType},
      {"Hardware::Kbp::LtrKpuNKeyConstruction0WriteCmd",
       &LtrKpuNKeyConstruction0WriteCmd::_fwkType},
      {"Hardware::Kbp::LtrKpuNKeyConstruction1WriteCmd",
       &LtrKpuNKeyConstruction1WriteCmd::_fwkType},
      {"Hardware::Kbp::LtrOpcodeExtensionWriteCmd", &LtrOpcodeExtensionWriteCmd::_fwkType},
  });
  return unit;
}

}  // namespace
}  // namespace Hardware::Kbp
