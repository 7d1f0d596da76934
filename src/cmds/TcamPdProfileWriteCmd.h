#pragma once

#include "cmds/TcamProfileWriteCmd.h"

namespace Hardware::Pelo::AradTcam {

// Writes a database's entry of the PD-profile table on the FAPs of its mask: one bit for each bank
// of the database's grant on `fapId`.
class TcamPdProfileWriteCmd : public TcamProfileWriteCmd {
 public:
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
