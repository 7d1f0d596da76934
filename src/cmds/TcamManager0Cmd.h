#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// Sets the trigger of the TCAM manager on the FAPs of its mask, which then scans the bank that
// its register 1 names. The parity scanner writes register 1 just before.
class TcamManager0Cmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamManager0Cmd>;
  using _Type = Mox::TypeOf<TcamManager0Cmd>;

  using PeloSchanCmdlet::PeloSchanCmdlet;

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamManager0Cmd> tcamManager0CmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                 Mox::Ptr<Status const> const& peloStatus);

}  // namespace Hardware::Pelo::AradTcam
