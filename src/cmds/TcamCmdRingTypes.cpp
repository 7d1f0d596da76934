// How reflection sees the on-chip commands and their batches: one declaration per type. A command
// made through its list constructor is made by its factory, and encodes as any other. The attribute
// numbers are part of the interface that generic clients use: a class numbers its own attributes
// from 128 above its base's first, and a function of the command base keeps the base's number.

#include "cmds/TcamCmdRingTypes.h"

#include "mox/TypeUnit.h"

namespace Hardware::Pelo::AradTcam {
namespace {

Mox::TypeUnit& tcamCmdRingTypes();

// The number that the command base gives the length of a command's cmdlet.
constexpr Mox::AttributeId dwcWriteAttr = 132;

// The arguments that every command's constructor begins with: the FAPs that it goes to, and the
// platform status that tells their chip types. A command is encoded long after it is made, so a
// missing object is refused when it is made rather than met there.
template <class Type>
Type& cmdletArguments(Type& type) {
  return type.constructor({{"fapmaskIn", "Cmdpipe::Fapmask"},
                           {"peloStatus", "Hardware::Pelo::Status", Mox::NullArgument::refused}});
}

// Those of a command that programs what the local status holds for a database or a FAP.
template <class Type>
Type& writeCmdArguments(Type& type) {
  return cmdletArguments(type).constructor(
      {{"db", "Hardware::Pelo::AradTcam::Database"},
       {"fapId", "Hardware::Pelo::FapId"},
       {"localStatus", "Hardware::Pelo::AradTcam::LocalStatus", Mox::NullArgument::refused}});
}

// Every command class declares its cmdlet length again; a call runs the object's own.
template <class T, class Base>
Mox::Describe<T, Base>& dwcWrite(Mox::Describe<T, Base>& type) {
  return type.function(dwcWriteAttr, "dwc_write", &T::dwc_write).plain();
}

// The access-profile and PD-profile writes: the database information, and the entry that a
// 320-bit key's second half sets before the command is queued.
template <class T>
void describeProfileWrite(Mox::Describe<T, TcamWriteCmd>& type,
                          Mox::Ptr<T> (*factory)(Cmdpipe::Fapmask const&,
                                                 Mox::Ptr<Status const> const&, Database, FapId,
                                                 Mox::Ptr<LocalStatus const> const&,
                                                 Mox::Ptr<TcamDbInfo const> const&)) {
  writeCmdArguments(type)
      .constructor({{"dbInfo", "Hardware::Pelo::AradTcam::TcamDbInfo", Mox::NullArgument::refused}})
      .listConstructor(factory);
  dwcWrite(type)
      .parameter(514, "dbInfo", &T::dbInfo)
      .flags(0x8220109, 0x40000400)
      .stored(515, "profileIndex", &T::profileIndex, &T::profileIndexIs)
      .flags(0x220103, 0x400)
      .stored(516, "nextProfileFor320bitKey", &T::nextProfileFor320bitKey,
              &T::nextProfileFor320bitKeyIs)
      .flags(0x220103, 0x400);
}

}  // namespace

Mox::MoxType* TcamWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamWriteCmd, PeloSchanCmdlet>("TcamWriteCmd", [](auto& type) {
    writeCmdArguments(type).listConstructor(&tcamWriteCmdFactory);
    dwcWrite(type)
        .flags(0x22001, 0x400)
        .parameter(386, "db", &TcamWriteCmd::db)
        .parameter(387, "fapId", &TcamWriteCmd::fapId)
        .parameter(388, "localStatus", &TcamWriteCmd::localStatus)
        .flags(0x8220109, 0x40000400);
  });
}

Mox::MoxType* TcamAccessProfileWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamAccessProfileWriteCmd, TcamWriteCmd>(
      "TcamAccessProfileWriteCmd",
      [](auto& type) { describeProfileWrite(type, &tcamAccessProfileWriteCmdFactory); });
}

Mox::MoxType* TcamPdProfileWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamPdProfileWriteCmd, TcamWriteCmd>(
      "TcamPdProfileWriteCmd",
      [](auto& type) { describeProfileWrite(type, &tcamPdProfileWriteCmdFactory); });
}

