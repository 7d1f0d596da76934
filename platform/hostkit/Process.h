#pragma once

#include <functional>

namespace Hostkit {

// How an agent ends its process and waits before it does: the C library's exit and sleep, unless
// the host has put others in their place, as a host that runs an agent inside a test does. An agent
// that calls processExit returns from the handler that called it, in case the replacement returns.
void processExit(int status);
void processSleep(unsigned seconds);

struct ProcessEnds {
  std::function<void(int status)> exit;
  std::function<void(unsigned seconds)> sleep;
};

// Replaces both and returns the former ones. Empty functions stand for the C library's.
ProcessEnds processEndsIs(ProcessEnds ends);

}  // namespace Hostkit
