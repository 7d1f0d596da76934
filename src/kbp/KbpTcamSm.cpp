#include "kbp/KbpTcamSm.h"

#include "kbp/KbpMachine.h"
#include "kbp/KbpTcamUnit.h"

namespace Hardware::Kbp {

class TcamSm::MoxTcamStatus : public Mox::Reactor<TcamSm, TcamStatus::Notifiee> {};
class TcamSm::MoxLsnStatus : public Mox::Reactor<TcamSm, LsnStatus::Notifiee> {};

TcamSm::TcamSm(Mox::Ptr<LocalConfig const> const& localConfig,
               Mox::Ptr<LocalStatus> const& localStatus, Mox::Ptr<Mox::Dir const> const& pmfInfo,
               Mox::Ptr<Pelo::Status const> const& hwPeloStatus,
               Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig)
    : ResourceSm(ResourceType::kbpTcam), tcamStatus_(*this), lsnStatus_(*this) {
  maxBankMapIs(Pelo::AradTcam::allKbpTcamBanks);
  localConfigIs(localConfig);
  localStatusIs(localStatus);
  pmfInfoIs(pmfInfo);
  hwPeloStatusIs(hwPeloStatus);
  cmdRingConfigIs(cmdRingConfig);
  handleInitialized();
}

TcamSm::~TcamSm() { moxDoZombieReactors(true); }

Mox::Ptr<TcamSm> tcamSmFactory(Mox::Ptr<LocalConfig const> const& localConfig,
                               Mox::Ptr<LocalStatus> const& localStatus,
                               Mox::Ptr<Mox::Dir const> const& pmfInfo,
                               Mox::Ptr<Pelo::Status const> const& hwPeloStatus,
                               Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig) {
  return startedMachine<TcamSm>(localConfig, localStatus, pmfInfo, hwPeloStatus, cmdRingConfig);
}

TcamStatus* TcamSm::tcamStatus() const { return tcamStatus_.get(); }

void TcamSm::tcamStatusIs(Mox::Ptr<TcamStatus> const& status) { tcamStatus_.set(status); }

LsnStatus* TcamSm::lsnStatus() const { return lsnStatus_.get(); }

void TcamSm::lsnStatusIs(Mox::Ptr<LsnStatus> const& status) { lsnStatus_.set(status); }

LsnBankMap TcamSm::lsnUnallocatedBanksOnFap(FapId fapId) const {
  LsnBankMap free = LsnBankMap::run(0, LsnBank::numAllocatable);
  for (FapId const fap : Pelo::AllFapIdIter(fapId)) free &= lsnUnallocatedBanks_.at(fap.value());
  return free;
}

void TcamSm::lsnUnallocatedBanksOnFapIs(FapId fapId, LsnBankMap bankMap) {
  MOX_ASSERT(fapId != FapId::allFap());
  lsnUnallocatedBanks_.at(fapId.value()) = bankMap;
}

LocalTcamGrant TcamSm::localGrantInit(LocalTcamGrant const& dst,
                                      Pelo::AradTcam::TcamGrant const& src) const {
  LocalTcamGrant grant = dst;
  grant.kbpTcamAllocationIs(src.kbpTcamAllocation());
  return grant;
}

}  // namespace Hardware::Kbp
