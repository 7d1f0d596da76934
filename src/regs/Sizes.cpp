/*
 * Answers size questions and computes S-channel addresses from a layout's geometry for a chip type
 * and variant. The size operations share one lookup that fails under the name of the operation
 * asked for. The address computation repeats the same two conditions itself, because there they
 * give a false result instead of a failure; only then does it assert that entry, array and
 * identifier are in range.
 */
#include "regs/Sizes.h"

#include "mox/Concat.h"
#include "regs/PeloTcamMetaInfo.h"

namespace Hardware::Regs {
namespace {

// An unsupported chip type in one byte.
constexpr U8 noChipType = 0;

// The chip type is tested before the variant, so a chip type without the table reports "0"
// whatever the variant. As fail does not return, the pointer is not null at the end.
Geometry const& geometryOf(Layout const& layout, U32 chipType, U8 variant, Op op) {
  Geometry const* const sizes = layout.geometryOf(chipType);
  if (sizes == nullptr) fail({layout, op}, "0");
  if (layout.refuses(chipType, variant)) fail({layout, op}, "variant == 0");
  return *sizes;
}

U8 destinationBlock(U32 chipType) {
  for (DestinationBlock const& destination : destinationBlocks) {
    if (destination.chips.contains(chipType)) return destination.block;
  }
  return 0;
}

void needInside(Call const& call, Geometry const& sizes, U16 identifier, U32 tableEntry,
                U16 arrayIndex) {
  bool const isTable = call.layout.kind == Kind::table;
  if (isTable && tableEntry >= sizes.entries) {
    fail(call, Mox::concat("tableEntry < ", sizes.entries));
  }
  if (!isTable && tableEntry != 0) fail(call, "tableEntry == 0");
  if (sizes.arrays > 1 && arrayIndex >= sizes.arrays) {
    fail(call, Mox::concat("arrayIndex < ", sizes.arrays));
  }
  if (sizes.arrays == 1 && arrayIndex != 0) fail(call, "arrayIndex == 0");
  if (identifier != 0) fail(call, isTable ? "identifier <= 0" : "identifier < 1");
}

}  // namespace

U32 entries(Layout const& layout, U32 chipType, U8 variant) {
  // Tested before the lookup, so a register gives this message on unsupported chip types too.
  if (layout.kind == Kind::reg) {
    fail({layout, Op::entries}, "0 && \"Number of entries does not make sense for registers\"");
  }
  return geometryOf(layout, chipType, variant, Op::entries).entries;
}

U16 width(Layout const& layout, U32 chipType, U8 variant, Op op) {
  return geometryOf(layout, chipType, variant, op).words;
}

U32 indexMin(Layout const& layout, U32 chipType, U8 variant) {
  // Called for its checks alone: the index starts at 0, but an unsupported chip type or variant
  // must still fail.
  geometryOf(layout, chipType, variant, Op::index_min);
  return 0;
}

U32 arrayElements(Layout const& layout, U32 chipType, U8 variant) {
  return geometryOf(layout, chipType, variant, Op::arrayElements).arrays;
}

bool schanAddress(Layout const& layout, U32 chipType, U8 variant, Address const& out,
                  U16 identifier, U32 tableEntry, U16 arrayIndex) {
  Geometry const* const sizes = layout.geometryOf(chipType);
  if (sizes == nullptr || layout.refuses(chipType, variant)) return false;
  needInside({layout, Op::getSchanAddress}, *sizes, identifier, tableEntry, arrayIndex);
  // Arrays lie one after another. With 100 entries per array, entry 5 of array 2 is at base + 205.
  // With both indices 0 the address is the base itself.
  out.schanAddr = sizes->base + arrayIndex * sizes->entries + tableEntry;
  out.dstBlk = destinationBlock(chipType);
  out.srcBlk = sourceBlock;
  return true;
}

// A plain cast would turn 0x105 into 5, which is a chip type in the tables; here it becomes 0.
U8 chipTypeByte(U32 chipType) { return chipType <= 0xff ? static_cast<U8>(chipType) : noChipType; }

}  // namespace Hardware::Regs
