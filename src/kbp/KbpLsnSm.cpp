#include "kbp/KbpLsnSm.h"

#include "brisklog/Brisklog.h"
#include "mox/Trace.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Kbp {
namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "KbpLsnSm">;

}  // namespace

class LsnSm::MoxLsnStatus : public Mox::Reactor<LsnSm, LsnStatus::Notifiee> {};

LsnSm::LsnSm(Pelo::AradTcam::ResourceInputs const& inputs)
    : ResourceSm(ResourceType::kbpLsn, Pelo::AradTcam::allKbpLsnBanks, inputs), lsnStatus_(*this) {
  handleInitialized();
}

LsnSm::~LsnSm() { moxDoZombieReactors(true); }

LsnStatus* LsnSm::lsnStatus() const { return lsnStatus_.get(); }

void LsnSm::lsnStatusIs(Mox::Ptr<LsnStatus> const& status) { lsnStatus_.set(status); }

Mox::Ptr<LsnStatus> LsnSm::lsnStatusDel() { return lsnStatus_.remove(); }

void LsnSm::newLsnStatus(Mox::Ptr<LsnStatus> const& status) { lsnStatus_.create(status); }

LocalTcamGrant LsnSm::localGrantInit(LocalTcamGrant const& dst, TcamGrant const& src) const {
  LocalTcamGrant grant = dst;
  grant.kbpLsnAllocationIs(src.kbpLsnAllocation());
  return grant;
}

void LsnSm::handleInitialized() {
  MOX_TRACE(8, "Kbp::LsnSm::", "handleInitialized");
  beginStartUp();
  requireInputs();
  doBaseInit();
  lsnStatusIs(Mox::dynamicCast<LsnStatus>(resourceStatus()));
  requireStatus();
  for (FapId const fap : AllFapIdIter()) lsnStatus()->fapResourceStatusIs(fapLsnStatusFactory(fap));
  // The counters of all-FAP keys.
  lsnStatus()->fapResourceStatusIs(fapLsnStatusFactory(FapId::allFap()));

  std::array<LsnBankMap, FapId::numSupported> used{};
  for (TcamGrant const& grant : restoredGrants(*localStatus(), "Kbp::LsnSm::")) {
    for (FapId const fap : AllFapIdIter(grant.tcamReqKey().fapId())) {
      used.at(fap.value()) |= grant.kbpLsnAllocation();
    }
  }
  for (FapId const fap : AllFapIdIter()) {
    LsnBankMap const banksUsed = used.at(fap.value());
    BankMap const unallocated = maxBankMap().without(BankMap(banksUsed | carvedOn(fap)));
    lsnStatus()->unallocatedBanksOnFapIs(fap, unallocated);
    MOX_TRACE(1, "KbpLsn banksUsed: 0x", Mox::hex(banksUsed), ", unallocatedBanks: 0x",
              Mox::hex(unallocated), " on Fap:", Mox::hex(fap));
    Brisklog::write("KbpLsn FapId: %s, banksUsed: 0x%i, unallocatedBanks: 0x%i", fap.value(),
                    U32{banksUsed.value()}, unallocated.value());
  }
  lsnStatus()->udaBankMapIs(udaOnlyLsnBank,
                            lsnStatus()->udaBankMap(udaOnlyLsnBank) | noUdaBanksOfLsn7);
  initializedIs(true);
}

void LsnSm::requireStatus() {
  requireInputs();
  if (!lsnStatus()) lsnStatusIs(Mox::dynamicCast<LsnStatus>(resourceStatus()));
  if (!lsnStatus()) missingInput("lsnStatus");
}

// What the records of the KBP banks held on the FAP carve there, as the KBP TCAM machine published
// them: at start-up, what its replay carved.
LsnBankMap LsnSm::carvedOn(FapId fap) const {
  auto const tcam = Mox::dynamicCast<TcamStatus>(localStatus()->resource(ResourceType::kbpTcam));
  if (!tcam || !tcam->fapResourceStatus(fap)) return {};
  BankMap const held = Pelo::AradTcam::allKbpTcamBanks.without(tcam->unallocatedBanksOnFap(fap));
  return carvedLsnBanks(tcam->udaInfo().members(), held);
}

void LsnSm::doPinBanks(TcamReqKey const& tcamReqKey, TcamGrant const& published) {
  ResourceSm::doPinBanks(tcamReqKey, published);
  kbpPinned_[tcamReqKey] |= BankMap(published.kbpTcamAllocation());
}

