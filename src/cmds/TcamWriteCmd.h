#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"
#include "types/AradTcamStatus.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// The base of the commands that program what the local status holds for one database or one FAP.
// Such a command reads the local status when the ring encodes it, not when it is made, so that it
// programs the state of that moment. It holds the local status for as long as it lives.
//
// A plain TcamWriteCmd names no register: it cannot be encoded, and each operation of the ring
// fails an assertion. Only the framework's reflection makes one.
class TcamWriteCmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamWriteCmd>;
  using _Type = Mox::TypeOf<TcamWriteCmd>;

  TcamWriteCmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
               Database db, FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus);

  Database db() const { return db_; }
  // The all-FAP identifier where the command says it programs the all-FAP state.
  FapId fapId() const { return fapId_; }
  Mox::Ptr<LocalStatus const> const& localStatus() const { return localStatus_; }

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 protected:
  // The on-chip TCAM record of the command's one FAP, which the allocation machine keeps for every
  // supported FAP: an assertion for any other FAP, and where the local status or the record is
  // missing.
  Mox::Ptr<FapAradTcamStatus const> fapAradTcamStatus() const;

 private:
  Database db_;
  FapId fapId_;
  Mox::Ptr<LocalStatus const> localStatus_;
};

Mox::Ptr<TcamWriteCmd> tcamWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                           Mox::Ptr<Status const> const& peloStatus, Database db,
                                           FapId fapId,
                                           Mox::Ptr<LocalStatus const> const& localStatus);

}  // namespace Hardware::Pelo::AradTcam
