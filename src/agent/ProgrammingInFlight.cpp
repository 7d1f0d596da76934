#include "agent/ProgrammingInFlight.h"

#include <algorithm>
#include <utility>

namespace Hardware::Pelo::AradTcam {

// The ring completes the batches in the order they were queued.
ProgrammingInFlight::Settled ProgrammingInFlight::batchCompleted(
    TcamReqKey const& key, bool refused, std::optional<TcamGrant> const& ownGrant) {
  auto const entry = batches_.find(key);
  if (entry == batches_.end()) return {true, refused, ownGrant};
  Window& window = entry->second;
  if (!window.carried.empty()) window.carried.pop_front();
  if (ownGrant) {
    if (!window.grant || identityOf(*window.grant) != identityOf(*ownGrant)) window.refused = false;
    window.grant = ownGrant;
  }
  window.refused = window.refused || refused;
  Settled settled{window.carried.empty(), window.refused, std::nullopt};
  bool const grantRan =
      window.grant &&
      std::ranges::find(window.carried, identityOf(*window.grant)) == window.carried.end();
  if (grantRan) {
    settled.grant = std::exchange(window.grant, std::nullopt);
  }
  if (settled.last) batches_.erase(entry);
  return settled;
}

bool ProgrammingInFlight::carries(TcamReqKey const& key, GrantIdentity const& grant) const {
  auto const entry = batches_.find(key);
  return entry != batches_.end() &&
         std::ranges::find(entry->second.carried, grant) != entry->second.carried.end();
}

}  // namespace Hardware::Pelo::AradTcam
