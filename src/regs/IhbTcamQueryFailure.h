#pragma once

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// What the last TCAM query that failed was: a valid flag, a reason, and the database profiles of
// the lookups that query the TCAM. The second chip group has two FLP profiles, names its flag
// otherwise and orders the OAM, VTT and EGQ profiles otherwise.
// clang-format off
inline constexpr Geometry queryFailureSizes[] = {
    // chips              words  address
    reg({3, 4},           3,     0x30f),
    reg({5, 7, 8, 9, 10}, 4,     0x530),
};

inline constexpr Chips queryFailureColumns[] = {{3, 4}, {5, 7, 8, 9, 10}};

inline constexpr Field queryFailureFields[] = {
    // name                            id   chips 3, 4   5, 7, 8, 9, 10   (offset, width)
    {"tcamQueryFailureEgqDbProfile0",  16,  {70, 6},     {88, 6}},
    {"tcamQueryFailureEgqDbProfile1",  17,  {76, 6},     {94, 6}},
    {"tcamQueryFailureFlpDbProfile",   18,  {52, 6},     absent},
    {"tcamQueryFailureFlpDbProfile0",  19,  absent,      {52, 6}},
    {"tcamQueryFailureFlpDbProfile1",  20,  absent,      {58, 6}},
    {"tcamQueryFailureOamDbProfile0",  21,  {82, 6},     {64, 6}},
    {"tcamQueryFailureOamDbProfile1",  22,  {88, 6},     {70, 6}},
    {"tcamQueryFailurePmfDbProfile0",  23,  {4, 6},      {4, 6}},
    {"tcamQueryFailurePmfDbProfile1",  24,  {10, 6},     {10, 6}},
    {"tcamQueryFailurePmfDbProfile2",  25,  {16, 6},     {16, 6}},
    {"tcamQueryFailurePmfDbProfile3",  26,  {22, 6},     {22, 6}},
    {"tcamQueryFailurePmfDbProfile4",  27,  {28, 6},     {28, 6}},
    {"tcamQueryFailurePmfDbProfile5",  28,  {34, 6},     {34, 6}},
    {"tcamQueryFailurePmfDbProfile6",  29,  {40, 6},     {40, 6}},
    {"tcamQueryFailurePmfDbProfile7",  30,  {46, 6},     {46, 6}},
    {"tcamQueryFailureReason",         32,  {1, 3},      {1, 3}},
    {"tcamQueryFailureValid",          33,  {0, 1},      absent},
    {"tcamQueryFailureVttDbProfile0",  34,  {58, 6},     {76, 6}},
    {"tcamQueryFailureVttDbProfile1",  35,  {64, 6},     {82, 6}},
    {"tcamQueryValidFailure",          36,  absent,      {0, 1}},
};
// clang-format on

inline constexpr Layout queryFailure{"Hardware::IhbTcamQueryFailure", Kind::reg, queryFailureSizes,
                                     queryFailureColumns, queryFailureFields};

}  // namespace Regs

class IhbTcamQueryFailure : public Regs::Descriptor<Regs::queryFailure> {
 public:
  using Descriptor::Descriptor;

