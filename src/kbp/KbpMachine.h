#pragma once

#include "mox/Ptr.h"

namespace Hardware::Kbp {

// Builds a KBP resource machine, which runs its start-up pass as it is built, and only then
// switches its notifications on.
template <class Machine, class... Inputs>
Mox::Ptr<Machine> startedMachine(Inputs const&... inputs) {
  auto machine = Mox::make<Machine>(inputs...);
  machine->hasNotificationActiveIs(true);
  return machine;
}

}  // namespace Hardware::Kbp
