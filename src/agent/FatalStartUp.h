#pragma once

#include <string_view>

namespace Hardware::Pelo::AradTcam {

// Ends the process when the agent cannot be built: a line on standard error that says why, and a
// non-zero exit status, so that the supervisor restarts the agent. The caller returns at once.
void exitForFatalStartUp(std::string_view why);

// The owner of the agent's DMA buffers: the environment variable "AGENT_PROCESS_NAME", or the
// agent's own name for itself.
char const* dmaBufferOwner();

}  // namespace Hardware::Pelo::AradTcam
