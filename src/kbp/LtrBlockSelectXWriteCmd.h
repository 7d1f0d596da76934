#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// Which blocks of TCAM banks 8 * regNum to 8 * regNum + 7 the table searches: all eight blocks of
// a bank that a database of the table holds, none of another.
class LtrBlockSelectXWriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrBlockSelectXWriteCmd>;
  using _Type = Mox::TypeOf<LtrBlockSelectXWriteCmd>;

  static constexpr U8 maxReg = 3;

  // Refuses a register number above maxReg with a RangeException.
  LtrBlockSelectXWriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                          Mox::Ptr<Pelo::Status const> peloStatus, Pelo::FapId fapId,
                          Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
                          Mox::Ptr<LtrInfo const> ltrInfo, U8 regNum);

  U8 regNum() const { return regNum_; }

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  U8 regNum_;
};

Mox::Ptr<LtrBlockSelectXWriteCmd> ltrBlockSelectXWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo, U8 regNum);

}  // namespace Hardware::Kbp
