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
  // A grant's batches are queued together. One that carries the same identity after a batch of
  // another grant is another decision, such as a withdrawal after a withdrawal, or programming that
  // a refusal had queued again: it settles nothing of this one, and must not hide its refusal.
  bool const grantRan = window.grant && (window.carried.empty() ||
                                         window.carried.front() != identityOf(*window.grant));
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
