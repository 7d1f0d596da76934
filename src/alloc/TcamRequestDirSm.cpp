#include "alloc/TcamRequestDirSm.h"

#include <vector>

#include "alloc/PeloTcamAgentUnit.h"
#include "alloc/TcamRequestInputDirSm.h"
#include "brisklog/Brisklog.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The PDP databases are programmed FAP by FAP, so their requests name one FAP.
constexpr U32 firstPdpDb = 61;
constexpr U32 lastPdpDb = 65;

bool isPdpDb(Database db) {
  U32 const number = Mox::numberOf(db);
  return number >= firstPdpDb && number <= lastPdpDb;
}

}  // namespace

class TcamRequestDirSm::MoxTcamRequestDir
    : public Mox::Reactor<TcamRequestDirSm, TcamRequestDir::NotifieeConst> {
  void onRequest(TcamReqKey const& key) override {
    forward<TcamReqKey const&>(&TcamRequestDirSm::handleTcamRequest, key);
  }
  void onRequestmoxImmediate() override { forward(&TcamRequestDirSm::handleTcamRequest); }
  void onTcamKeyVersion() override { forward(&TcamRequestDirSm::handleTcamKeyVersion); }
  void onAttach() override {
    forward(&TcamRequestDirSm::handleTcamRequest);
    forward(&TcamRequestDirSm::handleTcamKeyVersion);
  }
};

TcamRequestDirSm::TcamRequestDirSm(Mox::Ptr<TcamRequestDir const> const& tcamRequestDir,
                                   Mox::Ptr<LocalConfig> const& localConfig,
                                   Mox::Ptr<LocalStatus> const& localStatus,
                                   TcamRequestInputDirSm* parentSm)
    : tcamRequestDir_(*this, tcamRequestDir),
      localConfig_(localConfig),
      localStatus_(localStatus),
      parentSm_(parentSm) {
  handleTcamRequest();
}

TcamRequestDirSm::~TcamRequestDirSm() { moxDoZombieReactors(true); }

Mox::Ptr<TcamRequestDirSm> tcamRequestDirSmFactory(
    Mox::Ptr<TcamRequestDir const> const& tcamRequestDir, Mox::Ptr<LocalConfig> const& localConfig,
    Mox::Ptr<LocalStatus> const& localStatus, TcamRequestInputDirSm* parentSm) {
  return TcamRequestDirSm::TcamRequestDirSmIs(tcamRequestDir, localConfig, localStatus, parentSm);
}

TcamRequestDir const* TcamRequestDirSm::tcamRequestDir() const { return tcamRequestDir_.get(); }

void TcamRequestDirSm::tcamRequestDirIs(Mox::Ptr<TcamRequestDir const> const& dir) {
  tcamRequestDir_.set(dir);
}

void TcamRequestDirSm::newTcamRequestDir(Mox::Ptr<TcamRequestDir const> const& dir) {
  tcamRequestDir_.create(dir);
}

Mox::Ptr<TcamRequestDir const> TcamRequestDirSm::tcamRequestDirDel() {
  return tcamRequestDir_.remove();
}

Mox::Name TcamRequestDirSm::name() const {
  return tcamRequestDir() ? tcamRequestDir()->name() : Mox::Name();
}

bool TcamRequestDirSm::isHeldBack() const {
  TcamRequestInputDirSm const* const parent = parentSm();
  return parent && !parent->allRequestorReady();
}

// The machine of a directory that was removed, or replaced under its name, keeps what it took, but
// takes nothing more from it: the client no longer speaks through that directory.
bool TcamRequestDirSm::isGone() const {
  TcamRequestInputDirSm const* const parent = parentSm();
  return parent && !parent->isPresent(*this);
}

void TcamRequestDirSm::handleTcamRequest(TcamReqKey const& tcamReqKey) {
  Mox::Ptr<TcamRequestDirSm> const self = this;
  TcamReqKey const key = tcamReqKey;
  MOX_TRACE(8, "TcamRequestDirSm::", "handleTcamRequest", " db=", key.db(), " fapId=", key.fapId());
  TcamRequest const client = tcamRequestDir() ? tcamRequestDir()->request(key) : TcamRequest();
  if (isHeldBack()) {
    MOX_TRACE(0, "Skip tcam request until all requestors agree on the tcamKeyVersion");
    return;
  }
  if (isGone()) {
    MOX_TRACE(8, "Ignoring tcam request of requestor ", name(), ", whose directory is gone");
    return;
  }
  handleRequest(key, client);
}

