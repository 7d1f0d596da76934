#pragma once

#include "kbp/ElkWriteCmd.h"
#include "kbp/KeyLayout.h"
#include "mox/Reflected.h"
#include "types/KbpStatus.h"
#include "types/LocalStatus.h"

namespace Hardware::Kbp {

// Configures block `bankBlock` of KBP TCAM bank `tcamBank`, block number tcamBank * 8 + bankBlock:
// its enable, its width, and where its results lie in the UDA memory. It reads the bank's UDA
// record when it is encoded: the block takes the record's UDA bank and is as wide as the record's
// UDA banks. A bank without UDA information is configured with UDA bank 0, and a record without a
// width with the database's key size.
class BlockNConfigurationWriteCmd : public ElkWriteCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<BlockNConfigurationWriteCmd>;
  using _Type = Mox::TypeOf<BlockNConfigurationWriteCmd>;

  static constexpr U32 blockOffset = 32;  // of the register addresses of two neighbouring blocks
  static constexpr U8 blocksPerBank = Kbp::blocksPerBank;
  static constexpr U8 maxBankBlock = blocksPerBank - 1;
  static constexpr U8 maxTcamBank = TcamBank::limit - 1;

  // Refuses a block beyond the last bank, whose register would be another block's or none, with a
  // RangeException.
  BlockNConfigurationWriteCmd(Cmdpipe::Fapmask const& fapmaskIn,
                              Mox::Ptr<Pelo::Status const> peloStatus, Pelo::AradTcam::Database db,
                              Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
                              Mox::Ptr<TcamStatus const> tcamStatus, TcamBank tcamBank,
                              U8 bankBlock, bool enable);

  Pelo::AradTcam::Database db() const { return db_; }
  Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus() const { return localStatus_; }
  Mox::Ptr<TcamStatus const> const& tcamStatus() const { return tcamStatus_; }
  TcamBank tcamBank() const { return tcamBank_; }
  U8 bankBlock() const { return bankBlock_; }
  bool enable() const { return enable_; }
  U32 block() const { return U32{tcamBank_.value()} * blocksPerBank + bankBlock_; }

  // Refuses the cmdlet, with a RangeException, when it needs the database's information for the
  // first FAP of the mask and that is gone or gives a key size that the KBP cannot hold.
  void fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                       U8 coreId) const override;

 private:
  KeyLayout const& layoutAtEncoding() const;

  Pelo::AradTcam::Database db_;
  Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus_;
  Mox::Ptr<TcamStatus const> tcamStatus_;
  TcamBank tcamBank_;
  U8 bankBlock_;
  bool enable_;
};

Mox::Ptr<BlockNConfigurationWriteCmd> blockNConfigurationWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> const& peloStatus,
    Pelo::AradTcam::Database db, Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus,
    Mox::Ptr<TcamStatus const> const& tcamStatus, TcamBank tcamBank, U8 bankBlock, bool enable);

}  // namespace Hardware::Kbp
