// What programming a grant, downloading all profiles and resetting unallocated banks write, and
// to which FAPs. The command batches are made from these plans.

#include <map>

#include "alloc/AradTcamSm.h"
#include "alloc/AradTcamUnit.h"
#include "alloc/InitialBanks.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The profile tables have entries 0 to 47.
constexpr U32 lastProfileEntry = 47;

Cmdpipe::Fapmask fapmaskOf(FapId fapId) {
  return fapId.isAllFap() ? Cmdpipe::Fapmask::allFaps() : Cmdpipe::Fapmask(fapId);
}

// FAPs with equal bitmaps share one reset, in the order of their lowest FAP.
BankResets grouped(std::vector<std::pair<FapId, AradBankMap>> const& resets) {
  BankResets groups;
  for (auto const& [fap, banks] : resets) {
    if (banks.empty()) continue;
    auto const group = std::ranges::find(groups, banks, &BankReset::banks);
    if (group == groups.end()) {
      groups.push_back({Cmdpipe::Fapmask(fap), banks});
    } else {
      group->faps.fapIdIs(fap, true);
    }
  }
  return groups;
}

// During a replay: the allocations and the reset banks of the grants that cover one FAP. A failed
// grant kept its banks, so its reset banks are none.
struct Coverage {
  AradBankMap allocated;
  AradBankMap reset;
};

std::array<Coverage, FapId::numSupported> coverageOf(LocalStatus const& localStatus) {
  std::array<Coverage, FapId::numSupported> coverage{};
  for (auto const& [key, grant] : localStatus.grant()) {
    if (grant.requestId() == 0) continue;
    for (FapId const fap : AllFapIdIter(key.fapId())) {
      if (!fap.isSupported()) continue;
      coverage[fap.value()].allocated |= grant.allocation();
      if (!grant.failed()) coverage[fap.value()].reset |= grant.resetBanks();
    }
  }
  return coverage;
}

// An on-chip database whose profile entries fit the tables.
bool isDownloaded(TcamDbInfo const& dbInfo, Mox::String8 const& slice) {
  if (dbInfo.storage() != DbStorage::onChip) return false;
  U32 const own = dbInfo.profileIndex().value();
  U32 const last = dbInfo.keySize() == DbKeySize::bits320 ? own + 1 : own;
  if (last <= lastProfileEntry) return true;
  MOX_TRACE(0, "AradTcamSm::", "doEnqueueTcamProfileDownload", " profile index ", own, " of db ",
            dbInfo.db(), " does not fit the profile tables of slice ", slice);
  return false;
}

}  // namespace

ProfileUpdatePlan AradTcamSm::profileUpdatePlan(TcamReqKey const& tcamReqKey) const {
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " db=", tcamReqKey.db(),
            " fapId=", tcamReqKey.fapId());
  ProfileUpdatePlan plan{localStatus()->grant(tcamReqKey), {}};
  Cmdpipe::Fapmask const keyFaps = fapmaskOf(tcamReqKey.fapId());
  for (auto const& [slice, sliceFaps] : hwPeloStatus()->fapmaskForSlice()) {
    Cmdpipe::Fapmask const share = keyFaps & sliceFaps;
    if (share.empty()) continue;
    MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " ", slice);
    Mox::Ptr<TcamDbInfo const> const dbInfo = keyDbInfoOnSlice(tcamReqKey, slice);
    if (!dbInfo || dbInfo->storage() != DbStorage::onChip) continue;
    SliceProgramming programming{slice,
                                 share,
                                 {dbInfo},
                                 resetPlan(tcamReqKey, share),
                                 hwPeloStatus()->fapType(tcamReqKey.fapId()) == FapType::banks16};
    if (Mox::Ptr<TcamSharedDbs> const group = sharedDbs(tcamReqKey.db())) {
      Mox::Ptr<TcamDbStatusDir> const sliceStatus = sliceDbStatus(*pmfInfo(), slice);
      for (auto const& [member, shares] : group->db()) {
        if (auto const memberInfo = sliceStatus->dbInfo(member)) {
          programming.profiles.push_back(memberInfo);
        }
      }
    }
    plan.slices.push_back(std::move(programming));
  }
  return plan;
}

// The slice's own information on the key's database, else the common one.
Mox::Ptr<TcamDbInfo const> AradTcamSm::keyDbInfoOnSlice(TcamReqKey const& tcamReqKey,
                                                        Mox::String8 const& slice) const {
  if (!pmfInfo()->entity<Mox::Dir>(slice)) return nullptr;
  Mox::Ptr<TcamDbStatusDir> const sliceStatus = sliceDbStatus(*pmfInfo(), slice);
  if (!sliceStatus) {
    MOX_TRACE(0, "AradTcamSm::", "doEnqueueProfileUpdate", " dbStatus does not exist for ",
              tcamReqKey.db(), " for ", slice);
    return nullptr;
  }
  Mox::Ptr<TcamDbInfo const> dbInfo = sliceStatus->dbInfo(tcamReqKey.db());
  if (!dbInfo) dbInfo = localStatus()->commonStatus()->dbInfo(tcamReqKey.db());
  if (!dbInfo) {
    MOX_TRACE(0, "AradTcamSm::", "doEnqueueProfileUpdate", " dbInfo does not exist for ",
              tcamReqKey.db(), " for ", slice);
  }
  return dbInfo;
}

