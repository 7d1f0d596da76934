#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// One entry per TCAM database profile: the banks that hold the profile's entries, one bit each.
// clang-format off
inline constexpr Geometry pdProfileSizes[] = {
    // chips                entries  arrays  words  base
    table({3, 4},           48,      1,      1,     0x19e0000),
    table({5, 7, 8, 9, 10}, 48,      1,      1,     0x1c200000),
};

inline constexpr Chips pdProfileColumns[] = {{3, 4}, {5, 7, 8, 9, 10}};

inline constexpr Field pdProfileFields[] = {
    // name     id   chips 3, 4   5, 7, 8, 9, 10   (offset, width)
    {"bitmap",   1,  {0, 14},     {0, 16}},
};
// clang-format on

inline constexpr Layout pdProfile{"Hardware::IhbTcamPdProfileTable", Kind::table, pdProfileSizes,
                                  pdProfileColumns, pdProfileFields};

}  // namespace Regs

class IhbTcamPdProfileTable : public Regs::Descriptor<Regs::pdProfile> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(bitmap, bitmapIs, bitmapLen, isBitmapValid, bitmapOffset)
};

}  // namespace Hardware
