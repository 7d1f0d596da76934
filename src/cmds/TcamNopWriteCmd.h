#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// A cmdlet that does nothing: the allocation machine sends it where a grant's batch has nothing
// to program, so that the batch still reaches the ring and completes.
class TcamNopWriteCmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamNopWriteCmd>;
  using _Type = Mox::TypeOf<TcamNopWriteCmd>;

  using PeloSchanCmdlet::PeloSchanCmdlet;

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamNopWriteCmd> tcamNopWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                 Mox::Ptr<Status const> const& peloStatus);

}  // namespace Hardware::Pelo::AradTcam
