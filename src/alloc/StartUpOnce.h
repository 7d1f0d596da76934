#pragma once

#include <string_view>

#include "mox/Concat.h"
#include "mox/Exception.h"

namespace Hardware::Pelo::AradTcam {

// A machine's start-up pass rebuilds its records from the grants that were published before the
// agent started. That is sound only before the machine has decided or queued anything: run again
// while a batch is in flight, it would drop what the batch carries, such as a withdrawal, and a
// bank could later be published with two holders. The constructor runs the pass; every later call,
// which only reflection can make, is refused before it changes anything.
class StartUpOnce {
 public:
  void begin(std::string_view machine) {
    if (begun_) {
      Mox::throwRangeException(
          Mox::concat(machine, ": handleInitialized runs once, when the machine is built"));
    }
    begun_ = true;
  }

 private:
  bool begun_ = false;
};

}  // namespace Hardware::Pelo::AradTcam
