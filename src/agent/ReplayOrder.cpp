#include "agent/ReplayOrder.h"

#include <array>
#include <set>

#include "agent/HandOver.h"
#include "types/KbpStatus.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// Calls `visit` with each bank that `banks` holds on each FAP 0 to 95 of the key.
template <class Visit>
void forEachBank(TcamReqKey const& key, Holding banks, Visit const& visit) {
  if (banks == 0) return;
  for (FapId const fap : AllFapIdIter(key.fapId())) {
    if (!fap.isSupported()) continue;
    for (unsigned bit = 0; bit < holdingBits; ++bit) {
      if ((banks >> bit & 1) != 0) visit(fap.value(), bit);
    }
  }
}

// For each key, the keys that it waits for, and the keys that wait for it.
struct Dependencies {
  std::vector<std::set<std::size_t>> waitsFor;
  std::vector<std::vector<std::size_t>> followers;
};

Dependencies dependenciesOf(std::vector<TcamReqKey> const& keys,
                            std::vector<HandOver> const& changes) {
  // By FAP and bank, the keys that give the bank up there.
  std::vector<std::array<std::vector<std::size_t>, holdingBits>> givers(FapId::numSupported);
  for (std::size_t index = 0; index < keys.size(); ++index) {
    forEachBank(keys[index], changes[index].gives,
                [&](U32 fap, unsigned bit) { givers[fap][bit].push_back(index); });
  }
  Dependencies dependencies{std::vector<std::set<std::size_t>>(keys.size()),
                            std::vector<std::vector<std::size_t>>(keys.size())};
  for (std::size_t index = 0; index < keys.size(); ++index) {
    forEachBank(keys[index], changes[index].takes, [&](U32 fap, unsigned bit) {
      for (std::size_t const giver : givers[fap][bit]) {
        if (giver != index && dependencies.waitsFor[index].insert(giver).second) {
          dependencies.followers[giver].push_back(index);
        }
      }
    });
  }
  return dependencies;
}

// Each time the first key in the given order that waits for none left, or the first left where
// every one waits.
std::vector<TcamReqKey> ordered(std::vector<TcamReqKey> const& keys, Dependencies dependencies) {
  std::set<std::size_t> left;
  std::set<std::size_t> ready;
  for (std::size_t index = 0; index < keys.size(); ++index) {
    left.insert(index);
    if (dependencies.waitsFor[index].empty()) ready.insert(index);
  }
  std::vector<TcamReqKey> order;
  while (!left.empty()) {
    std::size_t const next = ready.empty() ? *left.begin() : *ready.begin();
    ready.erase(next);
    left.erase(next);
    order.push_back(keys[next]);
    for (std::size_t const follower : dependencies.followers[next]) {
      std::set<std::size_t>& waits = dependencies.waitsFor[follower];
      waits.erase(next);
      if (waits.empty() && left.contains(follower)) ready.insert(follower);
    }
  }
  return order;
}

}  // namespace

std::vector<TcamReqKey> replayOrder(std::vector<TcamReqKey> const& keys,
                                    LocalStatus const& localStatus,
                                    GrantStatus const& grantStatus) {
  auto const kbpStatus =
      Mox::dynamicCast<Kbp::TcamStatus const>(localStatus.resource(ResourceType::kbpTcam));
  static Kbp::UdaInfos const none;
  Kbp::UdaInfos const& localRecords = kbpStatus ? kbpStatus->udaInfo().members() : none;
  std::vector<HandOver> changes;
  bool anyTakes = false;
  for (TcamReqKey const& key : keys) {
    changes.push_back(handOverOf(grantStatus.grant(key), grantStatus.udaInfo().members(),
                                 localStatus.grant(key), localRecords));
    anyTakes = anyTakes || changes.back().takes != 0;
  }
  if (!anyTakes) return keys;
  return ordered(keys, dependenciesOf(keys, changes));
}

}  // namespace Hardware::Pelo::AradTcam
