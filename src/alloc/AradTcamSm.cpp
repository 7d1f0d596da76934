/*
 * Builds and tears down the on-chip machine and keeps its groups of databases that share banks.
 * Construction ends with the start-up replay, which in turn calls updateTcamSharedDbs to fill the
 * groups, from the common information first and then from each slice that has its own.
 */
#include "alloc/AradTcamSm.h"

#include "alloc/AradTcamUnit.h"

namespace Hardware::Pelo::AradTcam {

AradTcamSm::AradTcamSm(ResourceInputs const& inputs)
    : ResourceSm(ResourceType::aradTcam, allAradTcamBanks, inputs),
      allFapMaxBankMap_(BankMap::run(0, banksOfFapType3)) {
  handleInitialized();
}

AradTcamSm::~AradTcamSm() {
  moxDoZombieReactors(true);
  sharedDbsDelAll();
}

LocalTcamGrant AradTcamSm::localGrantInit(LocalTcamGrant const& dst, TcamGrant const& src) const {
  // Only the allocation comes from `src`; every other field keeps the value it has in `dst`.
  LocalTcamGrant grant = dst;
  grant.allocationIs(src.allocation());
  return grant;
}

bool AradTcamSm::hasFapOfType(TcamReqKey const& tcamReqKey, FapType type) const {
  if (hwPeloStatus()->fapType(tcamReqKey.fapId()) == type) return true;
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    if (hwPeloStatus()->fapType(fap) == type) return true;
  }
  return false;
}

Mox::Ptr<TcamSharedDbs> AradTcamSm::sharedDbsIs(Database primaryDb) {
  // An existing group is returned as it is, so members added through an earlier database or slice
  // stay in it.
  if (Mox::Ptr<TcamSharedDbs> group = sharedDbs(primaryDb)) return group;
  auto group = Mox::make<TcamSharedDbs>(primaryDb);
  sharedDbs_.put(primaryDb, group);
  return group;
}

void AradTcamSm::requireStatus() {
  requireInputs();
  if (!aradTcamStatus()) aradTcamStatusIs(Mox::dynamicCast<AradTcamStatus>(resourceStatus()));
  if (!aradTcamStatus()) missingInput("aradTcamStatus");
}

void AradTcamSm::updateTcamSharedDbs() {
  MOX_TRACE(8, "AradTcamSm::", "updateTcamSharedDbs");
  requireInputs();
  addSharedDbs(*localStatus()->commonStatus());
  Mox::Dir const& pmfInfoDir = *localStatus()->pmfInfoDir();
  for (auto const& [slice, entry] : pmfInfoDir.entityPtr()) {
    if (auto const dbStatus = sliceDbStatus(pmfInfoDir, slice)) addSharedDbs(*dbStatus);
  }
}

void AradTcamSm::addSharedDbs(TcamDbStatusDir const& dbStatus) {
  for (auto const& [db, info] : dbStatus.dbInfo()) {
    // A database without a primary joins no group; otherwise all such databases would be gathered
    // under dbNone as if they shared banks.
    if (info->primaryDb() == Database::dbNone) continue;
    sharedDbsIs(info->primaryDb())->dbIs(db, true);
  }
}

}  // namespace Hardware::Pelo::AradTcam
