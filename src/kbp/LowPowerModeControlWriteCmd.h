/*
 * Declares a register write without any data of its own: its constructors come from the base, and
 * it adds just the encoding and a reflection type.
 */
#pragma once

#include "kbp/ElkWriteCmd.h"
#include "mox/Reflected.h"

namespace Hardware::Kbp {

// Takes the KBP out of low-power mode: every superblock's control is written 0.
class LowPowerModeControlWriteCmd : public ElkWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  // Virtual, so a holder of a base pointer still reaches this class's descriptor.
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LowPowerModeControlWriteCmd>;
  using _Type = Mox::TypeOf<LowPowerModeControlWriteCmd>;

  using ElkWriteCmd::ElkWriteCmd;

  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;
};

Mox::Ptr<LowPowerModeControlWriteCmd> lowPowerModeControlWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus);

}  // namespace Hardware::Kbp
