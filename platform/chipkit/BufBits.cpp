#include "chipkit/BufBits.h"

#include "mox/Exception.h"

namespace Chipkit {
namespace {

constexpr U32 byteBits = 8;
constexpr U32 wordBytes = 4;

void needInside(U8 const* buf, U32 len, U32 width, U32 offset) {
  MOX_ASSERT(width <= 64);
  MOX_ASSERT(U64{offset} + width <= U64{len} * byteBits);
  MOX_ASSERT(buf != nullptr || width == 0);
}

}  // namespace

U64 getBuf(U8 const* buf, U32 len, U32 width, U32 offset) {
  needInside(buf, len, width, offset);
  U64 value = 0;
  for (U32 bit = 0; bit < width; ++bit) {
    U32 const at = offset + bit;
    value |= U64{(buf[at / byteBits] >> at % byteBits) & 1U} << bit;
  }
  return value;
}

void setBuf(U8* buf, U32 len, U64 value, U32 width, U32 offset) {
  needInside(buf, len, width, offset);
  for (U32 bit = 0; bit < width; ++bit) {
    U32 const at = offset + bit;
    auto const mask = static_cast<U8>(1U << at % byteBits);
    U8& byte = buf[at / byteBits];
    byte = static_cast<U8>((value >> bit & 1) != 0 ? byte | mask : byte & ~mask);
  }
}

void maskBuf(U8 const* buf, U32 len, U32* result, U32 const* mask, U32 words) {
  MOX_ASSERT(U64{words} * wordBytes <= len);
  MOX_ASSERT(buf != nullptr || words == 0);
  for (U32 word = 0; word < words; ++word) {
    U32 value = 0;
    for (U32 byte = 0; byte < wordBytes; ++byte) {
      value |= U32{buf[word * wordBytes + byte]} << byte * byteBits;
    }
    result[word] = value & mask[word];
  }
}

}  // namespace Chipkit
