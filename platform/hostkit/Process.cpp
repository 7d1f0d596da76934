/*
 * Routes exit and sleep through one process-wide pair of replaceable functions, each tested on its
 * own, so that one can be replaced alone.
 */
#include "hostkit/Process.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace Hostkit {
namespace {

ProcessEnds& ends() {
  static ProcessEnds installed;
  return installed;
}

}  // namespace

void processExit(int status) {
  if (ends().exit) {
    ends().exit(status);
    // A replacement may return, and falling through would end the process after all.
    return;
  }
  std::exit(status);
}

void processSleep(unsigned seconds) {
  if (ends().sleep) {
    ends().sleep(seconds);
    return;
  }
  ::sleep(seconds);
}

ProcessEnds processEndsIs(ProcessEnds replacement) {
  // Passing the returned pair back in restores it.
  return std::exchange(ends(), std::move(replacement));
}

}  // namespace Hostkit
