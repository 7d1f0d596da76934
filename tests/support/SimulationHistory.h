#pragma once

// The workload of the random histories: the dice that a seed gives, and the choice of actions that
// they make on the world's cast.

#include <string>

#include "mox/Types.h"

namespace AgentTest {

// Plays the seed's history of `steps` steps, then settles it, has every client withdraw and checks
// the end. Empty when every invariant held; else what broke, with the seed and the script.
std::string playHistory(U64 seed, int steps);

}  // namespace AgentTest
