#include "agent/ProgrammingInFlight.h"

#include <algorithm>
#include <utility>

namespace Hardware::Pelo::AradTcam {

// The ring completes the batches in the order they were queued.
ProgrammingInFlight::Settled ProgrammingInFlight::batchCompleted(
    TcamReqKey const& key, bool refused, std::optional<TcamGrant> const& ownGrant) {
  auto const entry = batches_.find(key);
  if (entry == batches_.end()) return {.noBatchLeft = true, .refused = refused, .grant = ownGrant};
  KeyBatches& batches = entry->second;
  if (!batches.carried.empty()) batches.carried.pop_front();
  if (ownGrant) {
    if (!batches.grant || identityOf(*batches.grant) != identityOf(*ownGrant)) {
      batches.refused = false;
    }
    batches.grant = ownGrant;
  }
  batches.refused = batches.refused || refused;
  Settled settled{.noBatchLeft = batches.carried.empty(), .refused = batches.refused};
  // A grant's batches are queued together. One that carries the same identity after a batch of
  // another grant is another decision, such as a withdrawal after a withdrawal, or programming that
  // a refusal had queued again: it settles nothing of this one, and must not hide its refusal.
  bool const grantRan = batches.grant && (batches.carried.empty() ||
                                          batches.carried.front() != identityOf(*batches.grant));
  if (grantRan) {
    settled.grant = std::exchange(batches.grant, std::nullopt);
  }
  if (settled.noBatchLeft) batches_.erase(entry);
  return settled;
}

bool ProgrammingInFlight::carries(TcamReqKey const& key, GrantIdentity const& grant) const {
  auto const entry = batches_.find(key);
  return entry != batches_.end() &&
         std::ranges::find(entry->second.carried, grant) != entry->second.carried.end();
}

}  // namespace Hardware::Pelo::AradTcam
