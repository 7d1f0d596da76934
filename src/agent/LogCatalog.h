#pragma once

#include <span>

#include "mox/Log.h"

namespace Hardware::Pelo {

// The named log messages of the chip platform's agents, built when the library is loaded, in the
// order of the platform's catalog. They live until the process ends.
std::span<Mox::LogHandle const> logCatalog();

// The one message that this agent logs: it exits, to be restarted with the new TCAM profiles.
extern Mox::LogHandle const& PELO_EXPECTED_AGENT_EXIT;

}  // namespace Hardware::Pelo
