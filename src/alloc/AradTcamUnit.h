#pragma once

// Shared by the files of the unit AradTcamSm.

#include "mox/Trace.h"
#include "mox/Types.h"

namespace Hardware::Pelo::AradTcam {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "AradTcamSm">;

// A FAP of type 3 has banks 0 to 13; the owner fields of those fill the low 28 bits.
inline constexpr unsigned banksOfFapType3 = 14;
inline constexpr U32 ownerFieldsOfFapType3 = 0x0FFFFFFF;
inline constexpr unsigned ownerFieldBits = 2;

// First fit hands out banks 0 to 11; banks 12 to 15 go only to the databases that reserve them.
inline constexpr unsigned firstFitBanks = 12;

}  // namespace Hardware::Pelo::AradTcam
