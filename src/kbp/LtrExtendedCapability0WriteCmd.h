/*
 * Declares the write of a table's extended capability register, with constructors taken over from
 * the base for table writes. It stores nothing further, since the values are constants of the
 * encoding.
 */
#pragma once

#include "kbp/LtrWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// No search results beyond the first, and every block mask select 7.
class LtrExtendedCapability0WriteCmd : public LtrWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  // Answers with this class's descriptor even through a base pointer; the static form serves
  // callers without an object.
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrExtendedCapability0WriteCmd>;
  using _Type = Mox::TypeOf<LtrExtendedCapability0WriteCmd>;

  using LtrWriteCmd::LtrWriteCmd;

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<LtrExtendedCapability0WriteCmd> ltrExtendedCapability0WriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<LtrInfo const> const& ltrInfo);

}  // namespace Hardware::Kbp
