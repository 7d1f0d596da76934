/*
 * Keeps each group of keys as a sorted vector without duplicates. A binary search gives both the
 * place of a key and whether it is present, and a key whose FAP has no group is passed over.
 */
#include "types/GrantsByFap.h"

#include <algorithm>

#include "mox/Exception.h"

namespace Hardware::Pelo::AradTcam {

GrantsByFap::Keys* GrantsByFap::group(FapId fapId) {
  if (fapId.isAllFap()) return &allFap_;
  // The support check guards the array index, as at() throws beyond the last group.
  return fapId.isSupported() ? &oneFap_.at(fapId.value()) : nullptr;
}

void GrantsByFap::keyIs(TcamReqKey const& key) {
  Keys* const keys = group(key.fapId());
  if (!keys) return;
  auto const at = std::ranges::lower_bound(*keys, key);
  // Inserting at the lower bound keeps the order that the next search relies on.
  if (at == keys->end() || *at != key) keys->insert(at, key);
}

void GrantsByFap::keyDel(TcamReqKey const& key) {
  Keys* const keys = group(key.fapId());
  if (!keys) return;
  auto const at = std::ranges::lower_bound(*keys, key);
  if (at != keys->end() && *at == key) keys->erase(at);
}

std::span<TcamReqKey const> GrantsByFap::oneFap(FapId fapId) const {
  MOX_ASSERT(fapId.isSupported());
  return oneFap_.at(fapId.value());
}

}  // namespace Hardware::Pelo::AradTcam