// The banks to reset, FAP by FAP. A recorded grant resets what its decision released; a removed
// one what its published grant held. While all grants are replayed, a bank that some grant on the
// FAP holds is reset only by the grant that holds it, where another one released it. No bank is
// reset where another grant holds it, or where this grant kept it in use or holds it unchanged.
BankResets AradTcamSm::resetPlan(TcamReqKey const& tcamReqKey,
                                 Cmdpipe::Fapmask const& share) const {
  LocalTcamGrant const grant = localStatus()->grant(tcamReqKey);
  TcamGrant const published = localStatus()->grantStatus()->grant(tcamReqKey);
  AradBankMap const asked = grant.requestId() != 0 ? grant.resetBanks() : published.allocation();
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " grant.allocation:0x",
            Mox::hex(grant.allocation()), " resetBitmap:0x", Mox::hex(asked),
            " initialAllocBanks():0x", Mox::hex(initialAllocBanks), " initialResetBanks():0x",
            Mox::hex(initialResetBanks));

  AradBankMap kept;
  LocalTcamRequest const request = localConfig()->request(tcamReqKey);
  if (grant.requestId() != 0 && request.requestId() == grant.requestId()) kept = request.inUse();
  bool const unchanged = grant.requestId() != 0 && grant.requestId() == published.requestId() &&
                         grant.allocation() == published.allocation();
  if (unchanged) kept |= grant.allocation();

  bool const replaying = !initialAllocBanks.empty() || !initialResetBanks.empty();
  std::array<Coverage, FapId::numSupported> coverage{};
  if (replaying) coverage = coverageOf(*localStatus());
  FapBankMaps const held = heldByOtherGrants(tcamReqKey);
  std::vector<std::pair<FapId, AradBankMap>> resets;
  for (FapId const fap : share) {
    AradBankMap banks = asked;
    if (replaying) {
      Coverage const& covered = coverage.at(fap.value());
      banks = banks.without(covered.allocated) | (covered.reset & grant.allocation());
    }
    banks = banks.without(kept).without(AradBankMap(held.at(fap.value()).value()));
    resets.emplace_back(fap, banks);
  }
  BankResets groups = grouped(resets);
  for (BankReset const& group : groups) {
    if (group.banks != grant.resetBanks()) {
      MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " adjusted resetBitmap:0x",
                Mox::hex(group.banks), " fapmask ", group.faps);
    }
  }
  return groups;
}

bool AradTcamSm::staleGrant(TcamGrant const& grant, Database db) const {
  OlmTcam::TcamKeyVersion const current = hwPeloStatus()->tcamKeyVersion();
  if (grant == TcamGrant() || grant.tcamKeyVersion().agreesWith(current)) return false;
  MOX_TRACE(1, "Ignoring profile write for ", db, ". ", "TCAM key version ", grant.tcamKeyVersion(),
            " does not match the current version ", current);
  return true;
}

bool AradTcamSm::hasOwnGrant(FapId fapId, Database db) const {
  return db != Database::dbNone && localStatus()->grant({fapId, db}).requestId() != 0;
}

// Each FAP shows its own grant, else the all-FAP grant. A write for all FAPs shows the all-FAP
// grant, so the FAPs that have a grant of their own, for the database or for the primary database
// whose banks it shares, get theirs again after it.
std::vector<ProfileWrite> AradTcamSm::profileWrites(Cmdpipe::Fapmask const& fapmask, bool allFaps,
                                                    TcamDbInfo const& dbInfo) const {
  Database const db = dbInfo.db();
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileWrite", " ", db, " fapmask:", fapmask);
  std::vector<ProfileWrite> writes;
  if (allFaps) {
    TcamGrant const allFapGrant = getTcamGrant(localStatus(), FapId::allFap(), db);
    bool stale = false;
    for (FapId const fap [[maybe_unused]] : fapmask) stale = staleGrant(allFapGrant, db);
    if (stale) return writes;
    writes.push_back({FapId::allFap(), fapmask});
  }
  for (FapId const fap : fapmask) {
    bool const ownWrite = !allFaps || hasOwnGrant(fap, db) || hasOwnGrant(fap, dbInfo.primaryDb());
    if (!ownWrite || staleGrant(getTcamGrant(localStatus(), fap, db), db)) continue;
    writes.push_back({fap, Cmdpipe::Fapmask(fap)});
  }
  return writes;
}

ProfileEntries AradTcamSm::profileEntries(TcamDbInfo const& dbInfo) const {
  ProfileEntries entries{dbInfo.profileIndex(), std::nullopt};
  if (dbInfo.keySize() == DbKeySize::bits320) {
    entries.secondHalf = DbProfileIndex(static_cast<U8>(dbInfo.profileIndex().value() + 1));
  }
  return entries;
}

