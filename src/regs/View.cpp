/*
 * Reads and writes single fields in a buffer that the caller owns. An accessor finds its field's
 * place for the chip type, checks the buffer's length, and leaves moving the bits to Chipkit. The
 * by-number operations first resolve the number to a field; reading and writing a value then go on
 * through get and put, and so leave two trace lines. A check fails under the name of the operation
 * whose Call it is given.
 */
#include "regs/View.h"

#include "chipkit/BufBits.h"
#include "mox/Concat.h"
#include "regs/PeloTcamMetaInfo.h"

namespace Hardware::Regs {
namespace {

constexpr U32 byteBits = 8;

// The bytes up to and including the field's last bit.
U32 bytesFor(Place place) { return (place.end() + byteBits - 1) / byteBits; }

// The width must stay below 64, where the shift would be undefined. Computing in 64 bits lets a
// width of 32 give 0xffffffff.
U64 largest(U32 width) { return (U64{1} << width) - 1; }

}  // namespace

void View::put(std::size_t row, U32 value) const {
  Field const& field = layout_.fields[row];
  Call const call{layout_, Op::setter, &field};
  trace(call, chipType_, variant_);
  Place const place = placeOf(call, field);
  // For a field at offset 32 with width 16, the last bit is 47, so the buffer needs (48 + 7) / 8 =
  // 6 bytes.
  needBytes(call, bytesFor(place));
  // A field as wide as its value type skips the range check. A 2-bit field with a one-byte value
  // is checked against 3.
  if (place.width < field.valueBytes() * byteBits && value > largest(place.width)) {
    fail(call, Mox::concat(field.name, " <= 0x", Mox::hex(largest(place.width))));
  }
  Chipkit::setBuf(buf_, len_, value, place.width, place.offset);
}

U32 View::get(std::size_t row) const {
  Field const& field = layout_.fields[row];
  Call const call{layout_, Op::getter, &field};
  trace(call, chipType_, variant_);
  Place const place = placeOf(call, field);
  needBytes(call, bytesFor(place));
  return static_cast<U32>(Chipkit::getBuf(buf_, len_, place.width, place.offset));
}

U16 View::len(std::size_t row) const {
  Field const& field = layout_.fields[row];
  trace({layout_, Op::len, &field}, chipType_, variant_);
  // Uses widthOf, not placeOf, because an unreachable field must give 0 here and not a failure;
  // valid depends on that.
  return widthOf(field);
}

bool View::valid(std::size_t row) const {
  trace({layout_, Op::valid, &layout_.fields[row]}, chipType_, variant_);
  // Going through len adds its trace line after the one for valid.
  return len(row) != 0;
}

U16 View::offset(std::size_t row) const {
  Field const& field = layout_.fields[row];
  Call const call{layout_, Op::offset, &field};
  trace(call, chipType_, variant_);
  return placeOf(call, field).offset;
}

U16 View::fieldWidth(U32 id) const {
  Call const call{layout_, Op::fieldWidth};
  trace(call, chipType_, variant_);
  // An unknown number fails, but a known field that this chip type or variant lacks has width 0.
  // fieldOffset fails in both cases.
  return widthOf(fieldOf(call, id));
}

U16 View::fieldOffset(U32 id) const {
  Call const call{layout_, Op::fieldOffset};
  trace(call, chipType_, variant_);
  return placeOf(call, fieldOf(call, id)).offset;
}

U64 View::getField64(U32 id) const {
  Call const call{layout_, Op::getField64};
  trace(call, chipType_, variant_, id);
  Field const& field = fieldOf(call, id);
  placeOf(call, field);  // refused under this operation's name, before the getter's line
  return get(rowOf(field));
}

void View::setField64(U32 id, U64 value) const {
  Call const call{layout_, Op::setField64};
  trace(call, chipType_, variant_);
  Field const& field = fieldOf(call, id);
  // The cut is to the value type, not to the field's width. For a 2-bit field with a one-byte
  // value, 0x102 becomes 0x02 and is stored, while 0x1ff becomes 0xff and fails the range check in
  // put.
  put(rowOf(field), static_cast<U32>(value & largest(field.valueBytes() * byteBits)));
}

Words View::allFields() const {
  Call const call{layout_, Op::getAllFields};
  trace(call, chipType_, variant_);
  // No single field is involved, so the geometry, not a field's place, tells whether the chip type
  // has the register or table.
  if (layout_.geometryOf(chipType_) == nullptr) fail(call, "0");
  if (layout_.refuses(chipType_, variant_)) fail(call, "variant_ == 0");
  auto const words = static_cast<U32>(layout_.allFieldsWords());
  needBytes(call, words * 4);
  Words const mask = fieldMask(layout_, chipType_);
  Words all{};
  Chipkit::maskBuf(buf_, len_, all.data(), mask.data(), words);
  return all;
}

Field const& View::fieldOf(Call const& call, U32 id) const {
  Field const* const field = layout_.fieldWith(id);
  if (field == nullptr) fail(call, "false");
  return *field;
}

Place View::placeOf(Call const& call, Field const& field) const {
  Place const place = layout_.placeOf(field, chipType_);
  if (!place.present()) fail(call, "0");
  if (layout_.refuses(chipType_, variant_)) fail(call, "variant_ == 0");
  return place;
}

U16 View::widthOf(Field const& field) const {
  // The variant is asked first: the chip type may give the field a width even where the variant is
  // refused.
  return layout_.refuses(chipType_, variant_) ? 0 : layout_.placeOf(field, chipType_).width;
}

// A view without a buffer has no bytes, whatever length it was given.
void View::needBytes(Call const& call, U32 bytes) const {
  U32 const available = buf_ != nullptr ? len_ : 0;
  if (available < bytes) fail(call, Mox::concat("len_ >= ", bytes));
}

}  // namespace Hardware::Regs