Mox::MoxType* TcamBankBlockOwnerWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamBankBlockOwnerWriteCmd, TcamWriteCmd>(
      "TcamBankBlockOwnerWriteCmd", [](auto& type) {
        writeCmdArguments(type).listConstructor(&tcamBankBlockOwnerWriteCmdFactory);
        dwcWrite(type);
      });
}

Mox::MoxType* TcamNopWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamNopWriteCmd, PeloSchanCmdlet>(
      "TcamNopWriteCmd", [](auto& type) {
        cmdletArguments(type).listConstructor(&tcamNopWriteCmdFactory);
        dwcWrite(type);
      });
}

Mox::MoxType* TcamResetBlockWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamResetBlockWriteCmd, PeloSchanCmdlet>(
      "TcamResetBlockWriteCmd", [](auto& type) {
        cmdletArguments(type)
            .constructor({{"bitmap", "U16"}})
            .listConstructor(&tcamResetBlockWriteCmdFactory);
        dwcWrite(type).parameter(386, "bitmap", &TcamResetBlockWriteCmd::bitmap);
      });
}

Mox::MoxType* TcamParityMachineConfigurationWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamParityMachineConfigurationWriteCmd, TcamWriteCmd>(
      "TcamParityMachineConfigurationWriteCmd", [](auto& type) {
        writeCmdArguments(type).listConstructor(&tcamParityMachineConfigurationWriteCmdFactory);
        dwcWrite(type);
      });
}

Mox::MoxType* TcamInitWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamInitWriteCmd, PeloSchanCmdlet>(
      "TcamInitWriteCmd", [](auto& type) {
        cmdletArguments(type)
            .constructor(
                {{"tableType", "U32"}, {"index", "U32"}, {"dmaaddress", "U32"}, {"count", "U32"}})
            .listConstructor(&tcamInitWriteCmdFactory);
        dwcWrite(type)
            .parameter(386, "tableType", &TcamInitWriteCmd::tableType)
            .parameter(387, "index", &TcamInitWriteCmd::index)
            .parameter(388, "dmaaddress", &TcamInitWriteCmd::dmaaddress)
            .parameter(389, "count", &TcamInitWriteCmd::count);
      });
}

// Its type flags carry two bits where other enumerations carry one.
Mox::MoxType* _fwkType_HitTableType() {
  using enum HitTableType;
  return tcamCmdRingTypes().type<HitTableType>("HitTableType", [](auto& type) {
    type.typeFlag(0x1)
        .enumerator("TableIhbTcamActionHitIndication", TableIhbTcamActionHitIndication)
        .enumerator("TableIhbTcamActionHitIndication_24", TableIhbTcamActionHitIndication_24)
        .enumerator("TableIhbTcamActionHitIndication_25", TableIhbTcamActionHitIndication_25)
        .enumerator("TableIhbTcamActionHitIndication_26", TableIhbTcamActionHitIndication_26)
        .enumerator("TableIhbTcamActionHitIndication_27", TableIhbTcamActionHitIndication_27)
        .enumerator("TableIhbTcamActionHitIndication_28", TableIhbTcamActionHitIndication_28)
        .enumerator("TableIhbTcamActionHitIndication_29", TableIhbTcamActionHitIndication_29)
        .enumerator("TableIhbTcamActionHitIndication_30", TableIhbTcamActionHitIndication_30)
        .enumerator("TableIhbTcamActionHitIndication_31", TableIhbTcamActionHitIndication_31)
        .valueAttribute();
  });
}

Mox::MoxType* TcamActionHitWriteCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamActionHitWriteCmd, PeloSchanCmdlet>(
      "TcamActionHitWriteCmd", [](auto& type) {
        cmdletArguments(type)
            .constructor({{"tableType", "Hardware::Pelo::AradTcam::HitTableType"},
                          {"bank", "U32"},
                          {"numBanks", "U32"},
                          {"dmaaddress", "U32"}})
            .listConstructor(&tcamActionHitWriteCmdFactory);
        dwcWrite(type)
            .parameter(386, "tableType", &TcamActionHitWriteCmd::tableType)
            .parameter(387, "bank", &TcamActionHitWriteCmd::bank)
            .parameter(388, "numBanks", &TcamActionHitWriteCmd::numBanks)
            .parameter(389, "dmaaddress", &TcamActionHitWriteCmd::dmaaddress);
      });
}

