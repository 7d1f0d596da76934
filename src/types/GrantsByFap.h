#pragma once

#include <array>
#include <span>
#include <vector>

#include "pelo/TcamReqKey.h"

namespace Hardware::Pelo::AradTcam {

// The keys of the recorded grants, grouped by the FAPs that they cover: one group per FAP 0 to 95
// for the one-FAP keys, and one for the all-FAP keys. What the grants on a FAP hold is then found
// among that FAP's few grants and the all-FAP ones, not among every grant of the chassis. A key of
// no FAP 0 to 95 covers none, and has no group. The local status owns it and changes it with its
// grant collection, before each notification of a change, so that every handler sees both alike.
class GrantsByFap {
 public:
  // Adding a key that is present, or removing one that is absent, changes nothing.
  void keyIs(TcamReqKey const& key);
  void keyDel(TcamReqKey const& key);

  // The one-FAP keys of a FAP 0 to 95, in ascending order.
  std::span<TcamReqKey const> oneFap(FapId fapId) const;
  // The all-FAP keys, in ascending order.
  std::span<TcamReqKey const> allFap() const { return allFap_; }

 private:
  using Keys = std::vector<TcamReqKey>;

  Keys* group(FapId fapId);

  std::array<Keys, FapId::numSupported> oneFap_;
  Keys allFap_;
};

}  // namespace Hardware::Pelo::AradTcam
