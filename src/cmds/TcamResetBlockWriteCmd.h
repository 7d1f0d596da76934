#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// Writes a bitmap of banks into the reset block register of the FAPs of its mask. The allocation
// machine resets banks by writing their bitmap and then 0.
class TcamResetBlockWriteCmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamResetBlockWriteCmd>;
  using _Type = Mox::TypeOf<TcamResetBlockWriteCmd>;

  TcamResetBlockWriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                         Mox::Ptr<Status const> const& peloStatus, U16 bitmap)
      : PeloSchanCmdlet(fapmaskIn, peloStatus), bitmap_(bitmap) {}

  // Bit b for bank b. The first chip group has banks 0 to 13 only.
  U16 bitmap() const { return bitmap_; }

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  U16 bitmap_;
};

Mox::Ptr<TcamResetBlockWriteCmd> tcamResetBlockWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, U16 bitmap);

}  // namespace Hardware::Pelo::AradTcam
