/*
 * Turns a DMA load of table entries into one cmdlet of fixed length. The command's table type
 * selects a register view, the view yields the table's address and entry width, and the run is
 * checked against the table before the cmdlet is filled. dwc_write reports the same length
 * whatever the table or count.
 */
#include "cmds/TcamInitWriteCmd.h"

#include <algorithm>

#include "cmds/DmaCmdlet.h"
#include "cmds/TcamCmdRingUnit.h"
#include "regs/IhbTcamAccessProfileTable.h"
#include "regs/IhbTcamPdProfileTable.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr char const* addressCheck =
    "asicBase->getSchanAddress( schanAddr, srcBlk, dstBlk, 0, index() )";
constexpr U16 viewBytes = 0;

// The view type is a template argument, so each table needs its own instance, which the lookup
// below reaches through a function pointer.
template <class Table>
DmaTable profileTableOf(ChipType chipType, U32 index) {
  return dmaTableOf<Table>(chipType, index, viewBytes, addressCheck);
}

struct ProfileTable {
  U32 tableType;
  DmaTable (*of)(ChipType chipType, U32 index);
};

// A table type without a row here cannot be encoded.
constexpr ProfileTable profileTables[] = {
    {TcamInitWriteCmd::accessProfileTable, &profileTableOf<IhbTcamAccessProfileTable>},
    {TcamInitWriteCmd::pdProfileTable, &profileTableOf<IhbTcamPdProfileTable>},
};

}  // namespace

U32 TcamInitWriteCmd::dwc_write() const {
  MOX_TRACE(entryLevel, "TcamInitWriteCmd::", "dwc_write");
  return dmaCmdletWords;
}

// Writes all five words, and so clears none first.
void TcamInitWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
                                       U8 /*coreId*/) const {
  MOX_TRACE(entryLevel, "TcamInitWriteCmd::", "fillSchanCmdlet");
  auto const* const known = std::ranges::find(profileTables, tableType(), &ProfileTable::tableType);
  // Must come before the dereference: for a table type such as 5, find returns the end of the
  // array.
  MOX_ASSERT_AS(known != std::end(profileTables), "0");
  DmaTable const table = known->of(chipType, index());
  needInsideTable(index(), count(), table);
  // An entry of 2 words, for example, is passed on as 2 * wordBytes.
  U32 const entryBytes = wordBytes * table.words;
  fillDmaCmdlet(cmdlet, table.first, dmaaddress(), entryBytes, count());
  MOX_TRACE(valuesLevel, "TcamInitWriteCmd::", "fillSchanCmdlet", " address: 0x",
            Mox::hex(table.first.address), " entrySize: 0x", Mox::hex(entryBytes), " count: 0x",
            Mox::hex(count()));
}

Mox::Ptr<TcamInitWriteCmd> tcamInitWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                                   Mox::Ptr<Status const> const& peloStatus,
                                                   U32 tableType, U32 index, U32 dmaaddress,
                                                   U32 count) {
  return Mox::make<TcamInitWriteCmd>(fapmaskIn, peloStatus, tableType, index, dmaaddress, count);
}

}  // namespace Hardware::Pelo::AradTcam
