#include <cstdlib>
#include <new>

#include <gmock/gmock.h>

#include "regs/Descriptor.h"
#include "regs/DescriptorCases.h"
#include "regs/IhbTcamAccessProfileTable.h"

namespace {
std::size_t allocations = 0;
}  // namespace

// Counts what the test program allocates.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* const memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

namespace {

using namespace RegsTest;
using D = Hardware::IhbTcamAccessProfileTable;

static_assert(sizeof(D) == sizeof(Chipkit::BcmAsicBase), "a descriptor adds no data");

TEST(DescriptorTest, BuildingAllocatesNothing) {
  Entry entry;
  std::size_t const before = allocations;
  D const view(Hardware::ChipType::model5, entry.bytes.data(), 8, false, 0);
  EXPECT_EQ(allocations, before);
  EXPECT_TRUE(view.isTable());
}

TEST(DescriptorTest, KeepsWhatItIsGiven) {
  D const view = on<D>(4, nullptr, 0, 9);
  EXPECT_EQ(view.chipType(), 4);
  EXPECT_EQ(view.variant(), 9);
}

// A chip type that does not fit the byte in which a view keeps it is no chip type of these tables;
// cutting 259 to 3 would lay the chip-type-3 layout over another chip.
TEST(DescriptorTest, ChipTypeBeyondAByteIsUnsupported) {
  D const view(static_cast<Hardware::ChipType>(259), nullptr, 0, false, 0);
  U32 address = 0;
  U8 src = 0;
  U8 dst = 0;
  EXPECT_FALSE(view.getSchanAddress(address, src, dst, 0, 0, 0));
  EXPECT_THAT([&] { view.width(); }, FailsAssertion("0"));
  EXPECT_EQ(view.keySizeLen(), 0);
}

TEST(DescriptorTest, DeletedThroughTheBaseLeavesTheBuffer) {
  Entry entry = Entry::ones();
  Chipkit::AsicBase* const view =
      new D(Hardware::ChipType::model10, entry.bytes.data(), 8, false, 0);
  EXPECT_EQ(view->width(), 2);
  EXPECT_EQ(view->entries(), 48);
  EXPECT_EQ(view->fieldOffset(39), 39);
  delete view;
  EXPECT_EQ(entry.words(), Entry::ones().words());
}

TEST(DescriptorTest, QuestionsOfThePlatformOnly) {
  D const view = on<D>(3);
  EXPECT_THAT([&] { view.sdkDefinedId(); }, FailsAssertion("false"));
  EXPECT_THAT([&] { view.compareTo(nullptr, 0); }, FailsAssertion("0"));
}

}  // namespace
