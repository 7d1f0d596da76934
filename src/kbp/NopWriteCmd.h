#pragma once

#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Kbp {

// A cmdlet that asks nothing of a chip: the header alone, and a second word of 0. It traces
// nothing.
class NopWriteCmd : public Pelo::PeloSchanCmdlet {
 public:
  using PeloSchanCmdlet::PeloSchanCmdlet;

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<NopWriteCmd> nopWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                         Mox::Ptr<Pelo::Status const> const& peloStatus);

}  // namespace Hardware::Kbp
