#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// The parallel search of TCAM banks 4 * regNum to 4 * regNum + 3: for each bank, the KPU of the
// first database of the table that holds it, in sixteen bits; 0 for a bank that none holds.
class LtrParallelSearchXWriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrParallelSearchXWriteCmd>;
  using _Type = Mox::TypeOf<LtrParallelSearchXWriteCmd>;

  static constexpr U8 maxReg = 7;

  // Refuses a register number above maxReg with a RangeException.
  LtrParallelSearchXWriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                             Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
                             Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
                             Mox::Ptr<LtrInfo const> ltrInfo, U8 regNum);

  U8 regNum() const { return regNum_; }

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  U8 regNum_;
};

Mox::Ptr<LtrParallelSearchXWriteCmd> ltrParallelSearchXWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, U8 regNum);

}  // namespace Hardware::Kbp
