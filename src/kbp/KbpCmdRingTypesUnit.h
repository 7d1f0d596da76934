#pragma once

// Shared by the files of the unit KbpCmdRingTypes: the commands that write the registers of the
// KBP, and the logical tables that they read. Only its source files include this.

#include "mox/Trace.h"

namespace Hardware::Kbp {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "KbpCmdRingTypes">;

}  // namespace Hardware::Kbp
