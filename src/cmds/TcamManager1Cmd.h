#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// Names the bank that the TCAM manager of the FAPs of its mask scans when it is next triggered.
// The register's other fields, which move and invalidate entries, are written as 0.
class TcamManager1Cmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamManager1Cmd>;
  using _Type = Mox::TypeOf<TcamManager1Cmd>;

  TcamManager1Cmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
                  U8 bank)
      : PeloSchanCmdlet(fapmaskIn, peloStatus), bank_(bank) {}

  U8 bank() const { return bank_; }

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  U8 bank_;
};

Mox::Ptr<TcamManager1Cmd> tcamManager1CmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                 Mox::Ptr<Status const> const& peloStatus, U8 bank);

}  // namespace Hardware::Pelo::AradTcam
