#pragma once

// The size operations and the S-channel address of every descriptor, by chip type and variant.
// They fail an assertion where the chip type lacks the table or register ("0") or the second chip
// group gets a variant other than 0 ("variant == 0"); the address is refused by its result instead.

#include "regs/Layout.h"

namespace Hardware::Regs {

// Entries per array of a table. A register has none: asking is a failure.
U32 entries(Layout const& layout, U32 chipType, U8 variant);

// The width of an entry or of the register in words. `op` says which of the names the caller
// asked by: width, tableWidth or regWidth.
U16 width(Layout const& layout, U32 chipType, U8 variant, Op op = Op::width);

U32 indexMin(Layout const& layout, U32 chipType, U8 variant);
U32 arrayElements(Layout const& layout, U32 chipType, U8 variant);

// Where a command for entry `tableEntry` of array `arrayIndex` goes. False, with the outputs
// untouched, where the chip type and variant have no such table or register; an entry or array
// outside the table, or an identifier other than 0, fails an assertion.
struct Address {
  U32& schanAddr;
  U8& srcBlk;
  U8& dstBlk;
};
bool schanAddress(Layout const& layout, U32 chipType, U8 variant, Address const& out,
                  U16 identifier, U32 tableEntry, U16 arrayIndex);

// The chip type as a descriptor keeps it, in one byte. A number that does not fit is no chip type
// of these tables, and must not pass for the one of its low byte.
U8 chipTypeByte(U32 chipType);

}  // namespace Hardware::Regs
