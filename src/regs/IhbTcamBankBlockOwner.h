#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// Two owner bits for each on-chip TCAM bank: bank b in bits 2b and 2b + 1.
// clang-format off
inline constexpr Geometry bankBlockOwnerSizes[] = {
    // chips              words  address
    reg({3, 4},           1,     0x304),
    reg({5, 7, 8, 9, 10}, 1,     0x524),
};

inline constexpr Chips bankBlockOwnerColumns[] = {{3, 4}, {5, 7, 8, 9, 10}};

inline constexpr Field bankBlockOwnerFields[] = {
    // name                id   chips 3, 4   5, 7, 8, 9, 10   (offset, width)
    {"tcamBankBlockOwner",  6,  {0, 28},     {0, 32}},
};
// clang-format on

inline constexpr Layout bankBlockOwner{"Hardware::IhbTcamBankBlockOwner", Kind::reg,
                                       bankBlockOwnerSizes, bankBlockOwnerColumns,
                                       bankBlockOwnerFields};

}  // namespace Regs

class IhbTcamBankBlockOwner : public Regs::Descriptor<Regs::bankBlockOwner> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(tcamBankBlockOwner, tcamBankBlockOwnerIs, tcamBankBlockOwnerLen,
                  isTcamBankBlockOwnerValid, tcamBankBlockOwnerOffset)
};

}  // namespace Hardware
