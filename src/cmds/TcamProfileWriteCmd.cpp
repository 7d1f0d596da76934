/*
 * Resolves, when a profile write is encoded, which banks and which table entry it programs.
 */
#include "cmds/TcamProfileWriteCmd.h"

#include "mox/Exception.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {

TcamDbInfo const& TcamProfileWriteCmd::info() const {
  MOX_ASSERT(dbInfo());
  return *dbInfo();
}

AradBankMap TcamProfileWriteCmd::grantBitmap() const {
  MOX_ASSERT(localStatus());
  AradBankMap granted = grantOnChips(*localStatus(), fapId(), db(), writer_).allocation();
  Database const primaryDb = info().primaryDb();
  if (primaryDb != Database::dbNone) {
    // Union of both grants: 0x0004 with a primary's 0x0010 gives 0x0014.
    granted |= grantOnChips(*localStatus(), fapId(), primaryDb, writer_).allocation();
  }
  return granted;
}

DbProfileIndex TcamProfileWriteCmd::entryIndex() const {
  // An explicit index 0 equals the default, and so also selects the database's own entry.
  return profileIndex() != DbProfileIndex() ? profileIndex() : info().profileIndex();
}

}  // namespace Hardware::Pelo::AradTcam
