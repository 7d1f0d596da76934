/*
 * Checks that a DMA run fits its table and fills in the five words of the command that starts it.
 */
#include "cmds/DmaCmdlet.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr std::size_t dmaAddressWord = 2;
constexpr std::size_t entryBytesWord = 3;
constexpr std::size_t countWord = 4;
constexpr U32 dmaDataBytes = 0;  // the entries are not in the cmdlet

}  // namespace

void needInsideTable(U64 firstRow, U64 count, DmaTable const& table) {
  // The sum is taken in 64 bits, and a run may end exactly at the last row: with 4096 rows, 96
  // rows from row 4000 pass and 97 do not.
  MOX_ASSERT(firstRow + count <= table.rows());
}

void fillDmaCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, SchanTarget const& start, U32 dmaAddress,
                   U32 entryBytes, U32 count) {
  Cmdpipe::SchanCmdBase::fillCmdletHeader(cmdlet, Cmdpipe::SchanOpcode::dmaTableWrite,
                                          noSourceBlock, start.destinationBlock, dmaDataBytes);
  cmdlet[addressWord] = start.address;
  cmdlet[dmaAddressWord] = dmaAddress;
  cmdlet[entryBytesWord] = entryBytes;
  cmdlet[countWord] = count;
}

}  // namespace Hardware::Pelo::AradTcam
