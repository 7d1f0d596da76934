/*
 * Turns a failed start-up into one error line and exit status 1, and picks the DMA buffer owner's
 * name from the environment.
 */
#include "agent/FatalStartUp.h"

#include <cstdlib>
#include <iostream>

#include "hostkit/Process.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr int startUpFailed = 1;

}  // namespace

void exitForFatalStartUp(std::string_view why) {
  std::cerr << "PeloTcam cannot start: " << why << '\n';
  Hostkit::processExit(startUpFailed);
}

char const* dmaBufferOwner() {
  char const* const processName = std::getenv("AGENT_PROCESS_NAME");
  // A variable that is set but empty still counts as set, so the empty text is returned.
  return processName ? processName : "@PeloTcamAgent";
}

}  // namespace Hardware::Pelo::AradTcam
