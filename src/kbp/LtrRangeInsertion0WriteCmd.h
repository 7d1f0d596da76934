#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// The start bytes of range insertion A and B of the four keys, none of them used: all 0x7F.
class LtrRangeInsertion0WriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrRangeInsertion0WriteCmd>;
  using _Type = Mox::TypeOf<LtrRangeInsertion0WriteCmd>;

  using LtrWriteCmd::LtrWriteCmd;

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<LtrRangeInsertion0WriteCmd> ltrRangeInsertion0WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo);

}  // namespace Hardware::Kbp