void TcamRequestDirSm::handleRequest(TcamReqKey const& key, TcamRequest const& client) {
  if (!isAcceptableKey(key)) return;
  LocalTcamRequest const local = localConfig_->request(key);
  LocalTcamGrant const grant = localStatus_->grant(key);
  Brisklog::write(
      "TcamRequest: db=%i requestId=%i requestor=%p inUse=%s numBanks=%i kbpTcamInUse=%i "
      "numKbpTcamBanks=%i kbpLsnInUse=%c numKbpLsnBanks=%i",
      Mox::numberOf(key.db()), client.requestId(), name(), client.inUse().value(),
      client.numBanks(), client.kbpTcamInUse().value(), client.numKbpTcamBanks(),
      client.kbpLsnInUse().value(), client.numKbpLsnBanks());
  if (isOwnedByOther(key, local, grant)) return;
  if (client.requestId() == 0) {
    withdraw(key, local, grant);
    return;
  }
  OlmTcam::TcamKeyVersion const current = localStatus_->hwPeloStatus()->tcamKeyVersion();
  if (!client.tcamKeyVersion().agreesWith(current)) {
    MOX_TRACE(0, "Ignoring tcam request. TCAM key version ", client.tcamKeyVersion(),
              " does not match expected version ", current);
    return;
  }
  if (client.requestId() == local.requestId()) {
    MOX_TRACE(8, "Restart TcamRequest: requestor: ", name(), ", ", client);
    return;
  }
  take(key, client, local);
}

// A key names one FAP or all of them; the PDP databases one.
bool TcamRequestDirSm::isAcceptableKey(TcamReqKey const& tcamReqKey) const {
  FapId const fap = tcamReqKey.fapId();
  bool const acceptable = fap.isSupported() || (fap.isAllFap() && !isPdpDb(tcamReqKey.db()));
  if (!acceptable) {
    MOX_TRACE(0, "Ignoring tcam request of requestor ", name(), " for db ", tcamReqKey.db(),
              " on fapId ", fap, ", which it may not name");
    localStatus_->numIgnoredRequestsInc(1);
  }
  return acceptable;
}

// Another requestor's request, or another owner's grant, keeps the key.
bool TcamRequestDirSm::isOwnedByOther(TcamReqKey const& tcamReqKey, LocalTcamRequest const& local,
                                      LocalTcamGrant const& grant) const {
  if (local.requestId() != 0 && local.requestor() != name()) {
    MOX_TRACE(8, "Ignoring conflicting request for ", tcamReqKey.db(), " owned by ",
              local.requestor(), " by requestor ", name());
    localStatus_->numIgnoredRequestsInc(1);
    return true;
  }
  if (grant.requestId() != 0 && grant.owner() != name()) {
    MOX_TRACE(8, "Ignoring conflicting request for ", tcamReqKey.db(), " owned by ", grant.owner(),
              " by requestor ", name());
    return true;
  }
  return false;
}

// A grant restored at start has no local request; the allocation machine is told of the key all
// the same, and releases it. Once the allocation machine has released the key, the other clients
// that asked for it while this one held it are offered it: nothing else would take their requests
// again.
void TcamRequestDirSm::withdraw(TcamReqKey const& tcamReqKey, LocalTcamRequest const& local,
                                LocalTcamGrant const& grant) {
  MOX_TRACE(8, "Deletion request for ", tcamReqKey.db());
  if (local.requestId() != 0) {
    localConfig_->requestDel(tcamReqKey);
  } else if (grant.requestId() != 0) {
    localConfig_->requestNotify(tcamReqKey);
  } else {
    return;
  }
  bool const freed =
      !localConfig_->request().contains(tcamReqKey) && !localStatus_->grant().contains(tcamReqKey);
  if (Mox::Ptr<TcamRequestInputDirSm> const parent = parentSm(); parent && freed) {
    parent->handleFreedKey(tcamReqKey);
  }
}

