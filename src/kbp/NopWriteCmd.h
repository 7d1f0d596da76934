#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Kbp {

// A cmdlet that asks nothing of a chip: the header alone, and a second word of 0. It traces
// nothing.
class NopWriteCmd : public Pelo::PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<NopWriteCmd>;
  using _Type = Mox::TypeOf<NopWriteCmd>;

  using PeloSchanCmdlet::PeloSchanCmdlet;

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<NopWriteCmd> nopWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                         Mox::Ptr<Pelo::Status const> const& peloStatus);

}  // namespace Hardware::Kbp
