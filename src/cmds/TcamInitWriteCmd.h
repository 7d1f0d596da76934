#pragma once

#include "mox/Reflected.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Pelo::AradTcam {

// Loads a run of entries of the access-profile or the PD-profile table, on the FAPs of its mask,
// from host memory by DMA. The allocation machine points it at the TCAM manager's zero-filled
// data buffer, to clear the entries that no database uses.
class TcamInitWriteCmd : public PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamInitWriteCmd>;
  using _Type = Mox::TypeOf<TcamInitWriteCmd>;

  // The values of `tableType`.
  static constexpr U32 accessProfileTable = 0;
  static constexpr U32 pdProfileTable = 10;

  // Nothing is checked here; encoding refuses a table type of neither kind, and a run that does
  // not end inside the table.
  TcamInitWriteCmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
                   U32 tableType, U32 index, U32 dmaaddress, U32 count)
      : PeloSchanCmdlet(fapmaskIn, peloStatus),
        tableType_(tableType),
        index_(index),
        dmaaddress_(dmaaddress),
        count_(count) {}

  U32 tableType() const { return tableType_; }
  // The first entry written.
  U32 index() const { return index_; }
  // The bus address of the entries, one after another.
  U32 dmaaddress() const { return dmaaddress_; }
  U32 count() const { return count_; }

  U32 dwc_write() const override;
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  U32 tableType_;
  U32 index_;
  U32 dmaaddress_;
  U32 count_;
};

Mox::Ptr<TcamInitWriteCmd> tcamInitWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                   Mox::Ptr<Status const> const& peloStatus,
                                                   U32 tableType, U32 index, U32 dmaaddress,
                                                   U32 count);

}  // namespace Hardware::Pelo::AradTcam