void TcamRequestDirSm::take(TcamReqKey const& tcamReqKey, TcamRequest const& client,
                            LocalTcamRequest const& local) {
  if (local.requestId() != 0) {
    MOX_TRACE(8, "Updated TcamRequest: requestor: ", name(), ", ", client);
    MOX_TRACE(8, "Old TcamRequest: ", static_cast<TcamRequest const&>(local));
  } else {
    MOX_TRACE(8, "New TcamRequest: requestor: ", name(), ", ", client);
  }
  if (char const* const refusal = LocalTcamRequest::refusalOf(client)) {
    ignore(tcamReqKey, refusal);
    return;
  }
  TcamRequest request = client;
  request.tcamReqKeyIs(tcamReqKey);
  localConfig_->requestIs(LocalTcamRequest(request, name()));
}

// A request that is not taken and gets no answer: the client learns of it only from the trace.
void TcamRequestDirSm::ignore(TcamReqKey const& tcamReqKey, char const* why) const {
  MOX_TRACE(0, "Ignoring tcam request of requestor ", name(), " for db ", tcamReqKey.db(),
            " fapId ", tcamReqKey.fapId(), ": ", why);
}

void TcamRequestDirSm::handleTcamRequest() {
  Mox::Ptr<TcamRequestDirSm> const self = this;
  MOX_TRACE(8, "TcamRequestDirSm::", "handleTcamRequest");
  if (isHeldBack()) {
    MOX_TRACE(0, "Skip all tcam requests until all requestors agree on the tcamKeyVersion");
    return;
  }
  if (!tcamRequestDir()) return;
  for (auto const& [key, request] : tcamRequestDir()->request()) handleCatching(key);
  // A removed directory keeps what it named when it went. What it had let go while the requests
  // were held back is still let go: nothing else would ever free the key for another client.
  bool const gone = isGone();
  for (TcamReqKey const& key : keysGoneFromDirectory()) handleCatching(key, gone);
}

void TcamRequestDirSm::directoryGone() {
  if (namedWhenGone_ || !tcamRequestDir()) return;
  namedWhenGone_.emplace();
  for (auto const& [key, request] : tcamRequestDir()->request()) namedWhenGone_->insert(key);
}

// The keys that the client holds, by a request taken from it or by a grant that a start restored,
// and that its directory does not name. The client removed them while nothing took the removal
// in: while no agent ran, while the requests were held back, or while its directory was away.
std::vector<TcamReqKey> TcamRequestDirSm::keysGoneFromDirectory() const {
  std::vector<TcamReqKey> gone;
  auto const named = [this](TcamReqKey const& key) {
    return namedWhenGone_ ? namedWhenGone_->contains(key)
                          : tcamRequestDir()->request().contains(key);
  };
  for (auto const& [key, request] : localConfig_->request()) {
    if (request.requestor() == name() && !named(key)) gone.push_back(key);
  }
  for (auto const& [key, grant] : localStatus_->grant()) {
    bool const restored = grant.requestId() != 0 && !localConfig_->request().contains(key);
    if (restored && grant.owner() == name() && !named(key)) gone.push_back(key);
  }
  return gone;
}

// One client's request that cannot be handled does not keep the others out of a pass.
void TcamRequestDirSm::handleCatching(TcamReqKey const& tcamReqKey, bool withdrawal) {
  try {
    if (withdrawal) {
      handleRequest(tcamReqKey, TcamRequest());
    } else {
      handleTcamRequest(tcamReqKey);
    }
  } catch (Mox::RangeException const& error) {
    ignore(tcamReqKey, error.what());
  }
}

void TcamRequestDirSm::handleFreedKey(TcamReqKey const& tcamReqKey) {
  Mox::Ptr<TcamRequestDirSm> const self = this;
  if (!tcamRequestDir() || tcamRequestDir()->request(tcamReqKey).requestId() == 0) return;
  handleCatching(tcamReqKey);
}

void TcamRequestDirSm::handleTcamKeyVersion() {
  Mox::Ptr<TcamRequestDirSm> const self = this;
  MOX_TRACE(8, "TcamRequestDirSm::", "handleTcamKeyVersion", " tcamKeyVersion: ",
            tcamRequestDir() ? tcamRequestDir()->tcamKeyVersion() : OlmTcam::TcamKeyVersion(),
            " Pelo tcamKeyVersion: ", localStatus_->hwPeloStatus()->tcamKeyVersion());
  if (Mox::Ptr<TcamRequestInputDirSm> const parent = parentSm()) {
    parent->handleEveryRequestIfReady();
  }
}

}  // namespace Hardware::Pelo::AradTcam
