#pragma once

// The unit PeloTcamAgent: the agent, its start-up and TCAM manager, and the request intake and
// allocation machines. Each of its files traces through this handle.

#include "mox/Trace.h"

namespace Hardware::Pelo::AradTcam {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "PeloTcamAgent">;

}  // namespace Hardware::Pelo::AradTcam
