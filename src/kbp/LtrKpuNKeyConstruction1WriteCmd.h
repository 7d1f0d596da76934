#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// The second key construction register of KPU `kpu`, which the agent writes all zero.
class LtrKpuNKeyConstruction1WriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrKpuNKeyConstruction1WriteCmd>;
  using _Type = Mox::TypeOf<LtrKpuNKeyConstruction1WriteCmd>;

  // Refuses a KPU above maxKpu with a RangeException.
  LtrKpuNKeyConstruction1WriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                                  Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
                                  Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
                                  Mox::Ptr<LtrInfo const> ltrInfo, Kpu kpu);

  Kpu kpu() const { return kpu_; }

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  Kpu kpu_;
};

Mox::Ptr<LtrKpuNKeyConstruction1WriteCmd> ltrKpuNKeyConstruction1WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, Kpu kpu);

}  // namespace Hardware::Kbp
