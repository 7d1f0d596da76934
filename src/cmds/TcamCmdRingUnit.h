#pragma once

// Shared by the files of the unit TcamCmdRingTypes: the on-chip commands and their batches.

#include "mox/Trace.h"

namespace Hardware::Pelo::AradTcam {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "TcamCmdRingTypes">;

// A command traces the entry to each of its operations at the one level, and the values that it
// writes into a cmdlet at the other.
inline constexpr unsigned entryLevel = 8;
inline constexpr unsigned valuesLevel = 2;

}  // namespace Hardware::Pelo::AradTcam
