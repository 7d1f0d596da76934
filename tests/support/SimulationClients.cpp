/*
 * Keeps, for each client and key, the latest request sent and, for each request identifier, the
 * on-chip banks it knowingly kept. Queries set this record against the published grant: equal
 * identifiers mean that the grant answers the latest request, unequal ones that it answers another
 * and counts only in part.
 */
#include "support/SimulationClients.h"

#include "support/SimulationTerms.h"

namespace AgentTest {

U32 ClientModel::requestSent(std::string const& client, TcamReqKey const& key, Ask const& ask) {
  U32 const requestId = nextRequestId_++;
  // A garbled request may mark in use a bank that the client does not know it holds: it has
  // filled nothing there, and the agent refuses the request.
  keptOnChip_[requestId] = ask.onChip.inUse & knownBanks(client, key, Kind::onChip);
  // Only now may the entry be replaced: knownBanks above had to read the client's previous request
  // from it.
  sent_[{client, key}] = {requestId, ask};
  return requestId;
}

void ClientModel::withdrawn(std::string const& client, TcamReqKey const& key) {
  sent_[{client, key}] = {0, Ask{}};
}

void ClientModel::goes(std::string const& client) { away_.insert(client); }

void ClientModel::comesBack(std::string const& client) {
  away_.erase(client);
  for (auto& [sentKey, sent] : sent_) {
    if (sentKey.first == client) sent = {0, Ask{}};
  }
}

U32 ClientModel::latestRequestId(std::string const& client, TcamReqKey const& key) const {
  auto const sent = sent_.find({client, key});
  return sent == sent_.end() ? 0 : sent->second.first;
}

std::optional<BankMap> ClientModel::keptOnChip(U32 requestId) const {
  auto const kept = keptOnChip_.find(requestId);
  return kept == keptOnChip_.end() ? std::nullopt : std::optional(kept->second);
}

BankMap ClientModel::knownBanks(std::string const& client, TcamReqKey const& key, Kind kind) const {
  TcamGrant const published = switch_.grantStatus()->grant(key);
  auto const sent = sent_.find({client, key});
  // An absent grant has identifier 0, as a withdrawn entry does, so without the first test the two
  // would match below.
  if (published.requestId() == 0 || published.owner() != client || sent == sent_.end()) return {};
  auto [requestId, ask] = sent->second;
  BankMap const banks = allocationOf(published, kind);
  // If request 5 was granted banks 2 and 3 and request 6 keeps only 3, the client knows bank 3
  // until 6 is answered.
  return published.requestId() == requestId ? banks : banks & ask.of(kind).inUse;
}

BankMap ClientModel::filledBanks(std::string const& client, TcamReqKey const& key) const {
  TcamGrant const published = switch_.grantStatus()->grant(key);
  BankMap const known = knownBanks(client, key, Kind::onChip) & stillFilled(published);
  auto const sent = sent_.find({client, key});
  if (sent == sent_.end() || sent->second.first == published.requestId()) return known;
  auto const kept = keptOnChip_.find(sent->second.first);
  // After a withdrawal the identifier is 0, which no request has since they count from 1, so
  // nothing is filled.
  return kept == keptOnChip_.end() ? BankMap() : known & kept->second;
}

BankMap ClientModel::stillFilled(TcamGrant const& published) const {
  auto const standing = keptOnChip_.find(published.requestId());
  if (published.errorCode() != TcamAllocationResult::noDbInfo || standing == keptOnChip_.end())
    return allBanksOf(Kind::onChip);
  return standing->second;
}

std::vector<std::pair<std::string, TcamReqKey>> ClientModel::sentRequests() const {
  std::vector<std::pair<std::string, TcamReqKey>> sent;
  for (std::string const& client : clientNames()) {
    auto const dir = switch_.requests()->entity<TcamRequestDir>(client);
    if (!dir) continue;
    for (auto const& [key, request] : dir->request()) sent.emplace_back(client, key);
  }
  return sent;
}

TcamRequest ClientModel::clientRequest(std::string const& client, TcamReqKey const& key) const {
  auto const dir = switch_.requests()->entity<TcamRequestDir>(client);
  return dir ? dir->request(key) : TcamRequest();
}

}  // namespace AgentTest
