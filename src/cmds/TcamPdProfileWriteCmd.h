#pragma once

#include "cmds/TcamProfileWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Pelo::AradTcam {

// Writes a database's entry of the PD-profile table on the FAPs of its mask: one bit for each bank
// of the database's grant on `fapId`.
class TcamPdProfileWriteCmd : public TcamProfileWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamPdProfileWriteCmd>;
  using _Type = Mox::TypeOf<TcamPdProfileWriteCmd>;

  TcamPdProfileWriteCmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
                        Database db, FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus,
                        Mox::Ptr<TcamDbInfo const> const& dbInfo)
      : TcamProfileWriteCmd(fapmaskIn, peloStatus, db, fapId, localStatus, dbInfo) {}

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamPdProfileWriteCmd> tcamPdProfileWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus,
    Mox::Ptr<TcamDbInfo const> const& dbInfo);

}  // namespace Hardware::Pelo::AradTcam
