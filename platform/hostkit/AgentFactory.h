#pragma once

#include "hostkit/CAgent.h"

namespace Hostkit {

// How a host finds the agent of an agent library that it loads: the library exports, under the C
// name `agentFactorySymbol`, a pointer to the function that makes its agent from the agent's name.
using AgentFactory = Mox::Ptr<CAgent> (*)(Mox::Name name);

inline constexpr char agentFactorySymbol[] = "agentFactory";

}  // namespace Hostkit