Mox::MoxType* TcamReservationCmds::_fwkType() {
  return tcamCmdRingTypes().type<TcamReservationCmds, Cmdpipe::SchanCmds>(
      "TcamReservationCmds", [](auto& type) {
        type.constructor({{"tcamReqKey", "Hardware::Pelo::AradTcam::TcamReqKey"},
                          {"grant", "Hardware::Pelo::AradTcam::TcamGrant"}})
            .listConstructor(&tcamReservationCmdsFactory)
            .parameter(258, "tcamReqKey", &TcamReservationCmds::tcamReqKey)
            .parameter(259, "grant", &TcamReservationCmds::grant);
      });
}

Mox::MoxType* TcamDownloadCmds::_fwkType() {
  return tcamCmdRingTypes().type<TcamDownloadCmds, Cmdpipe::SchanCmds>(
      "TcamDownloadCmds", [](auto& type) {
        type.listConstructor(&tcamDownloadCmdsFactory)
            .map(258, "copName", &TcamDownloadCmds::copName, &TcamDownloadCmds::copNameIs,
                 &TcamDownloadCmds::copNameDel)
            .flags(0x1a20103, 0x400);
      });
}

Mox::MoxType* TcamManager0Cmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamManager0Cmd, PeloSchanCmdlet>(
      "TcamManager0Cmd", [](auto& type) {
        cmdletArguments(type).listConstructor(&tcamManager0CmdFactory);
        dwcWrite(type).flags(0x22001, 0x400);
      });
}

Mox::MoxType* TcamManager1Cmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamManager1Cmd, PeloSchanCmdlet>(
      "TcamManager1Cmd", [](auto& type) {
        cmdletArguments(type).constructor({{"bank", "U8"}});
        type.listConstructor(&tcamManager1CmdFactory);
        dwcWrite(type).flags(0x22001, 0x400).parameter(386, "bank", &TcamManager1Cmd::bank);
      });
}

// The ring hands a read's answer to the command with the FAP that gave it; a generic caller has
// the answer's bytes alone, and stands for no FAP.
Mox::MoxType* TcamQueryFailureCmd::_fwkType() {
  return tcamCmdRingTypes().type<TcamQueryFailureCmd, PeloSchanCmdlet>(
      "TcamQueryFailureCmd", [](auto& type) {
        cmdletArguments(type).listConstructor(&tcamQueryFailureCmdFactory);
        dwcWrite(type)
            .function(133, "dwc_read", &TcamQueryFailureCmd::dwc_read)
            .plain()
            .function(138, "readRespFromBuf",
                      [](TcamQueryFailureCmd& cmd, U8* buf) {
                        cmd.readRespFromBuf(FapId(),
                                            reinterpret_cast<Cmdpipe::SchanCmdletBuf const*>(buf));
                      },
                      {{"buf", "Mox::BytePtr"}});
      });
}

void moxInitTcamCmdRingTypes() { tcamCmdRingTypes().registerTypes(); }

void loadTcamCmdRingTypes() { tcamCmdRingTypes().load(); }

namespace {

// In the order of registration.
Mox::TypeUnit& tcamCmdRingTypes() {
  static Mox::TypeUnit unit({
      {"Hardware::Pelo::AradTcam::TcamWriteCmd", &TcamWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamAccessProfileWriteCmd", &TcamAccessProfileWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamPdProfileWriteCmd", &TcamPdProfileWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamBankBlockOwnerWriteCmd",
       &TcamBankBlockOwnerWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamNopWriteCmd", &TcamNopWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamResetBlockWriteCmd", &TcamResetBlockWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamParityMachineConfigurationWriteCmd",
       &TcamParityMachineConfigurationWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamInitWriteCmd", &TcamInitWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::HitTableType", &_fwkType_HitTableType},
      {"Hardware::Pelo::AradTcam::TcamActionHitWriteCmd", &TcamActionHitWriteCmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamReservationCmds", &TcamReservationCmds::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamDownloadCmds", &TcamDownloadCmds::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamManager0Cmd", &TcamManager0Cmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamManager1Cmd", &TcamManager1Cmd::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamQueryFailureCmd", &TcamQueryFailureCmd::_fwkType},
  });
  return unit;
}

}  // namespace
}  // namespace Hardware::Pelo::AradTcam