// The KBP TCAM machine has let the key's pinned banks go already, and freed their records.
void LsnSm::doUnpinBanks(TcamReqKey const& tcamReqKey) {
  kbpPinned_.erase(tcamReqKey);
  ResourceSm::doUnpinBanks(tcamReqKey);
}

// The records of the KBP TCAM banks that grants hold on the FAP carve, and those of the banks
// pinned there where the record is still the pinning key's database's: the number of a bank that
// a refusal pinned may have gone to another database on another FAP.
BankMap LsnSm::heldOtherwise(FapId fapId) const {
  auto const tcam = Mox::dynamicCast<TcamStatus>(localStatus()->resource(ResourceType::kbpTcam));
  if (!tcam) return {};
  BankMap held;
  forEachGrantOn(*localStatus(), fapId, [&held](LocalTcamGrant const& grant) {
    held |= BankMap(grant.kbpTcamAllocation());
  });
  for (auto const& [key, banks] : kbpPinned_) {
    if (!key.fapId().isAllFap() && key.fapId() != fapId) continue;
    for (unsigned const bank : banks) {
      if (tcam->udaInfo(TcamBank(bank)).db() == key.db()) held |= BankMap::of(bank);
    }
  }
  return BankMap(carvedLsnBanks(tcam->udaInfo().members(), held));
}

int LsnSm::doTryAllocateBanks(TcamReqKey const& tcamReqKey, int banksNeeded) {
  requireStatus();
  requireFapRecords(tcamReqKey);
  FapId const fapId = tcamReqKey.fapId();
  MOX_TRACE(8, "Kbp::LsnSm::", "doTryAllocateBanks", " ", tcamReqKey.db(), " need:", banksNeeded,
            " fapId:", fapId, " free:", Mox::hex(freeBanks(fapId)));
  grantedBanksIs(BankMap(requestInUse(requestOf(tcamReqKey))));
  MOX_TRACE(8, "Kbp::LsnSm::", "doTryAllocateBanks", " ", tcamReqKey.db(), " granted ",
            grantedBanks());
  if (banksNeeded == 0) return 0;
  if (static_cast<int>(Pelo::AradTcam::countBanks(freeBanks(fapId))) < banksNeeded) {
    return banksNeeded;
  }
  if (auto const record = lsnStatus()->fapResourceStatus(fapId)) record->numAllocRequestsInc(1);
  for (unsigned const bank : freeBanks(fapId)) {
    take(tcamReqKey, BankMap::of(bank));
    if (--banksNeeded == 0) break;
  }
  return banksNeeded;
}

LocalTcamGrant LsnSm::publishDecision(TcamReqKey const& tcamReqKey,
                                      Pelo::AradTcam::Decision const& decision,
                                      LocalTcamGrant const& g) {
  MOX_TRACE(8, "Kbp::LsnSm::", "doUpdateStatus", " ", tcamReqKey.db());
  requireStatus();
  requireFapRecords(tcamReqKey);
  LocalTcamGrant result = g;
  result.kbpLsnAllocationIs(LsnBankMap(decision.granted.value()));
  publishFreeBanks(tcamReqKey, *lsnStatus());
  MOX_TRACE(8, "Kbp::LsnSm::", "doUpdateStatus", " ", tcamReqKey.db(), " granted ",
            decision.granted, " ", result);
  return result;
}

void LsnSm::doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) {
  MOX_TRACE(8, "Kbp::LsnSm::", "doEnqueueProfileUpdate", " ", tcamReqKey.db());
}

void LsnSm::doEnqueueTcamProfileDownload(Mox::Ptr<Pelo::AradTcam::TcamDownloadCmds> const&,
                                         Cmdpipe::Fapmask const&) {
  MOX_TRACE(8, "Kbp::LsnSm::", "doEnqueueTcamProfileDownload");
}

void LsnSm::doEnqueueResetBanks(Mox::Ptr<Pelo::AradTcam::TcamDownloadCmds> const&, BankMap bankMap,
                                Cmdpipe::Fapmask const& fapmask) {
  MOX_TRACE(8, "Kbp::LsnSm::", "doEnqueueResetBanks", " bankMap=0x", Mox::hex(bankMap),
            " fapmask=", fapmask);
}

}  // namespace Hardware::Kbp
