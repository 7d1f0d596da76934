// What is published, against what the clients asked and what the agent decided: one holder for
// every bank, an answer for every request that the agent takes once the ring has drained, the
// local grants once the history has settled, and no lost withdrawal.

#include <map>

#include "support/SimulationChecks.h"
#include "support/SimulationTerms.h"

namespace AgentTest {

// What the agent has to send to the chips has reached them and been reported: nothing is queued
// or in flight, the agent has taken every completion, and no download waits for its timer.
bool SimulationChecks::drained() {
  if (!running() || !built() || !agent->cmdRingConfig() || !agent->cmdRingStatus()) return false;
  Cmdpipe::CmdRingConfig const& config = *agent->cmdRingConfig();
  Cmdpipe::CmdRingStatus const& status = *agent->cmdRingStatus();
  return config.cmdBatchCount() == 0 && status.cmdsCompletedCount() == 0 &&
         status.completedVersion() == config.enqVersion() && manager().downloadTime() == Mox::never;
}

// On each FAP, no bank of any kind is published under two keys, but for the reserved bank that
// system databases share, and no LSN bank is published as granted where the published UDA record
// of a KBP TCAM bank held there carves it. A refused batch leaves the grant it carried unpublished,
// so this holds whatever the ring refused.
void SimulationChecks::checkOneHolder() {
  GrantStatus const& published = *theSwitch().grantStatus();
  for (CardCase const& card : cardCases()) {
    for (U32 const number : card.faps) {
      for (Kind const kind : {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn}) {
        std::map<unsigned, TcamGrant> holders;
        for (auto const& [key, grant] : published.grant()) {
          if (grant.requestId() == 0 || !covers(key, fap(number))) continue;
          for (unsigned const bank : allocationOf(grant, kind)) {
            auto const [holder, alone] = holders.emplace(bank, grant);
            bool const shared =
                kind == Kind::onChip && mayShare(holder->second.tcamReqKey().db(), key.db(), bank);
            if (alone || shared) continue;
            fail(Mox::concat(nameOf(kind), " bank ", bank, " on FAP ", number,
                             " is published under two keys: ", textOf(holder->second), " and ",
                             textOf(grant)));
          }
        }
        if (kind == Kind::kbpLsn) checkNotCarved(fap(number), holders);
      }
    }
  }
}

void SimulationChecks::checkNotCarved(FapId fapId,
                                      std::map<unsigned, TcamGrant> const& lsnHolders) {
  GrantStatus const& published = *theSwitch().grantStatus();
  for (auto const& [key, grant] : published.grant()) {
    if (grant.requestId() == 0 || !covers(key, fapId)) continue;
    for (unsigned const bank : grant.kbpTcamAllocation()) {
      KbpTcamUdaInfo const info = published.udaInfo(Hardware::Kbp::TcamBank(static_cast<U8>(bank)));
      // A record of another database is the KBP check's to report.
      if (info.db() != key.db()) continue;
      for (U32 const uda : udaBanksOf(info)) {
        auto const holder = lsnHolders.find(uda / lsnUdaBanks);
        if (holder == lsnHolders.end()) continue;
        fail(Mox::concat("LSN bank ", holder->first, " on FAP ", fapId, " is published for ",
                         textOf(holder->second), " and carved for UDA bank ", uda, " of KBP bank ",
                         bank, " of ", textOf(grant)));
      }
    }
  }
}

// After a drain, every request that the agent takes has a published grant that answers it,
// granted or failed. While a client states a key version other than the platform's, every
// request waits.
void SimulationChecks::checkEveryRequestAnswered() {
  OlmTcam::TcamKeyVersion const current = platform().tcamKeyVersion();
  for (std::string const& client : clientNames()) {
    auto const dir = theSwitch().requests()->entity<TcamRequestDir>(client);
    if (dir && !dir->tcamKeyVersion().agreesWith(current)) return;
  }
  for (auto const& [client, key] : clients_.sentRequests()) {
    TcamRequest const request = clients_.clientRequest(client, key);
    TcamGrant const grant = theSwitch().grantStatus()->grant(key);
    if (!taken(client, key, request, grant) || grant.requestId() == request.requestId()) continue;
    fail(Mox::concat("request ", request.requestId(), " of ", client, " for db ",
                     Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                     " has no answer; published is ",
                     grant.requestId() == 0 ? std::string("no grant") : textOf(grant)));
  }
}

// The agent takes a request from the owner of the key's published grant, or from anyone where
// there is none and no other client may hold the key without one: a holder that lets the key go
// offers it to every other client that asks for it.
bool SimulationChecks::taken(std::string const& client, TcamReqKey const& key,
                             TcamRequest const& request, TcamGrant const& published) {
  if (!answerable(key, request, published)) return false;
  return published.requestId() != 0 ? published.owner() == client : !heldByAnother(client, key);
}

// A request that the agent answers once it holds the key: one of its key version, for a database
// with banks of its own, on a FAP that is there; a request that asks for more banks of a kind than
// there are, or that concerns two kinds with the banks that its grant holds, it ignores.
bool SimulationChecks::answerable(TcamReqKey const& key, TcamRequest const& request,
                                  TcamGrant const& published) {
  if (request.requestId() == 0 || caseOf(key.db()).kind == Kind::sharesBanks) return false;
  if (!request.tcamKeyVersion().agreesWith(platform().tcamKeyVersion())) return false;
  if (!key.fapId().isAllFap() && theSwitch().platform()->fapName(key.fapId()).empty()) return false;
  Ask::Banks const asked[] = {{request.numBanks(), BankMap(request.inUse().value())},
                              {request.numKbpTcamBanks(), BankMap(request.kbpTcamInUse().value())},
                              {request.numKbpLsnBanks(), BankMap(request.kbpLsnInUse().value())}};
  unsigned kinds = 0;
  for (Kind const kind : {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn}) {
    Ask::Banks const& banks = asked[static_cast<unsigned>(kind)];
    if (banks.count > allBanksOf(kind).numBanks()) return false;
    if (banks.count != 0 || !banks.inUse.empty() || !allocationOf(published, kind).empty()) ++kinds;
  }
  return kinds <= 1;
}

// Where the key has no published grant, another client may still hold it: by a request that the
// agent took and does not answer, by an earlier copy that its latest request, ignored, left in
// force, or from a directory that has gone, whose requests are not to be seen. A client that
// answers to none of these holds nothing without a grant, and its request is taken or refused
// with the others'.
bool SimulationChecks::heldByAnother(std::string const& client, TcamReqKey const& key) {
  return std::ranges::any_of(clientNames(), [&](std::string const& other) {
    if (other == client) return false;
    if (clients_.away(other)) return clients_.latestRequestId(other, key) != 0;
    TcamRequest const request = clients_.clientRequest(other, key);
    return request.requestId() != 0 && !answerable(key, request, TcamGrant());
  });
}

// What is published is what was decided, and the chips hold it: on every FAP, each downloaded
// once the history has settled.
void SimulationChecks::checkSettled() {
  if (!failure_.empty()) return;
  std::map<TcamReqKey, TcamGrant> local;
  for (auto const& [key, grant] : agent->localStatus()->grant()) local[key] = grant;
  std::map<TcamReqKey, TcamGrant> published;
  for (TcamGrant const& grant : publishedGrants()) published[grant.tcamReqKey()] = grant;
  if (local != published) {
    for (auto const& [key, grant] : local) {
      if (published[key] != grant) {
        fail(Mox::concat("db ", Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                         " is published as ", published[key].str(), " where it was granted ",
                         textOf(grant)));
      }
    }
    fail("a published grant has no local one");
  }
  auto const kbpTcam = Mox::dynamicCast<Hardware::Kbp::TcamStatus const>(
      agent->localStatus()->resource(ResourceType::kbpTcam));
  std::map<unsigned, KbpTcamUdaInfo> localUda;
  for (auto const& [bank, info] : kbpTcam->udaInfo()) localUda[bank.value()] = info;
  std::map<unsigned, KbpTcamUdaInfo> publishedUda;
  for (auto const& [bank, info] : theSwitch().grantStatus()->udaInfo())
    publishedUda[bank.value()] = info;
  if (localUda != publishedUda) fail("the published UDA information is not the local one");
  checkNoWithdrawalLost();
  checkChips();
}

// A client that is there and names a key no more has withdrawn it, whether an agent ran or not,
// and whatever the ring lost; one whose directory has gone keeps its grants.
void SimulationChecks::checkNoWithdrawalLost() {
  for (TcamGrant const& grant : publishedGrants()) {
    TcamReqKey const key = grant.tcamReqKey();
    bool requested = false;
    for (auto const& [name, entity] : theSwitch().requests()->entityPtr()) {
      auto const dir = Mox::dynamicCast<TcamRequestDir>(entity);
      requested = requested || (dir && dir->request(key).requestId() != 0);
    }
    bool const ownerAway = !theSwitch().requests()->entity<TcamRequestDir>(grant.owner());
    if (!requested && !ownerAway) {
      fail(Mox::concat("db ", Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                       " stays published for ", grant.owner(), ", which asks for it no more"));
    }
  }
}

}  // namespace AgentTest
