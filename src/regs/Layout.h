#pragma once

// The data of a register descriptor: tables that can be laid beside the chips' data sheets, and
// the compile-time checks that they describe an entry that holds together.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "mox/Types.h"

namespace Hardware::Regs {

// A set of chip types, as they head a column of a layout table.
class Chips {
 public:
  static constexpr U32 limit = 32;

  constexpr Chips(std::initializer_list<U32> chipTypes) {
    for (U32 const chipType : chipTypes) bits_ |= U32{1} << chipType;
  }

  constexpr bool contains(U32 chipType) const {
    return chipType < limit && (bits_ >> chipType & 1) != 0;
  }

 private:
  U32 bits_ = 0;
};

// The two families of chips that have these tables. The first does not look at the variant; the
// second knows only variant 0. Every other chip type has none of them.
inline constexpr Chips chipGroup1{3, 4};
inline constexpr Chips chipGroup2{5, 7, 8, 9, 10};

// The chip's block that carries out a command for any of these tables and registers, and the
// block that a command comes from.
struct DestinationBlock {
  Chips chips;
  U8 block;
};
inline constexpr DestinationBlock destinationBlocks[] = {
    {{3, 4}, 53},
    {{5, 7, 8, 9}, 63},
    {{10}, 70},
};
inline constexpr U8 sourceBlock = 0;

enum class Kind : U8 { reg, table };

// Whether a descriptor refuses a variant other than 0 on the second chip group.
enum class VariantRule : U8 { zeroOnGroup2, ignored };

// The size of a table or register on some chip types, and its S-channel address.
struct Geometry {
  Chips chips;
  U32 entries;  // per array; a register has the one entry 0
  U32 arrays;
  U16 words;  // of an entry, or of the register
  U32 base;   // the address of entry 0 of array 0
};

constexpr Geometry table(Chips chips, U32 entries, U32 arrays, U16 words, U32 base) {
  return {chips, entries, arrays, words, base};
}
constexpr Geometry reg(Chips chips, U16 words, U32 address) {
  return {chips, 1, 1, words, address};
}

// Where a field lies in the entry on the chip types of one column: its first bit and its width.
struct Place {
  U16 offset = 0;
  U16 width = 0;  // 0 where the chip types lack the field

  constexpr bool present() const { return width != 0; }
  constexpr U32 end() const { return U32{offset} + width; }
};
inline constexpr Place absent{};

inline constexpr std::size_t maxColumns = 3;

// One field of a descriptor, with its place in each column of the layout. The field's number is
// unique over all descriptors, but for the one field that the action-hit tables share.
struct Field {
  constexpr Field(char const* name, U32 id, Place first) : Field(name, id, {first}, 1) {}
  constexpr Field(char const* name, U32 id, Place first, Place second)
      : Field(name, id, {first, second}, 2) {}
  constexpr Field(char const* name, U32 id, Place first, Place second, Place third)
      : Field(name, id, {first, second, third}, 3) {}

  // The size of the field's value type: the smallest of U8, U16 and U32 that holds its widest
  // place.
  constexpr U32 valueBytes() const {
    U16 widest = 0;
    for (Place const place : places) widest = place.width > widest ? place.width : widest;
    return widest <= 8 ? 1 : widest <= 16 ? 2 : 4;
  }

  char const* name;
  U32 id;
  std::array<Place, maxColumns> places;
  std::size_t columns;

 private:
  constexpr Field(char const* name, U32 id, std::array<Place, maxColumns> places,
                  std::size_t columns)
      : name(name), id(id), places(places), columns(columns) {}
};

// The largest register, in words.
inline constexpr std::size_t maxWords = 4;
using Words = std::array<U32, maxWords>;

// A descriptor: the sizes and addresses of its table or register on the chip types that have it,
// and its fields, each placed in the columns of `columns`.
struct Layout {
  char const* name;  // of the descriptor's class, as its trace lines and failures give it
  Kind kind;
  std::span<Geometry const> geometry;
  std::span<Chips const> columns;
  std::span<Field const> fields;
  VariantRule variantRule = VariantRule::zeroOnGroup2;

