#pragma once

#include <optional>
#include <vector>

#include "alloc/ResourceDir.h"
#include "alloc/StartUpOnce.h"
#include "mox/StateMachine.h"
#include "pelo/Status.h"
#include "types/LocalConfig.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// Turns the requests of the local configuration into the grants of the local status, with the
// help of the resource machines. It decides a key when its request changes, at a full pass, and
// when the slice of its FAP becomes ready; at start it restores the published grants. Apart from
// that start, it is the only writer of the local grants. The start-up machine owns it.
class TcamAllocationSm : public Mox::StateMachine {
 public:
  // Builds the machine with its constructor's inputs, then switches its notifications on.
  static Mox::Ptr<TcamAllocationSm> TcamAllocationSmIs(auto const&... inputs) {
    return Mox::startedMachine<TcamAllocationSm>(inputs...);
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamAllocationSm>;
  using _Type = Mox::TypeOf<TcamAllocationSm>;

  class MoxLocalConfig;
  class MoxLocalStatus;
  class MoxHwPeloStatus;

  // Restores the published grants before it returns, and decides no request.
  TcamAllocationSm(Mox::Ptr<LocalConfig const> const& localConfig,
                   Mox::Ptr<LocalStatus> const& localStatus,
                   Mox::Ptr<ResourceDir> const& resourceDir);
  ~TcamAllocationSm() override;

  // A new local configuration has its requests decided, as the reactor decides those of any new
  // one; the other setters and the removals run no handler, and a removal hands back the input it
  // watched. Without a local configuration or status a handler refuses to run.
  LocalConfig const* localConfig() const;
  void localConfigIs(Mox::Ptr<LocalConfig const> const& localConfig);
  Mox::Ptr<LocalConfig const> localConfigDel();
  LocalStatus* localStatus() const;
  void localStatusIs(Mox::Ptr<LocalStatus> const& localStatus);
  Mox::Ptr<LocalStatus> localStatusDel();
  Mox::Ptr<ResourceDir> const& resourceDir() const { return resourceDir_; }
  Status const* hwPeloStatus() const;
  void hwPeloStatusIs(Mox::Ptr<Status const> const& status);
  Mox::Ptr<Status const> hwPeloStatusDel();
  // Each makes the first reactor on its input, which runs no handler.
  void newLocalConfig(Mox::Ptr<LocalConfig const> const& localConfig);
  void newLocalStatus(Mox::Ptr<LocalStatus> const& localStatus);
  void newHwPeloStatus(Mox::Ptr<Status const> const& status);
  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  // Records the published grants of the current key version as local grants. Only the
  // constructor's call runs; a later one is refused.
  void handleInitialized();

  // A slice whose slot is ready has its database information copied, and the requests of its
  // FAPs, and all all-FAP requests, are decided again.
  void handleSlotInfo(Mox::String8 const& sliceName);

  // Decides one key. Forcing decides even a request that has been decided already.
  void tryHandleTcamRequest(TcamReqKey const& tcamReqKey, bool forceRequestEvaluation);
  void handleTcamRequest(TcamReqKey const& tcamReqKey);
  void handleTcamRequest();

 private:
  // The request under a key, the grant recorded under it, and the information on its database,
  // which a withdrawal does not need and does not look up.
  struct Case {
    TcamReqKey key;
    LocalTcamRequest request;
    LocalTcamGrant grant;
    Mox::Ptr<LocalDbInfo const> dbInfo;
  };

  void requireInputs() const;
  ResourceDir::Walk machines() const;
  bool isReady(Case const& c) const;
  bool isDecided(Case const& c, bool forceRequestEvaluation) const;
  void deleteGrant(TcamReqKey const& tcamReqKey);
  bool conflicts(Case const& c);
  bool reissues(Case const& c);
  std::optional<Mox::Ptr<ResourceSm>> concernedMachine(Case const& c);
  void allocate(Case const& c);
  TcamAllocationResult resultWithoutBanks(Case const& c) const;
  static LocalTcamGrant decide(ResourceSm& machine, Case const& c);
  static LocalTcamGrant grantOf(Case const& c, TcamAllocationResult result);
  void retrySlice(Mox::String8 const& sliceName);

  Mox::Watched<LocalConfig const, MoxLocalConfig> localConfig_;
  Mox::Watched<LocalStatus, MoxLocalStatus> localStatus_;
  Mox::Ptr<ResourceDir> resourceDir_;
  Mox::Watched<Status const, MoxHwPeloStatus> hwPeloStatus_;
  bool initialized_ = false;
  StartUpOnce startUp_;
};

Mox::Ptr<TcamAllocationSm> tcamAllocationSmFactory(Mox::Ptr<LocalConfig const> const& localConfig,
                                                   Mox::Ptr<LocalStatus> const& localStatus,
                                                   Mox::Ptr<ResourceDir> const& resourceDir);

}  // namespace Hardware::Pelo::AradTcam
