/*
 * Turns a run of banks of an action-hit table into one DMA cmdlet. The table type selects a
 * function that describes the table on the given chip type, and the bank numbers become a first
 * row and a row count. Both are checked against the table before the cmdlet buffer is written, so
 * a refused command leaves it untouched.
 */
#include "cmds/TcamActionHitWriteCmd.h"

#include <iterator>

#include "cmds/DmaCmdlet.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamActionHitIndication.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr char const* addressCheck = "asicBase->getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )";
constexpr U16 viewBytes = 1;

// The arrayed table holds each bank's rows in two arrays; a numbered table holds one bank's.
constexpr U32 arraysPerBank = 2;
constexpr U32 tablesPerBank = 1;

template <class Table>
DmaTable hitTableOf(ChipType chipType) {
  return dmaTableOf<Table>(chipType, 0, viewBytes, addressCheck);
}

// By HitTableType.
constexpr DmaTable (*hitTables[])(ChipType chipType) = {
    &hitTableOf<IhbTcamActionHitIndication>,   &hitTableOf<IhbTcamActionHitIndication24>,
    &hitTableOf<IhbTcamActionHitIndication25>, &hitTableOf<IhbTcamActionHitIndication26>,
    &hitTableOf<IhbTcamActionHitIndication27>, &hitTableOf<IhbTcamActionHitIndication28>,
    &hitTableOf<IhbTcamActionHitIndication29>, &hitTableOf<IhbTcamActionHitIndication30>,
    &hitTableOf<IhbTcamActionHitIndication31>,
};
// Ties the array's length to the enumeration, so that an enumerator without an entry fails to
// compile. The order is not checked: entries must stand in the order of the enumerators' numbers.
static_assert(std::size(hitTables) == enumNames(HitTableType()).enumerators.size());

}  // namespace

U32 TcamActionHitWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "TcamActionHitWriteCmd::", "dwc_write");
  return dmaCmdletWords;
}

void TcamActionHitWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                            U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamActionHitWriteCmd::", "fillSchanCmdlet");
  U32 const type = Mox::numberOf(tableType());
  // The number indexes an array of function pointers, so it has to be in range before the call.
  MOX_ASSERT_AS(type < std::size(hitTables), "0");
  DmaTable const table = hitTables[type](chipType);
  bool const arrayed = tableType() == HitTableType::TableIhbTcamActionHitIndication;
  // Worked in 64 bits so that a large bank number does not wrap at 32 bits and pass the range
  // check. If the arrayed table had 128 entries, a bank would take 256 rows, and banks 3 and 4
  // would be 512 rows from row 768.
  U64 const bankRows = U64{arrayed ? arraysPerBank : tablesPerBank} * table.entries;
  U64 const firstRow = bankRows * bank();
  U64 const rows = bankRows * numBanks();
  needInsideTable(firstRow, rows, table);

  clearCmdlet(cmdlet, *this);
  // Narrowing the row to 32 bits relies on the check above. The address advances by one for each
  // row, not by the entry's bytes.
  SchanTarget const start{table.first.address + static_cast<U32>(firstRow),
                          table.first.destinationBlock};
  U32 const entryBytes = wordBytes * table.words;
  fillDmaCmdlet(cmdlet, start, dmaaddress(), entryBytes, static_cast<U32>(rows));
  MOX_TRACE(valuesLevel, "TcamActionHitWriteCmd::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(start.address), " entrySize: 0x", Mox::hex(entryBytes), " count: 0x",
            Mox::hex(rows));
}

Mox::Ptr<TcamActionHitWriteCmd> tcamActionHitWriteCmdFactory(
    Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> const& peloStatus,
    HitTableType tableType, U32 bank, U32 numBanks, U32 dmaaddress) {
  return Mox::make<TcamActionHitWriteCmd>(fapmaskIn, peloStatus, tableType, bank, numBanks,
                                          dmaaddress);
}

}  // namespace Hardware::Pelo::AradTcam
