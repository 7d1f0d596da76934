#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// Where the key of KPU `kpu` lies in the search key. The keys follow one another in ascending KPU
// order: 6 bytes for KPU 0, then 20 or 40 for the database of each further KPU, by its key size
// in the information for the first FAP of the mask. A KPU without a database, or with database
// 0, gets no segments; database 0 still takes up the bytes of its key size before higher KPUs.
class LtrKpuNKeyConstruction0WriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrKpuNKeyConstruction0WriteCmd>;
  using _Type = Mox::TypeOf<LtrKpuNKeyConstruction0WriteCmd>;

  // Refuses a KPU above maxKpu with a RangeException.
  LtrKpuNKeyConstruction0WriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                                  Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
                                  Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
                                  Mox::Ptr<LtrInfo const> ltrInfo, Kpu kpu);

  Kpu kpu() const { return kpu_; }

  // Refuses the cmdlet, with a RangeException, when the information on a database whose key lies at
  // or before this KPU's is gone or gives a key size that the KBP cannot hold.
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  Kpu kpu_;
};

Mox::Ptr<LtrKpuNKeyConstruction0WriteCmd> ltrKpuNKeyConstruction0WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, Kpu kpu);

}  // namespace Hardware::Kbp