  PELO_REGS_FIELD(tcamQueryFailureEgqDbProfile0, tcamQueryFailureEgqDbProfile0Is,
                  tcamQueryFailureEgqDbProfile0Len, isTcamQueryFailureEgqDbProfile0Valid,
                  tcamQueryFailureEgqDbProfile0Offset)
  PELO_REGS_FIELD(tcamQueryFailureEgqDbProfile1, tcamQueryFailureEgqDbProfile1Is,
                  tcamQueryFailureEgqDbProfile1Len, isTcamQueryFailureEgqDbProfile1Valid,
                  tcamQueryFailureEgqDbProfile1Offset)
  PELO_REGS_FIELD(tcamQueryFailureFlpDbProfile, tcamQueryFailureFlpDbProfileIs,
                  tcamQueryFailureFlpDbProfileLen, isTcamQueryFailureFlpDbProfileValid,
                  tcamQueryFailureFlpDbProfileOffset)
  PELO_REGS_FIELD(tcamQueryFailureFlpDbProfile0, tcamQueryFailureFlpDbProfile0Is,
                  tcamQueryFailureFlpDbProfile0Len, isTcamQueryFailureFlpDbProfile0Valid,
                  tcamQueryFailureFlpDbProfile0Offset)
  PELO_REGS_FIELD(tcamQueryFailureFlpDbProfile1, tcamQueryFailureFlpDbProfile1Is,
                  tcamQueryFailureFlpDbProfile1Len, isTcamQueryFailureFlpDbProfile1Valid,
                  tcamQueryFailureFlpDbProfile1Offset)
  PELO_REGS_FIELD(tcamQueryFailureOamDbProfile0, tcamQueryFailureOamDbProfile0Is,
                  tcamQueryFailureOamDbProfile0Len, isTcamQueryFailureOamDbProfile0Valid,
                  tcamQueryFailureOamDbProfile0Offset)
  PELO_REGS_FIELD(tcamQueryFailureOamDbProfile1, tcamQueryFailureOamDbProfile1Is,
                  tcamQueryFailureOamDbProfile1Len, isTcamQueryFailureOamDbProfile1Valid,
                  tcamQueryFailureOamDbProfile1Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile0, tcamQueryFailurePmfDbProfile0Is,
                  tcamQueryFailurePmfDbProfile0Len, isTcamQueryFailurePmfDbProfile0Valid,
                  tcamQueryFailurePmfDbProfile0Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile1, tcamQueryFailurePmfDbProfile1Is,
                  tcamQueryFailurePmfDbProfile1Len, isTcamQueryFailurePmfDbProfile1Valid,
                  tcamQueryFailurePmfDbProfile1Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile2, tcamQueryFailurePmfDbProfile2Is,
                  tcamQueryFailurePmfDbProfile2Len, isTcamQueryFailurePmfDbProfile2Valid,
                  tcamQueryFailurePmfDbProfile2Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile3, tcamQueryFailurePmfDbProfile3Is,
                  tcamQueryFailurePmfDbProfile3Len, isTcamQueryFailurePmfDbProfile3Valid,
                  tcamQueryFailurePmfDbProfile3Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile4, tcamQueryFailurePmfDbProfile4Is,
                  tcamQueryFailurePmfDbProfile4Len, isTcamQueryFailurePmfDbProfile4Valid,
                  tcamQueryFailurePmfDbProfile4Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile5, tcamQueryFailurePmfDbProfile5Is,
                  tcamQueryFailurePmfDbProfile5Len, isTcamQueryFailurePmfDbProfile5Valid,
                  tcamQueryFailurePmfDbProfile5Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile6, tcamQueryFailurePmfDbProfile6Is,
                  tcamQueryFailurePmfDbProfile6Len, isTcamQueryFailurePmfDbProfile6Valid,
                  tcamQueryFailurePmfDbProfile6Offset)
  PELO_REGS_FIELD(tcamQueryFailurePmfDbProfile7, tcamQueryFailurePmfDbProfile7Is,
                  tcamQueryFailurePmfDbProfile7Len, isTcamQueryFailurePmfDbProfile7Valid,
                  tcamQueryFailurePmfDbProfile7Offset)
  PELO_REGS_FIELD(tcamQueryFailureReason, tcamQueryFailureReasonIs, tcamQueryFailureReasonLen,
                  isTcamQueryFailureReasonValid, tcamQueryFailureReasonOffset)
  PELO_REGS_FIELD(tcamQueryFailureValid, tcamQueryFailureValidIs, tcamQueryFailureValidLen,
                  isTcamQueryFailureValidValid, tcamQueryFailureValidOffset)
  PELO_REGS_FIELD(tcamQueryFailureVttDbProfile0, tcamQueryFailureVttDbProfile0Is,
                  tcamQueryFailureVttDbProfile0Len, isTcamQueryFailureVttDbProfile0Valid,
                  tcamQueryFailureVttDbProfile0Offset)
  PELO_REGS_FIELD(tcamQueryFailureVttDbProfile1, tcamQueryFailureVttDbProfile1Is,
                  tcamQueryFailureVttDbProfile1Len, isTcamQueryFailureVttDbProfile1Valid,
                  tcamQueryFailureVttDbProfile1Offset)
  PELO_REGS_FIELD(tcamQueryValidFailure, tcamQueryValidFailureIs, tcamQueryValidFailureLen,
                  isTcamQueryValidFailureValid, tcamQueryValidFailureOffset)
};

}  // namespace Hardware
