#pragma once

#include <cstddef>

#include "regs/Layout.h"
#include "regs/PeloTcamMetaInfo.h"

namespace Hardware::Regs {

// The field operations of every descriptor, over the view's buffer and for its chip type and
// variant. A descriptor makes one for each call; it owns nothing.
//
// Each operation writes its trace line first. Then the checks, in this order, each a failed
// assertion: a field number foreign to the descriptor ("false"); a chip type without the field
// ("0"); a variant that the chip type refuses ("variant_ == 0"); a buffer that ends before the
// field's last byte ("len_ >= 5"); a value too wide for the field ("keySize <= 0x3"). Nothing is
// written when a check fails.
class View {
 public:
  View(Layout const& layout, U8 chipType, U8 variant, U8* buf, U32 len)
      : layout_(layout), chipType_(chipType), variant_(variant), buf_(buf), len_(len) {}

  // The five accessors of the field in `row` of the layout.
  void put(std::size_t row, U32 value) const;
  U32 get(std::size_t row) const;
  // 0 where the field cannot be reached; these two never fail.
  U16 len(std::size_t row) const;
  bool valid(std::size_t row) const;
  U16 offset(std::size_t row) const;

  // The same by field number. setField64 cuts the value to the field's value type first.
  U16 fieldWidth(U32 id) const;
  U16 fieldOffset(U32 id) const;
  U64 getField64(U32 id) const;
  void setField64(U32 id, U64 value) const;

  // The first `layout.allFieldsWords()` words of the buffer, with the bits of no field cleared.
  Words allFields() const;

 private:
  Field const& fieldOf(Call const& call, U32 id) const;
  Place placeOf(Call const& call, Field const& field) const;
  U16 widthOf(Field const& field) const;
  void needBytes(Call const& call, U32 bytes) const;
  std::size_t rowOf(Field const& field) const { return &field - layout_.fields.data(); }

  Layout const& layout_;
  U8 chipType_;
  U8 variant_;
  U8* buf_;
  U32 len_;
};

}  // namespace Hardware::Regs