  // Null where the chip type has neither the table nor the register.
  constexpr Geometry const* geometryOf(U32 chipType) const {
    for (Geometry const& sizes : geometry) {
      if (sizes.chips.contains(chipType)) return &sizes;
    }
    return nullptr;
  }
  constexpr bool refuses(U32 chipType, U8 variant) const {
    return variantRule == VariantRule::zeroOnGroup2 && chipGroup2.contains(chipType) &&
           variant != 0;
  }
  // Absent where the chip type has neither the table nor the register.
  constexpr Place placeOf(Field const& field, U32 chipType) const {
    for (std::size_t column = 0; column < columns.size(); ++column) {
      if (columns[column].contains(chipType)) return field.places[column];
    }
    return absent;
  }
  // Null for a number foreign to the descriptor.
  constexpr Field const* fieldWith(U32 id) const {
    for (Field const& field : fields) {
      if (field.id == id) return &field;
    }
    return nullptr;
  }
  // 1, 2 or 4: the words of the value of all fields, which holds the largest entry.
  constexpr std::size_t allFieldsWords() const {
    U16 words = 0;
    for (Geometry const& sizes : geometry) words = sizes.words > words ? sizes.words : words;
    return words <= 2 ? words : maxWords;
  }
};

// The bits of an entry that belong to a field on the chip type.
constexpr Words fieldMask(Layout const& layout, U32 chipType) {
  Words mask{};
  for (Field const& field : layout.fields) {
    Place const place = layout.placeOf(field, chipType);
    for (U32 bit = place.offset; bit < place.end(); ++bit) mask.at(bit / 32) |= U32{1} << bit % 32;
  }
  return mask;
}

consteval std::size_t rowOf(Layout const& layout, std::string_view name) {
  for (std::size_t row = 0; row < layout.fields.size(); ++row) {
    if (layout.fields[row].name == name) return row;
  }
  throw "the descriptor has no field of this name";
}

// The operations of a descriptor, as its trace lines and failures name them. The first five are
// the accessors of a field, which are named after it: for keySize they are keySizeIs, keySize,
// keySizeLen, isKeySizeValid and keySizeOffset. A leading "_" stays where it is (is_andValid).
enum class Op : U8 {
  setter,
  getter,
  len,
  valid,
  offset,
  fieldWidth,
  fieldOffset,
  getField64,
  setField64,
  getAllFields,
  entries,
  width,
  index_min,
  arrayElements,
  tableWidth,
  regWidth,
  getSchanAddress,
};

struct AccessorName {
  std::array<char, 48> text{};
  std::size_t size = 0;

  constexpr void append(std::string_view piece) {
    for (char const c : piece) text.at(size++) = c;
  }
  constexpr std::string_view view() const { return {text.data(), size}; }
};

// The name of one of the five accessors of `field`.
constexpr AccessorName accessorName(Op accessor, std::string_view field) {
  AccessorName name;
  if (accessor == Op::valid) {
    char const first = field.front();
    char const capital =
        first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
    name.append("is");
    name.append(std::string_view(&capital, 1));
    name.append(field.substr(1));
    name.append("Valid");
    return name;
  }
  name.append(field);
  switch (accessor) {
    case Op::setter: name.append("Is"); break;
    case Op::len: name.append("Len"); break;
    case Op::offset: name.append("Offset"); break;
    default: break;
  }
  return name;
}

consteval bool accessorsFollowField(std::string_view getter, std::string_view setter,
                                    std::string_view width, std::string_view validity,
                                    std::string_view offset) {
  return accessorName(Op::setter, getter).view() == setter &&
         accessorName(Op::len, getter).view() == width &&
         accessorName(Op::valid, getter).view() == validity &&
         accessorName(Op::offset, getter).view() == offset;
}

// Compile-time checks of a layout.

consteval unsigned rowsHolding(Layout const& layout, U32 chipType) {
  unsigned rows = 0;
  for (Geometry const& sizes : layout.geometry) rows += sizes.chips.contains(chipType) ? 1 : 0;
  return rows;
}

consteval unsigned columnsHolding(Layout const& layout, U32 chipType) {
  unsigned columns = 0;
  for (Chips const& chips : layout.columns) columns += chips.contains(chipType) ? 1 : 0;
  return columns;
}

// Each chip type that has the table or register is a chip type of the two groups, in one size row
// and in one field column, and each field has a place in every column.
consteval bool chipsAgree(Layout const& layout) {
  for (Field const& field : layout.fields) {
    if (field.columns != layout.columns.size()) return false;
  }
  for (U32 chipType = 0; chipType < Chips::limit; ++chipType) {
    unsigned const rows = rowsHolding(layout, chipType);
    if (rows > 1 || columnsHolding(layout, chipType) != rows) return false;
    bool const known = chipGroup1.contains(chipType) || chipGroup2.contains(chipType);
    if (rows == 1 && !known) return false;
  }
  return true;
}

// On the chip type the fields lie inside an entry of `words` words, and no two share a bit.
consteval bool fieldsFitOn(Layout const& layout, U32 chipType, U32 words) {
  Words taken{};
  for (Field const& field : layout.fields) {
    Place const place = layout.placeOf(field, chipType);
    if (place.width > 32 || place.end() > words * 32) return false;
    for (U32 bit = place.offset; bit < place.end(); ++bit) {
      U32& word = taken.at(bit / 32);
      if ((word >> bit % 32 & 1) != 0) return false;
      word |= U32{1} << bit % 32;
    }
  }
  return true;
}

consteval bool fieldsFit(Layout const& layout) {
  for (U32 chipType = 0; chipType < Chips::limit; ++chipType) {
    Geometry const* const sizes = layout.geometryOf(chipType);
    if (sizes == nullptr) continue;
    if (sizes->words > maxWords || !fieldsFitOn(layout, chipType, sizes->words)) return false;
  }
  return true;
}

// Each field has a name and a number of its own within the descriptor, and a place on some chip
// type.
consteval bool fieldsDistinct(Layout const& layout) {
  for (std::size_t row = 0; row < layout.fields.size(); ++row) {
    Field const& field = layout.fields[row];
    if (layout.fieldWith(field.id) != &field || rowOf(layout, field.name) != row) return false;
    bool placed = false;
    for (Place const place : field.places) placed = placed || place.present();
    if (!placed) return false;
  }
  return true;
}

}  // namespace Hardware::Regs
