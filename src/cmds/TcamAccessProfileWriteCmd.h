#pragma once

#include "cmds/TcamProfileWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Pelo::AradTcam {

// Writes a database's entry of the access-profile table on the FAPs of its mask: two action bits
// for each bank of the database's grant on `fapId`, its key size, and its and-bits and or-bits.
class TcamAccessProfileWriteCmd : public TcamProfileWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamAccessProfileWriteCmd>;
  using _Type = Mox::TypeOf<TcamAccessProfileWriteCmd>;

  TcamAccessProfileWriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                            Mox::Ptr<Status const> const& peloStatus, Database db, FapId fapId,
                            Mox::Ptr<LocalStatus const> const& localStatus,
                            Mox::Ptr<TcamDbInfo const> const& dbInfo)
      : TcamProfileWriteCmd(fapmaskIn, peloStatus, db, fapId, localStatus, dbInfo) {}

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamAccessProfileWriteCmd> tcamAccessProfileWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus,
    Mox::Ptr<TcamDbInfo const> const& dbInfo);

}  // namespace Hardware::Pelo::AradTcam
