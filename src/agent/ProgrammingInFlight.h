#pragma once

#include <map>
#include <optional>
#include <set>

#include "pelo/TcamGrant.h"
#include "pelo/TcamReqKey.h"

namespace Hardware::Pelo::AradTcam {

// The reservation batches that are queued and not yet completed, key by key, and the failed grants
// that wait for their key's last batch. The ring knows what is in flight, but not by key; the TCAM
// manager keeps this beside it, and a key's published grant is settled once its count is back at 0.
//
// A grant takes more than one batch (the on-chip and the KBP writes), and each batch rewrites the
// key's programming whole, so the chips hold a key's grant only once the last batch of the key has
// completed, and only if the ring refused none of the batches that carried that grant. A refusal
// of an older grant's batch is undone by the batches of the newer one.
class ProgrammingInFlight {
 public:
  void batchQueued(TcamReqKey const& key) { ++batches_[key].count; }

  // What the completion of a key's batch settles.
  struct Settled {
    bool last = false;     // it was the key's last batch in flight, or one that was never counted
    bool refused = false;  // the ring refused a command of a batch that carried `grant`
    std::optional<TcamGrant> grant;  // the key's own grant of the latest of them, if any carried it
  };
  // `ownGrant` is the grant the batch carried when it is the key's own; a download may carry
  // another key's.
  Settled batchCompleted(TcamReqKey const& key, bool refused,
                         std::optional<TcamGrant> const& ownGrant);

  bool outstanding(TcamReqKey const& key) const { return batches_.contains(key); }

  // The key's failed grant is to be published when its last batch completes.
  void failureWaitsIs(TcamReqKey const& key) { waitingFailures_.insert(key); }
  // Whether one was waiting; it waits no more.
  bool failureTaken(TcamReqKey const& key) { return waitingFailures_.erase(key) != 0; }

 private:
  struct Window {
    U32 count = 0;
    bool refused = false;
    std::optional<TcamGrant> grant;
  };

  std::map<TcamReqKey, Window> batches_;  // only keys with a batch in flight
  std::set<TcamReqKey> waitingFailures_;
};

}  // namespace Hardware::Pelo::AradTcam
