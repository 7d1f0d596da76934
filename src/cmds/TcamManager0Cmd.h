#pragma once

#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// Sets the trigger of the TCAM manager on the FAPs of its mask, which then scans the bank that
// its register 1 names. The parity scanner writes register 1 just before.
class TcamManager0Cmd : public PeloSchanCmdlet {
 public:
  using PeloSchanCmdlet::PeloSchanCmdlet;

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamManager0Cmd> tcamManager0CmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                 Mox::Ptr<Status const> const& peloStatus);

}  // namespace Hardware::Pelo::AradTcam
