#include "agent/ProgrammingInFlight.h"

namespace Hardware::Pelo::AradTcam {

bool ProgrammingInFlight::batchCompleted(TcamReqKey const& key) {
  auto const entry = batches_.find(key);
  if (entry == batches_.end()) return true;
  if (--entry->second > 0) return false;
  batches_.erase(entry);
  return true;
}

}  // namespace Hardware::Pelo::AradTcam
