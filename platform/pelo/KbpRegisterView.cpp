/*
 * Turns a row of the register sheet into a device address, and into bit reads and writes on a
 * caller's buffer. The view templates choose the row and the field's place at compile time and
 * pass them in, so these functions serve all registers alike.
 */
#include "pelo/KbpRegisterView.h"

#include <algorithm>

#include "chipkit/BufBits.h"
#include "mox/Concat.h"
#include "mox/Exception.h"

namespace Hardware::KbpSheet {
namespace {

KbpBlock const* kbpBlockOf(ChipType chipType) {
  auto const found =
      std::find_if(std::begin(kbpBlocks), std::end(kbpBlocks),
                   [chipType](KbpBlock const& at) { return at.chipType == chipType; });
  return found == std::end(kbpBlocks) ? nullptr : found;
}

}  // namespace

bool schanAddress(Register const& row, ChipType chipType, U32& kbpAddr, U8& srcBlk, U8& dstBlk,
                  U16 identifier, U32 tableEntry, U16 arrayIndex) {
  KbpBlock const* const chip = kbpBlockOf(chipType);
  // This comes before the assertions, so a chip type without a KBP gets false whatever the other
  // arguments are.
  if (chip == nullptr) return false;
  MOX_ASSERT(arrayIndex < row.elements);
  MOX_ASSERT(tableEntry == 0);
  MOX_ASSERT(identifier == 0);
  // Element 3 of LtrBlockSelectX, for example, is at 0x08000 + 3 = 0x08003.
  kbpAddr = row.address + arrayIndex;
  srcBlk = sourceBlock;
  dstBlk = chip->block;
  return true;
}

void put(Register const& row, std::size_t place, U8* buf, U16 len, U64 value) {
  Field const& field = row.fields.at(place);
  // A 7-bit field such as startByte0 takes 0 to 127; 128 fails here, before setBuf is reached.
  if (value > field.largest()) {
    Mox::assertionFailed(Mox::concat(field.name, " <= 0x", Mox::hex(field.largest())), __FILE__,
                         __func__);
  }
  Chipkit::setBuf(buf, len, value, field.width, field.offset);
}

U64 get(Register const& row, std::size_t place, U8 const* buf, U16 len) {
  Field const& field = row.fields.at(place);
  return Chipkit::getBuf(buf, len, field.width, field.offset);
}

}  // namespace Hardware::KbpSheet
