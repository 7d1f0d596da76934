#include "cmds/TcamPdProfileWriteCmd.h"

#include "cmds/CmdletFrame.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamPdProfileTable.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The second banks of the pairs (0, 1) to (10, 11). Those of the pairs of banks 12 to 15 stay in
// the bitmap of a 320-bit key.
constexpr U32 secondBanksOfLowPairs = 0x0AAA;
constexpr U32 pdBitmapBits = 0xFFFF;

// The granted banks, of a 320-bit key only the first of each low pair; its second half shows them
// one bank higher. The result may reach past bank 15.
U32 pdBitmapOf(AradBankMap granted, bool pairs, bool secondHalf) {
  U32 const bitmap = granted.value();
  if (!pairs) return bitmap;
  U32 const firsts = bitmap & ~secondBanksOfLowPairs;
  return secondHalf ? firsts << 1 : firsts;
}

}  // namespace

U32 TcamPdProfileWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "TcamPdProfileWriteCmd::", "dwc_write");
  return cmdletWordsOf<IhbTcamPdProfileTable>();
}

void TcamPdProfileWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                            U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamPdProfileWriteCmd::", "fillSchanCmdlet");
  U32 const bitmap = pdBitmapOf(grantBitmap(), has320bitKey(), nextProfileFor320bitKey());
  DbProfileIndex const index = entryIndex();

  WriteFrame<IhbTcamPdProfileTable> frame(*this, cmdlet, chipType, Cmdpipe::SchanOpcode::tableWrite,
                                          index.value());
  frame.view().bitmapIs(static_cast<U16>(bitmap & pdBitmapBits));
  MOX_TRACE(valuesLevel, "TcamPdProfileWriteCmd::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(frame.address()), " bitmap: 0x", Mox::hex(bitmap));
}

Mox::Ptr<TcamPdProfileWriteCmd> tcamPdProfileWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus, Database db,
    FapId fapId, Mox::Ptr<LocalStatus const> const& localStatus,
    Mox::Ptr<TcamDbInfo const> const& dbInfo) {
  return Mox::make<TcamPdProfileWriteCmd>(fapmaskIn, peloStatus, db, fapId, localStatus, dbInfo);
}

}  // namespace Hardware::Pelo::AradTcam
