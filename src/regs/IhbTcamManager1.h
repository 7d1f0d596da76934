#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// The parameters of the TCAM manager: a source, a destination and a range of entries, the bank,
// and whether to move couples or to invalidate. Chip types 5, 7 and 10 address one bit more.
// clang-format off
inline constexpr Geometry manager1Sizes[] = {
    // chips              words  address
    reg({3, 4},           2,     0x301),
    reg({5, 7, 8, 9, 10}, 2,     0x521),
};

inline constexpr Chips manager1Columns[] = {{3, 4, 8, 9}, {5, 7, 10}};

inline constexpr Field manager1Fields[] = {
    // name                   id   chips 3, 4, 8, 9   5, 7, 10   (offset, width)
    {"tcamManagerSrc",         12,  {0, 10},          {0, 11}},
    {"tcamManagerDst",          8,  {10, 10},         {11, 11}},
    {"tcamManagerRange",       11,  {20, 10},         {22, 11}},
    {"tcamManagerBank",         7,  {30, 4},          {33, 4}},
    {"tcamManagerMoveCouple",  10,  {34, 1},          {37, 1}},
    {"tcamManagerInvalidate",   9,  {35, 1},          {38, 1}},
};
// clang-format on

inline constexpr Layout manager1{"Hardware::IhbTcamManager1", Kind::reg, manager1Sizes,
                                 manager1Columns, manager1Fields};

}  // namespace Regs

class IhbTcamManager1 : public Regs::Descriptor<Regs::manager1> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(tcamManagerSrc, tcamManagerSrcIs, tcamManagerSrcLen, isTcamManagerSrcValid,
                  tcamManagerSrcOffset)
  PELO_REGS_FIELD(tcamManagerDst, tcamManagerDstIs, tcamManagerDstLen, isTcamManagerDstValid,
                  tcamManagerDstOffset)
  PELO_REGS_FIELD(tcamManagerRange, tcamManagerRangeIs, tcamManagerRangeLen,
                  isTcamManagerRangeValid, tcamManagerRangeOffset)
  PELO_REGS_FIELD(tcamManagerBank, tcamManagerBankIs, tcamManagerBankLen, isTcamManagerBankValid,
                  tcamManagerBankOffset)
  PELO_REGS_FIELD(tcamManagerMoveCouple, tcamManagerMoveCoupleIs, tcamManagerMoveCoupleLen,
                  isTcamManagerMoveCoupleValid, tcamManagerMoveCoupleOffset)
  PELO_REGS_FIELD(tcamManagerInvalidate, tcamManagerInvalidateIs, tcamManagerInvalidateLen,
                  isTcamManagerInvalidateValid, tcamManagerInvalidateOffset)
};

}  // namespace Hardware
