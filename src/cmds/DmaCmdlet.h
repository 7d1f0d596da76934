#pragma once

// The cmdlet of a DMA table write. Behind the address of the first entry it says where the entries
// lie in host memory, how many bytes each has and how many there are; the chip copies them from
// there, so the cmdlet has five words however many entries it writes, and its header states no
// data.

#include <string_view>

#include "cmds/CmdletFrame.h"

namespace Hardware::Pelo::AradTcam {

inline constexpr U32 dmaCmdletWords = 5;

// What a DMA write needs to know of a table on one chip type.
struct DmaTable {
  SchanTarget first;  // of the entry that was asked for
  U32 entries;        // of each array
  U32 arrays;
  U16 words;  // of an entry

  U64 rows() const { return U64{entries} * arrays; }
};

// The table of the descriptor `Table` on the chip type, asked through a view without buffer whose
// length is `viewBytes`, with the target of entry `index` of its first array; where the chip type
// lacks the table, the assertion that quotes `addressCheck`.
template <class Table>
DmaTable dmaTableOf(ChipType chipType, U32 index, U16 viewBytes, std::string_view addressCheck) {
  Table const asicBase(chipType, nullptr, viewBytes, viewFlag, viewVariant);
  std::optional<SchanTarget> const first = schanTargetOf(asicBase, index);
  MOX_ASSERT_AS(first, addressCheck);
  return {*first, asicBase.entries(), asicBase.arrayElements(), asicBase.width()};
}

// A run of `count` rows from row `firstRow`, counted over the table's arrays one after another,
// must end inside the table: the device would write past its end otherwise.
void needInsideTable(U64 firstRow, U64 count, DmaTable const& table);

// Writes the five words: the header for the destination block of `start`, the address of `start`,
// and the run's place in host memory, the bytes of each entry and their number.
void fillDmaCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, SchanTarget const& start, U32 dmaAddress,
                   U32 entryBytes, U32 count);

}  // namespace Hardware::Pelo::AradTcam
