#include "agent/ProgrammingInFlight.h"

namespace Hardware::Pelo::AradTcam {

ProgrammingInFlight::Settled ProgrammingInFlight::batchCompleted(
    TcamReqKey const& key, bool refused, std::optional<TcamGrant> const& ownGrant) {
  auto const entry = batches_.find(key);
  if (entry == batches_.end()) return {true, refused, ownGrant};
  Window& window = entry->second;
  if (ownGrant && !(window.grant && window.grant->requestId() == ownGrant->requestId())) {
    window.grant = ownGrant;
    window.refused = false;
  }
  window.refused = window.refused || refused;
  if (--window.count > 0) return {false, window.refused, window.grant};
  Settled const settled{true, window.refused, window.grant};
  batches_.erase(entry);
  return settled;
}

}  // namespace Hardware::Pelo::AradTcam
