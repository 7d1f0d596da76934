#pragma once

#include <optional>
#include <set>
#include <vector>

#include "mox/StateMachine.h"
#include "pelo/TcamRequestDir.h"
#include "types/LocalConfig.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

class TcamRequestInputDirSm;

// The intake of one client's request directory: for each key it holds the request back, refuses
// it, deletes it or copies it into the local configuration, with the directory's name as its
// requestor. A key belongs to the client whose request was taken first until that client
// withdraws it; then the other clients' requests for it are offered it. The intake machine owns
// it.
class TcamRequestDirSm : public Mox::StateMachine {
 public:
  // Builds the machine with its constructor's inputs, then switches its notifications on.
  static Mox::Ptr<TcamRequestDirSm> TcamRequestDirSmIs(auto const&... inputs) {
    return Mox::startedMachine<TcamRequestDirSm>(inputs...);
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamRequestDirSm>;
  using _Type = Mox::TypeOf<TcamRequestDirSm>;

  class MoxTcamRequestDir;

  // Takes the directory's requests before it returns.
  TcamRequestDirSm(Mox::Ptr<TcamRequestDir const> const& tcamRequestDir,
                   Mox::Ptr<LocalConfig> const& localConfig,
                   Mox::Ptr<LocalStatus> const& localStatus, TcamRequestInputDirSm* parentSm);
  ~TcamRequestDirSm() override;

  TcamRequestDir const* tcamRequestDir() const;
  // Another directory is taken in at once, as the reactor takes any new directory in; the first
  // one, and the removal, run no pass. The removal hands back the directory it watched.
  void tcamRequestDirIs(Mox::Ptr<TcamRequestDir const> const& dir);
  void newTcamRequestDir(Mox::Ptr<TcamRequestDir const> const& dir);
  Mox::Ptr<TcamRequestDir const> tcamRequestDirDel();
  Mox::Ptr<LocalConfig> const& localConfig() const { return localConfig_; }
  Mox::Ptr<LocalStatus> const& localStatus() const { return localStatus_; }
  TcamRequestInputDirSm* parentSm() const { return parentSm_.get(); }

  // The requestor: the directory's name.
  Mox::Name name() const;

  // A request of more banks than a FAP has is ignored, with a trace, wherever it comes from.
  void handleTcamRequest(TcamReqKey const& tcamReqKey);
  // Every request of the directory, and the withdrawal of every key that the client holds and its
  // directory no longer names.
  void handleTcamRequest();
  // When every requestor agrees on the key version, every client's requests are taken again.
  void handleTcamKeyVersion();
  // Another client let the key go: the request that the directory names for it, if any, is taken
  // as at its change.
  void handleFreedKey(TcamReqKey const& tcamReqKey);
  // The directory has left the input directory: the keys that it names now are those it keeps. A
  // write into it later changes nothing.
  void directoryGone();

 private:
  bool isHeldBack() const;
  bool isGone() const;
  bool isAcceptableKey(TcamReqKey const& tcamReqKey) const;
  bool isOwnedByOther(TcamReqKey const& tcamReqKey, LocalTcamRequest const& local,
                      LocalTcamGrant const& grant) const;
  void withdraw(TcamReqKey const& tcamReqKey, LocalTcamRequest const& local,
                LocalTcamGrant const& grant);
  void take(TcamReqKey const& tcamReqKey, TcamRequest const& client, LocalTcamRequest const& local);
  void ignore(TcamReqKey const& tcamReqKey, char const* why) const;
  // What the client asks under the key, once the machine may take it; a withdrawal with no request.
  void handleRequest(TcamReqKey const& tcamReqKey, TcamRequest const& client);
  // `withdrawal`: the key is let go, whatever the directory says of it now.
  void handleCatching(TcamReqKey const& tcamReqKey, bool withdrawal = false);
  std::vector<TcamReqKey> keysGoneFromDirectory() const;

  Mox::Watched<TcamRequestDir const, MoxTcamRequestDir> tcamRequestDir_;
  Mox::Ptr<LocalConfig> localConfig_;
  Mox::Ptr<LocalStatus> localStatus_;
  Mox::WeakPtr<TcamRequestInputDirSm> parentSm_;       // the parent owns this machine
  std::optional<std::set<TcamReqKey>> namedWhenGone_;  // set once the directory has gone
};

Mox::Ptr<TcamRequestDirSm> tcamRequestDirSmFactory(
    Mox::Ptr<TcamRequestDir const> const& tcamRequestDir, Mox::Ptr<LocalConfig> const& localConfig,
    Mox::Ptr<LocalStatus> const& localStatus, TcamRequestInputDirSm* parentSm);

}  // namespace Hardware::Pelo::AradTcam
