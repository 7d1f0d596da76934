#pragma once

#include <optional>

#include "cmds/TcamWriteCmd.h"
#include "pelo/TcamDbInfo.h"

namespace Hardware::Pelo::AradTcam {

// What the access-profile and PD-profile writes share: the database's information and the profile
// entry to write, and the banks of the database's grant. A database with a 320-bit key has two
// neighbouring entries, and the second of them is written by a command made for the next entry
// and marked as the key's second half.
class TcamProfileWriteCmd : public TcamWriteCmd {
 public:
  Mox::Ptr<TcamDbInfo const> const& dbInfo() const { return dbInfo_; }

  // 0, as made, stands for the database's own entry.
  DbProfileIndex profileIndex() const { return profileIndex_; }
  void profileIndexIs(DbProfileIndex index) { profileIndex_ = index; }

  bool nextProfileFor320bitKey() const { return nextProfileFor320bitKey_; }
  void nextProfileFor320bitKeyIs(bool next) { nextProfileFor320bitKey_ = next; }

  // The key whose batch the write is part of, which writes its own grant; none for a download.
  std::optional<TcamReqKey> const& writer() const { return writer_; }
  void writerIs(TcamReqKey const& key) { writer_ = key; }

 protected:
  TcamProfileWriteCmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
                      Database db, FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus,
                      Mox::Ptr<TcamDbInfo const> const& dbInfo)
      : TcamWriteCmd(fapmaskIn, peloStatus, db, fapId, localStatus), dbInfo_(dbInfo) {}

  // The database information, which a command that is encoded must have.
  TcamDbInfo const& info() const;
  // The banks that the local status grants the database on the command's FAP now, with those of
  // its primary database, whose banks it shares.
  AradBankMap grantBitmap() const;
  DbProfileIndex entryIndex() const;
  bool has320bitKey() const { return info().keySize() == DbKeySize::bits320; }

 private:
  Mox::Ptr<TcamDbInfo const> dbInfo_;
  DbProfileIndex profileIndex_;
  bool nextProfileFor320bitKey_ = false;
  std::optional<TcamReqKey> writer_;
};

}  // namespace Hardware::Pelo::AradTcam
