#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// One entry per TCAM database profile: the banks the profile looks up, two bits for each bank, and
// how its key is formed.
// clang-format off
inline constexpr Geometry accessProfileSizes[] = {
    // chips                entries  arrays  words  base
    table({3, 4},           48,      1,      2,     0x19d0000),
    table({5, 7, 8, 9, 10}, 48,      1,      2,     0x1c100000),
};

inline constexpr Chips accessProfileColumns[] = {{3, 4}, {5, 7, 10}, {8, 9}};

inline constexpr Field accessProfileFields[] = {
    // name          id   chips 3, 4   5, 7, 10   8, 9      (offset, width)
    {"actionBitmap",  0,  {0, 28},     {0, 32},   {0, 32}},
    {"keySize",       4,  {28, 2},     {32, 2},   {32, 2}},
    {"isDirect",      3,  {30, 1},     {34, 1},   {34, 1}},
    {"_and",         38,  {31, 4},     {35, 4},   {35, 4}},
    {"_or",          39,  {35, 4},     {39, 4},   {39, 4}},
    {"phase",         5,  absent,      absent,    {43, 1}},
};
// clang-format on

inline constexpr Layout accessProfile{"Hardware::IhbTcamAccessProfileTable", Kind::table,
                                      accessProfileSizes, accessProfileColumns,
                                      accessProfileFields};

}  // namespace Regs

class IhbTcamAccessProfileTable : public Regs::Descriptor<Regs::accessProfile> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(actionBitmap, actionBitmapIs, actionBitmapLen, isActionBitmapValid,
                  actionBitmapOffset)
  PELO_REGS_FIELD(keySize, keySizeIs, keySizeLen, isKeySizeValid, keySizeOffset)
  PELO_REGS_FIELD(isDirect, isDirectIs, isDirectLen, isIsDirectValid, isDirectOffset)
  PELO_REGS_FIELD(_and, _andIs, _andLen, is_andValid, _andOffset)
  PELO_REGS_FIELD(_or, _orIs, _orLen, is_orValid, _orOffset)
  PELO_REGS_FIELD(phase, phaseIs, phaseLen, isPhaseValid, phaseOffset)
};

}  // namespace Hardware