DownloadPlan AradTcamSm::downloadPlan(Cmdpipe::Fapmask const& fapmask) const {
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueTcamProfileDownload");
  Cmdpipe::Fapmask const faps = fapmask & Cmdpipe::Fapmask::allFaps();
  DownloadPlan plan{faps, {}};
  for (auto const& [slice, sliceFaps] : hwPeloStatus()->fapmaskForSlice()) {
    Cmdpipe::Fapmask const share = faps & sliceFaps;
    if (share.empty()) continue;
    Mox::Ptr<TcamDbStatusDir> const sliceStatus = sliceDbStatus(*pmfInfo(), slice);
    if (!sliceStatus) continue;
    SliceDownload download{slice, share, downloadedProfiles(*sliceStatus, slice), std::nullopt};
    U32 highestInUse = 0;
    for (auto const& dbInfo : download.profiles) {
      ProfileEntries const entries = profileEntries(*dbInfo);
      highestInUse = std::max<U32>(highestInUse, entries.secondHalf.value_or(entries.own).value());
    }
    if (highestInUse < lastProfileEntry) download.firstFreeEntry = highestInUse + 1;
    plan.slices.push_back(std::move(download));
  }
  return plan;
}

// The slice's on-chip databases, then the common ones that the slice has no information on. A
// database whose entries do not fit the tables is left out.
std::vector<Mox::Ptr<TcamDbInfo const>> AradTcamSm::downloadedProfiles(
    TcamDbStatusDir const& sliceStatus, Mox::String8 const& slice) const {
  std::vector<Mox::Ptr<TcamDbInfo const>> profiles;
  for (auto const& [db, dbInfo] : sliceStatus.dbInfo()) {
    if (isDownloaded(*dbInfo, slice)) profiles.push_back(dbInfo);
  }
  for (auto const& [db, dbInfo] : localStatus()->commonStatus()->dbInfo()) {
    if (!sliceStatus.dbInfo().contains(db) && isDownloaded(*dbInfo, slice)) {
      profiles.push_back(dbInfo);
    }
  }
  return profiles;
}

UnallocatedBanksReset AradTcamSm::unallocatedBanksReset(BankMap bankMap,
                                                        Cmdpipe::Fapmask const& fapmask) const {
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueResetBanks", " bankMap=0x", Mox::hex(bankMap),
            " fapmask=", fapmask);
  FapId const fap = fapmask.nextFapId(FapId(Cmdpipe::Fapmask::noFap));
  FapType const type = hwPeloStatus()->fapType(fap);
  if (type == FapType::banks14) bankMap &= allFapMaxBankMap();
  bool const wholeTcam = bankMap == allAradTcamBanks;
  return {AradBankMap(bankMap.value() & allAradTcamBanks.value()), wholeTcam,
          wholeTcam && type == FapType::banks16};
}

void AradTcamSm::doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) {
  ProfileUpdatePlan const plan = profileUpdatePlan(tcamReqKey);
  // TODO(cmds): queue one TcamReservationCmds batch tagged with the key and plan.grant. Per slice:
  // a bank block owner write per FAP of the share; for each of its profiles, the access and then
  // the PD profile write of each profileWrites(share, key is all-FAP, profile), and for a 320-bit
  // key the same pair again at profileEntries().secondHalf marked as the second half; then per
  // reset, reset block with its banks, reset block 0, an action hit per bank 0 to 11 and, where
  // resetsExtraBanks, those of banks 14 and 15. A lone NOP on the key's fapmask when no slice
  // yields a command. Then doCmdBatchEnq and the ring configuration's version increment.
  static_cast<void>(plan);
}

void AradTcamSm::doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const& cmds,
                                              Cmdpipe::Fapmask const& fapmask) {
  DownloadPlan const plan = downloadPlan(fapmask);
  // TODO(cmds): append to cmds a bank block owner write of database 0 per FAP of plan.owners; per
  // slice, the profile writes of each profile as in doEnqueueProfileUpdate (one FAP at a time),
  // then, from firstFreeEntry to entry 47, the initialisation of the access profile table (type 0)
  // and of the PD profile table (type 10) from the data buffer.
  static_cast<void>(cmds);
  static_cast<void>(plan);
}

void AradTcamSm::doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const& cmds, BankMap bankMap,
                                     Cmdpipe::Fapmask const& fapmask) {
  UnallocatedBanksReset const reset = unallocatedBanksReset(bankMap, fapmask);
  // TODO(cmds): append to cmds reset block with reset.banks, reset block 0, then either an action
  // hit per bank 0 to 11 of reset.banks, or for wholeTcam action hits of banks 0 to 3, 4 to 7 and
  // 8 to 11, of the tables _24 to _27 and, where extraBanks, of the tables of banks 14 and 15.
  static_cast<void>(cmds);
  static_cast<void>(reset);
}

}  // namespace Hardware::Pelo::AradTcam
