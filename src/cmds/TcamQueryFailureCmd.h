#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// Reads the TCAM query failure register of the FAPs of its mask. The TCAM manager reads it on each
// FAP of a coprocessor that is new or has restarted, after the downloads to it; the agent uses
// nothing of the answer.
class TcamQueryFailureCmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamQueryFailureCmd>;
  using _Type = Mox::TypeOf<TcamQueryFailureCmd>;

  using PeloSchanCmdlet::PeloSchanCmdlet;

  // The header and the address.
  U32 dwc_write() const override;
  // Two words of the answer on every chip type, whatever the register's width.
  U32 dwc_read() const override;
  void readRespFromBuf(FapId fap, Cmdpipe::SchanCmdletBuf const* answer) override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<TcamQueryFailureCmd> tcamQueryFailureCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                         Mox::Ptr<Status const> const& peloStatus);

}  // namespace Hardware::Pelo::AradTcam
