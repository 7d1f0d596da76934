#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// How often the parity machine sweeps the TCAM, and which banks it sweeps. The register is in the
// PPDB_A block, exists on the second chip group only, and no operation looks at the variant.
// clang-format off
inline constexpr Geometry parityMachineSizes[] = {
    // chips              words  address
    reg({5, 7, 8, 9, 10}, 2,     0x52a),
};

inline constexpr Chips parityMachineColumns[] = {{5, 7, 8, 9, 10}};

inline constexpr Field parityMachineFields[] = {
    // name                     id   chips 5, 7, 8, 9, 10   (offset, width)
    {"tcamParityBankBitmap",     14,  {32, 16}},
    {"tcamParitySweepInterval",  15,  {0, 32}},
};
// clang-format on

inline constexpr Layout parityMachine{"Hardware::PpdbATcamParityMachineConfiguration",
                                      Kind::reg,
                                      parityMachineSizes,
                                      parityMachineColumns,
                                      parityMachineFields,
                                      VariantRule::ignored};

}  // namespace Regs

class PpdbATcamParityMachineConfiguration : public Regs::Descriptor<Regs::parityMachine> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(tcamParitySweepInterval, tcamParitySweepIntervalIs, tcamParitySweepIntervalLen,
                  isTcamParitySweepIntervalValid, tcamParitySweepIntervalOffset)
  PELO_REGS_FIELD(tcamParityBankBitmap, tcamParityBankBitmapIs, tcamParityBankBitmapLen,
                  isTcamParityBankBitmapValid, tcamParityBankBitmapOffset)
};

}  // namespace Hardware
