/*
 * Checks named DMA buffers from three sides: allocation by name, size and owner, lookup by name
 * with an offset and a length, and lookup by bus address. A test allocates first, then asks either
 * lookup for ranges at and just past the edges. Refusals show up as bus address 0 or a null
 * pointer, not as exceptions.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "bufpin/Bufpin.h"

namespace {

// Buffers live as long as the process, so every test names its own.
TEST(BufpinTest, BuffersGetNonZeroBusAddressesInWholePagesWithAGapBetween) {
  // One byte more than a 0x1000 page, so the size rounds up to two pages. Keep the two allocations
  // adjacent, as the distance checked below assumes nothing was allocated between them.
  U32 const first = bufpin_alloc_func("BufpinTest-first", 0x1001, "test");
  U32 const second = bufpin_alloc_func("BufpinTest-second", 16, "test");

  EXPECT_NE(first, 0U);
  EXPECT_EQ(first % 0x1000, 0U);
  EXPECT_EQ(second - first, 0x3000U);  // two pages, then one unused
  U8 const* const host = bufpin_map("BufpinTest-first", 1, 0, 0);
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(std::all_of(host, host + 0x1001, [](U8 byte) { return byte == 0; }));
}

TEST(BufpinTest, ARestartedOwnerGetsItsBufferBackAsItWas) {
  U32 const busAddress = bufpin_alloc_func("BufpinTest-restart", 64, "agent");
  // Marks the last of the 64 bytes, so that a repeated allocation that cleared or moved the buffer
  // would show.
  bufpin_map("BufpinTest-restart", 1, 0, 0)[63] = 0x5A;

  EXPECT_EQ(bufpin_alloc_func("BufpinTest-restart", 64, "agent"), busAddress);
  EXPECT_EQ(bufpin_alloc_func("BufpinTest-restart", 32, "agent"), busAddress);
  EXPECT_EQ(bufpin_map("BufpinTest-restart", 1, 0, 0)[63], 0x5A);

  EXPECT_EQ(bufpin_alloc_func("BufpinTest-restart", 65, "agent"), 0U);
  EXPECT_EQ(bufpin_alloc_func("BufpinTest-restart", 64, "intruder"), 0U);
}

TEST(BufpinTest, NoNameNoOwnerOrNoSizeGetsNoBuffer) {
  EXPECT_EQ(bufpin_alloc_func(nullptr, 64, "test"), 0U);
  EXPECT_EQ(bufpin_alloc_func("BufpinTest-nothing", 64, nullptr), 0U);
  EXPECT_EQ(bufpin_alloc_func("BufpinTest-nothing", 0, "test"), 0U);
  // A refused allocation must not leave its name behind.
  EXPECT_EQ(bufpin_map("BufpinTest-nothing", 1, 0, 0), nullptr);
  EXPECT_EQ(bufpin_map(nullptr, 1, 0, 0), nullptr);
}

TEST(BufpinTest, MappingsAndDeviceAccessStayInsideTheirBuffer) {
  U32 const busAddress = bufpin_alloc_func("BufpinTest-range", 256, "test");
  U8* const host = bufpin_map("BufpinTest-range", 1, 0, 0);

  // 16 + 240 ends exactly at 256, while 241 runs one byte over.
  EXPECT_EQ(bufpin_map("BufpinTest-range", 1, 16, 240), host + 16);
  EXPECT_EQ(bufpin_map("BufpinTest-range", 1, 255, 0), host + 255);
  EXPECT_EQ(bufpin_map("BufpinTest-range", 1, 16, 241), nullptr);
  // Offset 256 is refused even with length 0, as the start itself must lie inside.
  EXPECT_EQ(bufpin_map("BufpinTest-range", 1, 256, 0), nullptr);

  EXPECT_EQ(bufpin_bus_to_host(busAddress, 256), host);
  EXPECT_EQ(bufpin_bus_to_host(busAddress + 200, 56), host + 200);
  EXPECT_EQ(bufpin_bus_to_host(busAddress + 200, 57), nullptr);
  EXPECT_EQ(bufpin_bus_to_host(busAddress + 0x800, 4), nullptr);  // the rest of the page
  // Half of this range is in the buffer, but it starts before it.
  EXPECT_EQ(bufpin_bus_to_host(busAddress - 4, 8), nullptr);
  EXPECT_EQ(bufpin_bus_to_host(0, 4), nullptr);
}

}  // namespace
