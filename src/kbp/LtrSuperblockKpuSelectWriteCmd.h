#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// The KPU whose key each TCAM bank searches in the table: for each database, its KPU in the two
// bits of each bank of its grant. Where databases share a bank, their KPUs are ORed.
class LtrSuperblockKpuSelectWriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrSuperblockKpuSelectWriteCmd>;
  using _Type = Mox::TypeOf<LtrSuperblockKpuSelectWriteCmd>;

  using LtrWriteCmd::LtrWriteCmd;

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<LtrSuperblockKpuSelectWriteCmd> ltrSuperblockKpuSelectWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo);

}  // namespace Hardware::Kbp
