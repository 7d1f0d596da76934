#pragma once

// Where the registers of the external TCAM (the KBP) lie on the device, where their fields lie in
// them, and the header in front of each write on the way to the device: one table, to be laid
// beside the device's data sheet, and the compile-time checks that it holds together.

#include <array>
#include <cstddef>
#include <string_view>

#include "mox/Types.h"
#include "pelo/ChipType.h"

namespace Hardware::KbpSheet {

// Bits `offset` to `offset + width - 1` of a value, bit b being bit b % 8 of byte b / 8.
struct Field {
  char const* name = nullptr;  // null in the unused places of a row
  U16 offset = 0;
  U16 width = 0;

  constexpr U32 end() const { return U32{offset} + width; }
  constexpr U64 largest() const { return width == 64 ? ~U64{0} : (U64{1} << width) - 1; }
};

inline constexpr std::size_t maxFields = 8;
inline constexpr U16 maxBytes = 10;

struct Register {
  char const* name;
  U32 address;   // on the device, of element 0
  U16 elements;  // 1, or the registers of an array, element i at address + i
  U16 bytes;     // of the value
  std::array<Field, maxFields> fields;
};

// The header is no register of the device: it travels in front of one.
inline constexpr U32 notOnDevice = 0xFFFFFFFF;

// The device's registers are 80 bits wide; the addresses of the block and logical-table registers
// are those of block 0 and of logical table 0.
// clang-format off
inline constexpr Register registers[] = {
    // name                      address      elements  bytes  fields (name, first bit, width)
    {"IlkDataHeader",            notOnDevice, 1,        4,     {{{"deviceAddress", 0, 24}}}},
    {"LowPowerModeControl",      0x00010,     1,        10,    {{
        {"lptControlPerSuperblock", 0, 32}}}},
    {"UdaConfiguration",         0x00011,     1,        10,    {{{"udaBlockEnable", 0, 16}}}},
    {"BlockNConfiguration",      0x01000,     1,        10,    {{
        {"blockEnable", 0, 1},
        {"blockWidth", 1, 2},
        {"shiftDirection", 3, 1},
        {"shiftCount", 4, 4},
        {"baseAddress", 8, 16}}}},
    {"LtrBlockSelectX",          0x08000,     4,        10,    {{{"blockSelect", 0, 64}}}},
    {"LtrSuperblockKpuSelect",   0x08004,     1,        10,    {{{"superblockKeySelect", 0, 64}}}},
    {"LtrParallelSearchX",       0x08008,     8,        10,    {{{"parallelSearchSelect", 0, 64}}}},
    {"LtrRangeInsertion0",       0x08010,     1,        10,    {{
        {"rangeAInsertStartByteKey0", 0, 7},
        {"rangeAInsertStartByteKey1", 7, 7},
        {"rangeAInsertStartByteKey2", 14, 7},
        {"rangeAInsertStartByteKey3", 21, 7},
        {"rangeBInsertStartByteKey0", 28, 7},
        {"rangeBInsertStartByteKey1", 35, 7},
        {"rangeBInsertStartByteKey2", 42, 7},
        {"rangeBInsertStartByteKey3", 49, 7}}}},
    {"LtrRangeInsertion1",       0x08011,     1,        10,    {{
        {"rangeCInsertStartByteKey0", 0, 7},
        {"rangeCInsertStartByteKey1", 7, 7},
        {"rangeCInsertStartByteKey2", 14, 7},
        {"rangeCInsertStartByteKey3", 21, 7},
        {"rangeDInsertStartByteKey0", 28, 7},
        {"rangeDInsertStartByteKey1", 35, 7},
        {"rangeDInsertStartByteKey2", 42, 7},
        {"rangeDInsertStartByteKey3", 49, 7}}}},
    {"LtrExtendedCapability0",   0x08012,     1,        10,    {{
        {"numSearchResults", 0, 2},
        {"blockMaskSelect0", 2, 3},
        {"blockMaskSelect1", 5, 3},
        {"blockMaskSelect2", 8, 3},
        {"blockMaskSelect3", 11, 3}}}},
    {"LtrOpcodeExtension",       0x08013,     1,        10,    {{
        {"resultControl0", 0, 2},
        {"resultControl1", 2, 2},
        {"resultControl2", 4, 2},
        {"resultControl3", 6, 2}}}},
    // The two of KPU k lie at these addresses + 2k.
    {"LtrKpuNKeyConstruction0",  0x08020,     1,        10,    {{
        {"startByte0", 0, 7},
        {"numBytes0", 7, 4},
        {"startByte1", 11, 7},
        {"numBytes1", 18, 4},
        {"startByte2", 22, 7},
        {"numBytes2", 29, 4}}}},
    {"LtrKpuNKeyConstruction1",  0x08021,     1,        10,    {}},
};

// The block of a chip that passes writes on to its KBP. A chip type not named here has no KBP.
struct KbpBlock {
  ChipType chipType;
  U8 block;
};
inline constexpr KbpBlock kbpBlocks[] = {
    {ChipType::model3, 57}, {ChipType::model4, 57},
    {ChipType::model5, 67}, {ChipType::model7, 67}, {ChipType::model8, 67}, {ChipType::model9, 67},
    {ChipType::model10, 74},
};
// clang-format on

// A write to the device comes from no block of the chip.
inline constexpr U8 sourceBlock = 0;

consteval Register const& registerOf(std::string_view name) {
  for (Register const& row : registers) {
    if (row.name == name) return row;
  }
  throw "the sheet has no register of this name";
}

consteval std::size_t fieldOf(Register const& row, std::string_view name) {
  for (std::size_t place = 0; place < maxFields; ++place) {
    if (row.fields[place].name != nullptr && row.fields[place].name == name) return place;
  }
  throw "the register has no field of this name";
}

// Each field lies inside its value and shares no bit with another one; the used places of a row
// come first.
consteval bool fieldsFit(Register const& row) {
  std::array<bool, std::size_t{maxBytes} * 8> taken{};
  bool unused = false;
  for (Field const& field : row.fields) {
    if (field.name == nullptr) {
      unused = true;
      continue;
    }
    if (unused || field.width == 0 || field.width > 64 || field.end() > row.bytes * 8U) {
      return false;
    }
    for (U32 bit = field.offset; bit < field.end(); ++bit) {
      if (taken.at(bit)) return false;
      taken.at(bit) = true;
    }
  }
  return true;
}

// No two registers of the device share an address.
consteval bool addressesDistinct() {
  for (Register const& row : registers) {
    for (Register const& other : registers) {
      if (&row == &other || row.address == notOnDevice || other.address == notOnDevice) continue;
      if (row.address < other.address + other.elements &&
          other.address < row.address + row.elements) {
        return false;
      }
    }
  }
  return true;
}

consteval bool sheetHoldsTogether() {
  for (Register const& row : registers) {
    if (row.bytes > maxBytes || row.elements == 0 || !fieldsFit(row)) return false;
  }
  return addressesDistinct();
}

static_assert(sheetHoldsTogether(),
              "each field fits its value, and each address is one register's");

}  // namespace Hardware::KbpSheet
