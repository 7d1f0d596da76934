#include "cmds/TcamAccessProfileWriteCmd.h"

#include <limits>

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamAccessProfileTable.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr unsigned actionBitsPerBank = 2;
constexpr U32 bankActionBits = 0x3;

// The action bits of the granted banks. The banks of a 320-bit key go in pairs, each of which
// shows in the bits of its even bank; the second half of the key shows them one bank higher, and
// whatever moves past the top is lost.
U32 actionBitmapOf(AradBankMap granted, bool pairs, bool secondHalf) {
  U32 bitmap = 0;
  for (unsigned const bank : granted) {
    if (pairs && bank % 2 == 1) continue;
    bitmap |= bankActionBits << actionBitsPerBank * bank;
  }
  return secondHalf ? bitmap << actionBitsPerBank : bitmap;
}

// The key size as the field's setter takes it: a number too large for that is refused, not cut.
U8 keySizeField(DbKeySize keySize) {
  U32 const number = Mox::numberOf(keySize);
  MOX_ASSERT(number <= std::numeric_limits<U8>::max());
  return static_cast<U8>(number);
}

}  // namespace

U32 TcamAccessProfileWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "TcamAccessProfileWriteCmd::", "dwc_write");
  return cmdletWordsOf<IhbTcamAccessProfileTable>();
}

// The first line of values writes every number after the grant's bitmap in hexadecimal.
void TcamAccessProfileWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                                U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamAccessProfileWriteCmd::", "fillSchanCmdlet");
  TcamDbInfo const& dbInfo = info();
  AradBankMap const granted = grantBitmap();
  MOX_TRACE(valuesLevel, "TcamAccessProfileWriteCmd::", "fillSchanCmdlet", " db: ", db(),
            " grantBitmap: 0x", Mox::hex(granted),
            " primaryDb: ", Mox::hex(Mox::numberOf(dbInfo.primaryDb())),
            " keySize: ", Mox::hex(Mox::numberOf(dbInfo.keySize())),
            " nextProfileFor320bitKey: ", nextProfileFor320bitKey() ? 1 : 0);
  U32 const actionBitmap = actionBitmapOf(granted, has320bitKey(), nextProfileFor320bitKey());
  DbProfileIndex const index = entryIndex();

  WriteFrame<IhbTcamAccessProfileTable> frame(*this, cmdlet, chipType,
                                              Cmdpipe::SchanOpcode::tableWrite, index.value());
  IhbTcamAccessProfileTable& entry = frame.view();
  entry.actionBitmapIs(actionBitmap);
  entry.keySizeIs(keySizeField(dbInfo.keySize()));
  entry._orIs(dbInfo.orBits());
  entry._andIs(dbInfo.andBits());
  MOX_TRACE(valuesLevel, "TcamAccessProfileWriteCmd::", "fillSchanCmdlet",
            " fapmask: ", Cmdpipe::valueToStrep(fapmask()), " address: 0x",
            Mox::hex(frame.address()), " index: ", Mox::hex(index), " bitmap: 0x",
            Mox::hex(entry.actionBitmap()), " keySize: ", Mox::hex(entry.keySize()),
            " orBits: ", Mox::hex(entry._or()), " andBits: ", Mox::hex(entry._and()));
}

Mox::Ptr<TcamAccessProfileWriteCmd> tcamAccessProfileWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus,
    Mox::Ptr<TcamDbInfo const> const& dbInfo) {
  return Mox::make<TcamAccessProfileWriteCmd>(fapmaskIn, peloStatus, db, fapId, localStatus,
                                              dbInfo);
}

}  // namespace Hardware::Pelo::AradTcam
