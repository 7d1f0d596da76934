/*
 * Keeps the process's one bus in a function-local static, null until set; a replacement hands the
 * former one back.
 */
#include "cmdpipe/SchanBus.h"

#include <utility>

namespace Cmdpipe {
namespace {

Mox::Ptr<SchanBus>& theBus() {
  static Mox::Ptr<SchanBus> bus;
  return bus;
}

}  // namespace

Mox::Ptr<SchanBus> const& schanBus() { return theBus(); }

Mox::Ptr<SchanBus> schanBusIs(Mox::Ptr<SchanBus> bus) {
  return std::exchange(theBus(), std::move(bus));
}

}  // namespace Cmdpipe
