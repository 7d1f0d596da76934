#pragma once

#include <map>
#include <set>

#include "pelo/TcamReqKey.h"

namespace Hardware::Pelo::AradTcam {

// The reservation batches that are queued and not yet completed, key by key, and the failed grants
// that wait for their key's last batch. The ring knows what is in flight, but not by key; the TCAM
// manager keeps this beside it, and a key's published grant is settled once its count is back at 0.
class ProgrammingInFlight {
 public:
  void batchQueued(TcamReqKey const& key) { ++batches_[key]; }

  // True when it was the key's last batch, or one that was never counted.
  bool batchCompleted(TcamReqKey const& key);

  bool outstanding(TcamReqKey const& key) const { return batches_.contains(key); }

  // The key's failed grant is to be published when its last batch completes.
  void failureWaitsIs(TcamReqKey const& key) { waitingFailures_.insert(key); }
  // Whether one was waiting; it waits no more.
  bool failureTaken(TcamReqKey const& key) { return waitingFailures_.erase(key) != 0; }

 private:
  std::map<TcamReqKey, U32> batches_;  // only keys with a batch in flight
  std::set<TcamReqKey> waitingFailures_;
};

}  // namespace Hardware::Pelo::AradTcam
