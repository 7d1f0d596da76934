#pragma once

#include <array>

#include "types/LocalStatus.h"

namespace Hardware::Kbp {

// The lengths in bytes of the segments of a key in the search key, 0 past the last.
using KeySegments = std::array<U8, 3>;

// How the KBP holds the keys of a database of one key size: in the search key, and in the UDA
// memory behind its TCAM banks.
struct KeyLayout {
  Pelo::AradTcam::DbKeySize keySize;
  U8 keyBytes;  // that the key takes up in the search key
  KeySegments segments;
  U8 udaBanks;    // neighbouring UDA banks of one LSN bank that each TCAM bank's results fill
  U8 blockWidth;  // the width code of each block of its TCAM banks
  U8 blockShift;  // log2 of the UDA memory of one block
};

// A key of 160 bits fills the UDA memory of two UDA banks per TCAM bank, one of 320 bits that of
// one.
// clang-format off
inline constexpr KeyLayout keyLayouts[] = {
    // key size                             bytes  segments      UDA banks  block width  block shift
    {Pelo::AradTcam::DbKeySize::udaPair,    20,    {16, 4, 0},   2,         1,           12},
    {Pelo::AradTcam::DbKeySize::bits320,    40,    {16, 16, 8},  1,         2,           11},
};
// clang-format on

// log2 of the UDA memory of one UDA bank.
inline constexpr unsigned udaBankShift = 14;
// The blocks of one TCAM bank.
inline constexpr U8 blocksPerBank = 8;

constexpr bool segmentsFillTheKey(KeyLayout const& layout) {
  U32 bytes = 0;
  for (U8 const segment : layout.segments) bytes += segment;
  return bytes == layout.keyBytes;
}
constexpr bool blocksFillTheUdaBanks(KeyLayout const& layout) {
  return (unsigned{blocksPerBank} << layout.blockShift) ==
         (unsigned{layout.udaBanks} << udaBankShift);
}
static_assert(segmentsFillTheKey(keyLayouts[0]) && segmentsFillTheKey(keyLayouts[1]));
static_assert(blocksFillTheUdaBanks(keyLayouts[0]) && blocksFillTheUdaBanks(keyLayouts[1]));

// KPU 0 searches the first 6 bytes of the search key, whatever its database.
inline constexpr U8 kpu0KeyBytes = 6;
inline constexpr KeySegments kpu0Segments{kpu0KeyBytes, 0, 0};

// Null for a key size that no database of the KBP can have.
KeyLayout const* keyLayoutOf(Pelo::AradTcam::DbKeySize keySize);
// The layout whose TCAM banks each fill `udaBanks` UDA banks; null for a number that none fills.
KeyLayout const* keyLayoutOfUdaBanks(U8 udaBanks);

// The layout of a database's keys as a write finds it when it is encoded, from the information on
// the database for `fapId`. The information can be gone, or changed, since the write was made: the
// cmdlet is then refused with a RangeException.
KeyLayout const& keyLayoutAtEncoding(Pelo::AradTcam::LocalStatus const& localStatus,
                                     Pelo::FapId fapId, Pelo::AradTcam::Database db);

}  // namespace Hardware::Kbp
