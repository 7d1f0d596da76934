#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// Starts the TCAM manager on what the parameter register (IhbTcamManager1) selects.
// clang-format off
inline constexpr Geometry manager0Sizes[] = {
    // chips              words  address
    reg({3, 4},           1,     0x300),
    reg({5, 7, 8, 9, 10}, 1,     0x520),
};

inline constexpr Chips manager0Columns[] = {{3, 4, 5, 7, 8, 9, 10}};

inline constexpr Field manager0Fields[] = {
    // name                id   chips 3, 4, 5, 7, 8, 9, 10   (offset, width)
    {"tcamManagerTrigger", 13,  {0, 1}},
};
// clang-format on

inline constexpr Layout manager0{"Hardware::IhbTcamManager0", Kind::reg, manager0Sizes,
                                 manager0Columns, manager0Fields};

}  // namespace Regs

class IhbTcamManager0 : public Regs::Descriptor<Regs::manager0> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(tcamManagerTrigger, tcamManagerTriggerIs, tcamManagerTriggerLen,
                  isTcamManagerTriggerValid, tcamManagerTriggerOffset)
};

}  // namespace Hardware
