/*
 * Ties the machine to its two watched statuses and keeps the per-FAP records of free LSN banks.
 * Construction runs the start-up pass, which binds both statuses and fills the records. Later
 * operations call requireStatus first, so a status removed in between is bound again before use.
 */
#include "kbp/KbpTcamSm.h"

#include "kbp/KbpTcamUnit.h"

namespace Hardware::Kbp {

class TcamSm::MoxTcamStatus : public Mox::Reactor<TcamSm, TcamStatus::Notifiee> {};
class TcamSm::MoxLsnStatus : public Mox::Reactor<TcamSm, LsnStatus::Notifiee> {};

TcamSm::TcamSm(Pelo::AradTcam::ResourceInputs const& inputs)
    : ResourceSm(ResourceType::kbpTcam, Pelo::AradTcam::allKbpTcamBanks, inputs),
      tcamStatus_(*this),
      lsnStatus_(*this) {
  // Must stay in the body: the pass sets both watched members, which have to exist by then.
  handleInitialized();
}

TcamSm::~TcamSm() { moxDoZombieReactors(true); }

TcamStatus* TcamSm::tcamStatus() const { return tcamStatus_.get(); }

void TcamSm::tcamStatusIs(Mox::Ptr<TcamStatus> const& status) { tcamStatus_.set(status); }

LsnStatus* TcamSm::lsnStatus() const { return lsnStatus_.get(); }

void TcamSm::lsnStatusIs(Mox::Ptr<LsnStatus> const& status) { lsnStatus_.set(status); }

Mox::Ptr<TcamStatus> TcamSm::tcamStatusDel() { return tcamStatus_.remove(); }

Mox::Ptr<LsnStatus> TcamSm::lsnStatusDel() { return lsnStatus_.remove(); }

void TcamSm::newTcamStatus(Mox::Ptr<TcamStatus> const& status) { tcamStatus_.create(status); }

void TcamSm::newLsnStatus(Mox::Ptr<LsnStatus> const& status) { lsnStatus_.create(status); }

LsnBankMap TcamSm::lsnUnallocatedBanksOnFap(FapId fapId) const {
  // Starts full because each FAP only takes banks away: with {0,1} free on one FAP, {1,2} on
  // another and all on the rest, {1} remains. One FAP without a record empties the all-FAP answer.
  LsnBankMap free = LsnBankMap::run(0, LsnBank::numAllocatable);
  for (FapId const fap : Pelo::AllFapIdIter(fapId)) {
    Mox::Ptr<FapKbpTcamSmData> const record = fapKbpTcamSmData(fap);
    free &= record ? record->lsnUnallocatedBanks() : LsnBankMap();
  }
  return free;
}

void TcamSm::lsnUnallocatedBanksOnFapIs(FapId fapId, LsnBankMap bankMap) {
  // Takes one FAP, unlike the getter, so a change for all FAPs has to loop over them.
  fapKbpTcamSmDataIs(fapId)->lsnUnallocatedBanksIs(bankMap);
}

Mox::Ptr<FapKbpTcamSmData> TcamSm::fapKbpTcamSmDataIs(FapId fapId) {
  requireSupported(fapId);
  if (Mox::Ptr<FapKbpTcamSmData> record = fapKbpTcamSmData(fapId)) return record;
  return newFapKbpTcamSmData(fapId);
}

Mox::Ptr<FapKbpTcamSmData> TcamSm::newFapKbpTcamSmData(FapId fapId) {
  requireSupported(fapId);
  // A second record would replace the first and lose its free LSN banks.
  MOX_ASSERT(!fapKbpTcamSmData_.contains(fapId));
  auto record = Mox::make<FapKbpTcamSmData>(fapId);
  fapKbpTcamSmData_.put(fapId, record);
  return record;
}

void TcamSm::requireStatus() {
  // Comes first because localStatus is dereferenced below. A status that is already bound is kept.
  requireInputs();
  if (!tcamStatus()) tcamStatusIs(Mox::dynamicCast<TcamStatus>(resourceStatus()));
  if (!tcamStatus()) missingInput("tcamStatus");
  if (!lsnStatus()) {
    lsnStatusIs(Mox::dynamicCast<LsnStatus>(localStatus()->resource(ResourceType::kbpLsn)));
  }
  if (!lsnStatus()) missingInput("lsnStatus");
}

LocalTcamGrant TcamSm::localGrantInit(LocalTcamGrant const& dst,
                                      Pelo::AradTcam::TcamGrant const& src) const {
  // Only the KBP TCAM banks come from src; the rest stays as in dst.
  LocalTcamGrant grant = dst;
  grant.kbpTcamAllocationIs(src.kbpTcamAllocation());
  return grant;
}

}  // namespace Hardware::Kbp
