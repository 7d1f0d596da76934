#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// The on-chip TCAM banks to reset, one bit each.
// clang-format off
inline constexpr Geometry resetBlockSizes[] = {
    // chips              words  address
    reg({3, 4},           1,     0x303),
    reg({5, 7, 8, 9, 10}, 1,     0x523),
};

inline constexpr Chips resetBlockColumns[] = {{3, 4}, {5, 7, 8, 9, 10}};

inline constexpr Field resetBlockFields[] = {
    // name                  id   chips 3, 4   5, 7, 8, 9, 10   (offset, width)
    {"tcamResetBlockBitmap", 37,  {0, 14},     {0, 16}},
};
// clang-format on

inline constexpr Layout resetBlock{"Hardware::IhbTcamResetBlock", Kind::reg, resetBlockSizes,
                                   resetBlockColumns, resetBlockFields};

}  // namespace Regs

class IhbTcamResetBlock : public Regs::Descriptor<Regs::resetBlock> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(tcamResetBlockBitmap, tcamResetBlockBitmapIs, tcamResetBlockBitmapLen,
                  isTcamResetBlockBitmapValid, tcamResetBlockBitmapOffset)
};

}  // namespace Hardware
