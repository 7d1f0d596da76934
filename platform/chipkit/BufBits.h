#pragma once

#include "mox/Types.h"

// Bit fields of a register value or table entry held in a byte buffer. Bit b of the buffer is bit
// b % 8 of byte b / 8, so its 32-bit words are least significant byte first. The buffer need not
// be aligned. A field or a word run that does not lie inside the `len` bytes fails an assertion.

namespace Chipkit {

// Bits `offset` to `offset + width - 1` of the buffer, as bits 0 to `width - 1` of a number.
U64 getBuf(U8 const* buf, U32 len, U32 width, U32 offset);

// Writes bits 0 to `width - 1` of `value` there. Every other bit of the buffer keeps its value, so
// that the fields of an entry can be set one after the other; the higher bits of `value` are
// ignored.
void setBuf(U8* buf, U32 len, U64 value, U32 width, U32 offset);

// result[i] = word i of the buffer & mask[i], for i from 0 to `words - 1`.
void maskBuf(U8 const* buf, U32 len, U32* result, U32 const* mask, U32 words);

}  // namespace Chipkit
