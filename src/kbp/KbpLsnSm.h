#pragma once

#include <map>

#include "alloc/ResourceSm.h"
#include "kbp/KbpUda.h"
#include "types/KbpStatus.h"

namespace Hardware::Kbp {

// The resource machine of the external TCAM's LSN banks 0 to 6: first fit from bank 0, on one FAP
// or on all. It publishes each FAP's free LSN banks, which leave out those that the KBP TCAM
// machine has carved there for UDA banks, and it queues no commands. There is one; the resource
// directory owns it.
class LsnSm : public Pelo::AradTcam::ResourceSm {
 public:
  // Only holds its input: the machine acts when it is called, never on a change.
  class MoxLsnStatus;

  // Runs the start-up pass before it returns. The KBP TCAM machine is built first.
  explicit LsnSm(Pelo::AradTcam::ResourceInputs const& inputs);
  ~LsnSm() override;

  // Builds the machine from its five inputs, then switches its notifications on.
  static Mox::Ptr<LsnSm> LsnSmIs(auto const&... inputs) {
    return Pelo::AradTcam::resourceSmFactory<LsnSm>(inputs...);
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LsnSm>;
  using _Type = Mox::TypeOf<LsnSm>;

  // The same object as resourceStatus. The removal hands back the status it watched and runs no
  // handler; the next operation binds the status again.
  LsnStatus* lsnStatus() const;
  void lsnStatusIs(Mox::Ptr<LsnStatus> const& status);
  Mox::Ptr<LsnStatus> lsnStatusDel();
  // Makes the first reactor on the status, which runs no handler.
  void newLsnStatus(Mox::Ptr<LsnStatus> const& status);

  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  // The start-up pass: fresh per-FAP records and free banks rebuilt from the published grants and
  // the UDA records, and LSN bank 7's offsets 24 to 31 marked in use.
  void handleInitialized();

  BankMap requestInUse(Pelo::AradTcam::TcamRequest const& r) const override {
    return BankMap(r.kbpLsnInUse());
  }
  U32 requestNumBanks(Pelo::AradTcam::TcamRequest const& r) const override {
    return r.numKbpLsnBanks();
  }
  BankMap grantAllocation(TcamGrant const& g) const override {
    return BankMap(g.kbpLsnAllocation());
  }
  U32 grantNumBanks(TcamGrant const& g) const override { return g.kbpLsnAllocation().numBanks(); }
  Pelo::AradTcam::LocalTcamGrant localGrantInit(Pelo::AradTcam::LocalTcamGrant const& dst,
                                                TcamGrant const& src) const override;

  int doTryAllocateBanks(Pelo::AradTcam::TcamReqKey const& tcamReqKey, int banksNeeded) override;
  Pelo::AradTcam::LocalTcamGrant publishDecision(Pelo::AradTcam::TcamReqKey const& tcamReqKey,
                                                 Pelo::AradTcam::Decision const& decision,
                                                 Pelo::AradTcam::LocalTcamGrant const& g) override;

  // Beside the LSN banks, each keeps the pinned grant's KBP TCAM banks: their records carve their
  // LSN banks on the key's FAPs until the pin goes.
  void doPinBanks(Pelo::AradTcam::TcamReqKey const& tcamReqKey,
                  TcamGrant const& published) override;
  void doUnpinBanks(Pelo::AradTcam::TcamReqKey const& tcamReqKey) override;

  // LSN banks need no programming.
  void doEnqueueProfileUpdate(Pelo::AradTcam::TcamReqKey const& tcamReqKey) override;
  void doEnqueueTcamProfileDownload(Mox::Ptr<Pelo::AradTcam::TcamDownloadCmds> const& cmds,
                                    Cmdpipe::Fapmask const& fapmask) override;
  void doEnqueueResetBanks(Mox::Ptr<Pelo::AradTcam::TcamDownloadCmds> const& cmds, BankMap bankMap,
                           Cmdpipe::Fapmask const& fapmask) override;

 protected:
  // The LSN banks that UDA records carve on the FAP.
  BankMap heldOtherwise(FapId fapId) const override;

 private:
  // The LSN status, bound again where reflection cleared it.
  void requireStatus();
  LsnBankMap carvedOn(FapId fap) const;

  Mox::Watched<LsnStatus, MoxLsnStatus> lsnStatus_;
  // The KBP TCAM banks of the grants that refusals pinned, by key.
  std::map<Pelo::AradTcam::TcamReqKey, BankMap> kbpPinned_;
  bool initialized_ = false;
};

// The LSN machine, built from its five inputs and started.
inline constexpr auto& lsnSmFactory = Pelo::AradTcam::resourceSmFactory<LsnSm>;

}  // namespace Hardware::Kbp
