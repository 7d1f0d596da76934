#pragma once

// Shared by the files of the unit KbpTcamSm.

#include "mox/Trace.h"
#include "mox/Types.h"

namespace Hardware::Kbp {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "KbpTcamSm">;

}  // namespace Hardware::Kbp
