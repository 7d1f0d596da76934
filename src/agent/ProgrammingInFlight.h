#pragma once

#include <deque>
#include <map>
#include <optional>
#include <ranges>
#include <set>

#include "pelo/TcamGrant.h"
#include "pelo/TcamReqKey.h"
#include "types/GrantIdentity.h"

namespace Hardware::Pelo::AradTcam {

// The reservation batches that are queued and not yet completed, key by key, and the failed grants
// that wait for their key's last batch. The ring knows what is in flight, but not by key; the TCAM
// manager keeps this beside it, and a key's published grant is settled once none is left.
//
// A grant takes more than one batch (the on-chip and the KBP writes), so the chips hold it only
// once the last batch that carried it has completed, and only if the ring refused none of those.
// It is published then, even where a newer grant of the key is in flight: the banks it gave up
// may already be another key's, whose batches come after it, and the published grants never hold
// a bank twice. A download may program a grant again after those batches, and so delay it: a grant
// that took banks which such a grant gave up waits here until that grant is published. A refusal
// of an older grant's batch is undone only by programming queued after it: the newer grant's
// batches in flight were planned counting on the refused batch's resets. The manager publishes no
// overtaken KBP grant whose banks' UDA records a later decision freed or made anew.
class ProgrammingInFlight {
 public:
  // `carried` is the key's own grant that the batch carries, if it carries one; a download may
  // carry another key's.
  void batchQueued(TcamReqKey const& key, std::optional<GrantIdentity> const& carried) {
    batches_[key].carried.push_back(carried);
  }

  // What the completion of a key's batch settles.
  struct Settled {
    bool noBatchLeft = false;        // it was the key's last batch in flight, or one never counted
    bool refused = false;            // the ring refused a command of a batch that carried `grant`
    std::optional<TcamGrant> grant;  // the key's own grant whose batches have now all run
  };
  // `ownGrant` is the grant the batch carried when it is the key's own.
  Settled batchCompleted(TcamReqKey const& key, bool refused,
                         std::optional<TcamGrant> const& ownGrant);

  bool outstanding(TcamReqKey const& key) const { return batches_.contains(key); }
  // Whether a batch in flight carries that grant of the key.
  bool carries(TcamReqKey const& key, GrantIdentity const& grant) const;
  auto keysInFlight() const { return std::views::keys(batches_); }

  // The key's failed grant is to be published when its last batch completes.
  void failureWaitsIs(TcamReqKey const& key) { waitingFailures_.insert(key); }
  bool failureWaits(TcamReqKey const& key) const { return waitingFailures_.contains(key); }
  // Whether one was waiting; it waits no more.
  bool failureTaken(TcamReqKey const& key) { return waitingFailures_.erase(key) != 0; }

  // The key's grant, whose batches have all run, waits for another key to publish the grant that
  // gave up some of its banks. Each key has one such grant at most.
  void releaseWaitsIs(TcamReqKey const& key, TcamGrant const& grant) {
    waitingForRelease_.insert_or_assign(key, grant);
  }
  void releaseWaitDel(TcamReqKey const& key) { waitingForRelease_.erase(key); }
  bool waitsForRelease(TcamReqKey const& key) const { return waitingForRelease_.contains(key); }
  std::map<TcamReqKey, TcamGrant> const& waitingForRelease() const { return waitingForRelease_; }

 private:
  // What one key has in flight, and what its completed batches have shown so far.
  struct KeyBatches {
    std::deque<std::optional<GrantIdentity>> carried;  // by each batch in flight, oldest first
    bool refused = false;
    std::optional<TcamGrant> grant;  // the key's own grant of the latest completed batch
  };

  std::map<TcamReqKey, KeyBatches> batches_;  // only keys with a batch in flight
  std::set<TcamReqKey> waitingFailures_;
  std::map<TcamReqKey, TcamGrant> waitingForRelease_;
};

}  // namespace Hardware::Pelo::AradTcam
