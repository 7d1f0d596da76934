#pragma once

// Shared by the files of the unit KbpTcamSm.

#include "mox/Trace.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Kbp {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "KbpTcamSm">;

// KPU 0 of every program searches this database, unless a KBP database of the program claims
// KPU 0 itself; it takes the first six bytes of the search key.
inline constexpr Pelo::AradTcam::Database kpu0Db{35};

}  // namespace Hardware::Kbp
