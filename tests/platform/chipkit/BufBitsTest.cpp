/*
 * Checks bit field access in byte buffers, where bit 0 is the lowest bit of the first byte and
 * fields may cross byte and word boundaries. Writes are compared with literal bytes before being
 * read back, so matching mistakes in setter and getter cannot cancel out. The buffers start at an
 * odd address to cover unaligned access.
 */
#include <array>

#include <gmock/gmock.h>

#include "chipkit/BufBits.h"
#include "support/Capture.h"

namespace {

using Chipkit::getBuf;
using Chipkit::maskBuf;
using Chipkit::setBuf;

// One byte in front, so that the buffer proper starts at an odd address.
struct Unaligned {
  // One guard byte and 12 buffer bytes; the guard must still be 0 after a write.
  std::array<U8, 13> bytes{};
  U8* buf() { return bytes.data() + 1; }
};

TEST(BufBitsTest, FieldsCrossBytesAndWords) {
  struct Case {
    U32 width;
    U32 offset;
    U64 value;
    std::array<U8, 12> bytes;
  };
  // In the second case 0x5 at bit 31 puts its lowest bit at the top of byte 3 (0x80) and the
  // remaining 0x2 in byte 4.
  for (Case const& c : std::vector<Case>{
           {2, 32, 0x3, {0, 0, 0, 0, 0x03}},
           {4, 31, 0x5, {0, 0, 0, 0x80, 0x02}},
           {6, 90, 0x3f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xfc}},
           {12, 4, 0xabc, {0xc0, 0xab}},
           {32, 8, 0x12345678, {0, 0x78, 0x56, 0x34, 0x12}},
           {64, 16, 0x0123456789abcdef, {0, 0, 0xef, 0xcd, 0xab, 0x89, 0x67, 0x45, 0x23, 0x01}},
       }) {
    Unaligned entry;
    setBuf(entry.buf(), 12, c.value, c.width, c.offset);
    EXPECT_THAT(std::vector<U8>(entry.buf(), entry.buf() + 12), testing::ElementsAreArray(c.bytes))
        << c.width << " bits at " << c.offset;
    EXPECT_EQ(getBuf(entry.buf(), 12, c.width, c.offset), c.value);
    EXPECT_EQ(entry.bytes[0], 0);
  }
}

TEST(BufBitsTest, SetLeavesOtherBitsAndHighValueBits) {
  Unaligned entry;
  entry.bytes.fill(0xff);
  // The low four bits of 0x1f0 are 0, so bits 6 to 9 are cleared: 0xff 0xff becomes 0x3f 0xfc.
  setBuf(entry.buf(), 4, 0x1f0, 4, 6);
  EXPECT_THAT(std::vector<U8>(entry.buf(), entry.buf() + 4),
              testing::ElementsAre(0x3f, 0xfc, 0xff, 0xff));
  EXPECT_EQ(getBuf(entry.buf(), 4, 8, 4), 0xc3);
}

TEST(BufBitsTest, MaskTakesWordsLeastSignificantByteFirst) {
  Unaligned entry;
  for (U8 byte = 0; byte < 8; ++byte) entry.buf()[byte] = static_cast<U8>(0x11 * (byte + 1));
  std::array<U32, 2> const mask = {0xffff00ff, 0x0000ffff};
  // Starts nonzero to show that results are overwritten, not merged.
  std::array<U32, 2> result = {7, 7};
  // The first word reads as 0x44332211, and its mask clears the 0x22.
  maskBuf(entry.buf(), 8, result.data(), mask.data(), 2);
  EXPECT_THAT(result, testing::ElementsAre(0x44330011, 0x00006655));
}

TEST(BufBitsTest, RefusesWhatLiesOutside) {
  Unaligned entry;
  U32 word = 0;
  U32 const mask = ~U32{0};
  // Bits 31 and 32 are asked for, but four bytes end at bit 31.
  EXPECT_THAT([&] { setBuf(entry.buf(), 4, 1, 2, 31); },
              FailsAssertion("U64{offset} + width <= U64{len} * byteBits"));
  EXPECT_THAT([&] { getBuf(entry.buf(), 8, 65, 0); }, FailsAssertion("width <= 64"));
  EXPECT_THAT([&] { getBuf(nullptr, 1, 1, 0); }, FailsAssertion("buf != nullptr || width == 0"));
  EXPECT_THAT([&] { maskBuf(entry.buf(), 3, &word, &mask, 1); },
              FailsAssertion("U64{words} * wordBytes <= len"));
  EXPECT_THAT(entry.bytes, testing::Each(0));
}

}  // namespace
