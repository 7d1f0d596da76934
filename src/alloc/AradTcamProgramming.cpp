// What programming a grant, downloading all profiles and resetting unallocated banks write, and
// to which FAPs. The command batches are made from these plans.

#include <algorithm>

#include "alloc/AradTcamSm.h"
#include "alloc/AradTcamUnit.h"
#include "types/GrantIdentity.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The profile tables have entries 0 to 47.
constexpr U32 lastProfileEntry = 47;

// The FAPs of `faps` with equal banks share one reset, in the order of their lowest FAP. FAPs with
// no banks to reset form a group too.
BankResets grouped(Cmdpipe::Fapmask const& faps, FapResets const& resets) {
  BankResets groups;
  for (FapId const fap : faps) {
    AradBankMap const banks = resets.at(fap.value());
    auto const group = std::ranges::find(groups, banks, &BankReset::banks);
    if (group == groups.end()) {
      groups.push_back({Cmdpipe::Fapmask(fap), banks});
    } else {
      group->faps.fapIdIs(fap, true);
    }
  }
  return groups;
}

// During a replay: the allocations and the reset banks of the grants that cover one FAP, and the
// banks that they hold as their keys' published grants did. A failed grant kept its banks, so its
// reset banks are none.
struct Coverage {
  AradBankMap allocated;
  AradBankMap reset;
  AradBankMap publishedToo;
};

std::array<Coverage, FapId::numSupported> coverageOf(LocalStatus const& localStatus) {
  std::array<Coverage, FapId::numSupported> coverage{};
  for (auto const& [key, grant] : localStatus.grant()) {
    if (grant.requestId() == 0) continue;
    AradBankMap const publishedToo =
        grant.allocation() & localStatus.grantStatus()->grant(key).allocation();
    for (FapId const fap : AllFapIdIter(key.fapId())) {
      if (!fap.isSupported()) continue;
      coverage[fap.value()].allocated |= grant.allocation();
      coverage[fap.value()].publishedToo |= publishedToo;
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
  LocalTcamGrant const grant = localStatus()->grant(tcamReqKey);
  TcamGrant const published = localStatus()->grantStatus()->grant(tcamReqKey);
  AradBankMap const asked = banksToReset(tcamReqKey, grant, published);
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " grant.allocation:0x",
            Mox::hex(grant.allocation()), " resetBitmap:0x", Mox::hex(asked),
            " initialAllocBanks():0x", Mox::hex(replay().value_or(ReplayBanks()).allocated),
            " initialResetBanks():0x", Mox::hex(replay().value_or(ReplayBanks()).reset));
  ProfileUpdatePlan plan{grant, fapmaskOf(tcamReqKey.fapId())};
  Cmdpipe::Fapmask const faps = plan.faps & Cmdpipe::Fapmask::allFaps();
  plan.resets = resetsPerFap(tcamReqKey, grant, published, asked, faps);
  for (BankReset const& group : grouped(faps, plan.resets)) {
    if (group.banks != asked) {
      MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " adjusted resetBitmap:0x",
                Mox::hex(group.banks), " fapmask ", group.faps);
    }
  }
  return plan;
}

std::optional<SliceProgramming> AradTcamSm::sliceProgramming(
    TcamReqKey const& tcamReqKey, ProfileUpdatePlan const& plan, Mox::String8 const& slice,
    Cmdpipe::Fapmask const& sliceFaps) const {
  Cmdpipe::Fapmask const share = plan.faps & sliceFaps;
  if (share.empty()) return std::nullopt;
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " ", slice);
  Mox::Ptr<TcamDbInfo const> const dbInfo =
      dbInfoOnSlice(*localStatus(), *pmfInfo(), tcamReqKey.db(), slice, "AradTcamSm::");
  if (!dbInfo || dbInfo->storage() != DbStorage::onChip) return std::nullopt;
  BankResets resets = grouped(share, plan.resets);
  std::erase_if(resets, [](BankReset const& reset) { return reset.banks.empty(); });
  SliceProgramming programming{share,
                               {dbInfo},
                               std::move(resets),
                               hwPeloStatus()->fapType(tcamReqKey.fapId()) == FapType::banks16};
  if (Mox::Ptr<TcamSharedDbs> const group = sharedDbs(tcamReqKey.db())) {
    Mox::Ptr<TcamDbStatusDir> const sliceStatus = sliceDbStatus(*pmfInfo(), slice);
    for (auto const& [member, shares] : group->db()) {
      if (auto const memberInfo = localStatus()->sliceDbInfo(*sliceStatus, member)) {
        programming.profiles.push_back(memberInfo);
      }
    }
  }
  return programming;
}

// The banks that the key's batches have programmed, as far as they were published, or may still
// program: a grant grown while its batch was in flight holds banks that were never published, and
// a refused batch may have left any bank of the published grant, which stays pinned, in any state.
AradBankMap AradTcamSm::programmedBanks(TcamReqKey const& tcamReqKey,
                                        TcamGrant const& published) const {
  auto const latest = programmed_.find(tcamReqKey);
  return published.allocation() | AradBankMap(pinnedBanksOf(tcamReqKey).value()) |
         (latest == programmed_.end() ? AradBankMap() : latest->second);
}

// A published failure shows the banks that the key had before its request was decided, filled
// for the grant that held them: only a grant that failed as well finds its own banks in it. A
// request refused twice is answered so, while its grant, programmed again under the same
// request, is not yet on the chips.
bool AradTcamSm::publishedFor(LocalTcamGrant const& grant, TcamGrant const& published) {
  return identityOf(grant) == identityOf(published) && (grant.failed() || !published.failed());
}

// A recorded grant resets what its decision released, a removed one what its published grant held;
// either way also what the key's batches programmed and the grant no longer holds. A grant that
// answers another request than the published one also resets the published banks that it takes
// over: their holder filled them, and the batch that was to reset them, its withdrawal's, may yet
// be refused while this one runs, which then overtakes it.
AradBankMap AradTcamSm::banksToReset(TcamReqKey const& tcamReqKey, LocalTcamGrant const& grant,
                                     TcamGrant const& published) const {
  AradBankMap const programmed = programmedBanks(tcamReqKey, published);
  if (grant.requestId() == 0) return programmed;
  AradBankMap const takenOver =
      publishedFor(grant, published) ? AradBankMap() : grant.allocation() & published.allocation();
  return grant.resetBanks() | programmed.without(grant.allocation()) | takenOver;
}

// While all grants are replayed, a bank that some grant on the FAP holds is reset by the grant
// that holds it, where another one released it. No bank is reset where another grant holds it,
// or where this grant kept it in use or holds it unchanged, with one exception below. The batches
// of a stopped agent are lost, and with them the resets that a release or a withdrawal owed to
// the bank's next holder: so a grant also resets each bank it holds that none of its key's batches
// programmed for its own request. A published grant of another request or owner was filled by
// that holder: a start that withdrew it and gave the key to a new request kept no trace of the
// release.
//
// The exception: a bank that the key's published grant gives up and that another grant takes
// afresh is reset by this batch as well. The new holder's batch may be lost to a stop before it
// runs, and once this batch's completion is published nothing records the former holder. The
// replay queues the giver's batch before the taker's, so the reset precedes the new holder's
// programming.
FapResets AradTcamSm::resetsPerFap(TcamReqKey const& tcamReqKey, LocalTcamGrant const& grant,
                                   TcamGrant const& published, AradBankMap asked,
                                   Cmdpipe::Fapmask const& faps) const {
  AradBankMap kept;
  LocalTcamRequest const request = requestOf(tcamReqKey);
  if (grant.requestId() != 0 && request.requestId() == grant.requestId()) {
    kept = request.inUse();
  } else if (request.requestId() != 0 && request.requestor() == published.owner()) {
    // A request not yet granted, or ignored, still says which banks its client fills: those of the
    // published grant that it sees.
    kept = request.inUse() & published.allocation();
  }
  bool const sameRequest = publishedFor(grant, published);
  bool const unchanged =
      grant.requestId() != 0 && sameRequest && grant.allocation() == published.allocation();
  if (unchanged) kept |= grant.allocation();

  bool const replaying = replay().has_value();
  std::array<Coverage, FapId::numSupported> coverage{};
  if (replaying) coverage = coverageOf(*localStatus());
  AradBankMap const programmed =
      sameRequest ? programmedBanks(tcamReqKey, published) : AradBankMap();
  AradBankMap const fresh = grant.allocation().without(programmed);
  AradBankMap const givenUp = published.allocation().without(grant.allocation());
  FapResets resets{};
  FapResets moved{};
  for (FapId const fap : faps) {
    AradBankMap banks = asked;
    if (replaying) {
      Coverage const& covered = coverage.at(fap.value());
      banks = banks.without(covered.allocated) | (covered.reset & grant.allocation()) | fresh;
      moved.at(fap.value()) = (givenUp & covered.allocated).without(covered.publishedToo | kept);
    }
    resets.at(fap.value()) = banks.without(kept);
  }
  // No other reset touches a bank that another grant holds; with nothing to reset, the walk over
  // the grants that finds them is saved.
  if (!std::ranges::all_of(resets, [](AradBankMap banks) { return banks.empty(); })) {
    FapBankMaps const held = heldByOtherGrants(tcamReqKey);
    for (FapId const fap : faps) {
      AradBankMap& banks = resets.at(fap.value());
      banks = banks.without(AradBankMap(held.at(fap.value()).value()));
    }
  }
  for (FapId const fap : faps) resets.at(fap.value()) |= moved.at(fap.value());
  // A bank that a refusal pinned may have gone to another key before the refusal: that key's grant
  // waits for this batch, no client has filled the bank for it, and it counts on this reset. The
  // refused batch may also have owed the key's own banks their reset, as a start's batch does: its
  // banks that are not published for its request are reset again, since no client fills them
  // before they are; a bank that the published grant of another request holds was that request's
  // client's. A bank that a published grant of another key holds is left alone, and so is one of
  // the key's own that another grant holds there too: the shared reserved bank of system databases,
  // or the bank of a FAP's own key beneath an all-FAP one, which its client fills.
  if (pinned().contains(tcamReqKey)) {
    AradBankMap const pinned = AradBankMap(pinnedBanksOf(tcamReqKey).value());
    AradBankMap const unpublished =
        sameRequest ? grant.allocation().without(published.allocation()) : grant.allocation();
    FapBankMaps const held = heldByOtherGrants(tcamReqKey);
    for (FapId const fap : faps) {
      AradBankMap const own = unpublished.without(AradBankMap(held.at(fap.value()).value()));
      AradBankMap const owed = (pinned.without(grant.allocation()) | own).without(kept);
      resets.at(fap.value()) |= owed.without(publishedElsewhere(tcamReqKey, fap));
    }
  }
  return resets;
}

AradBankMap AradTcamSm::publishedElsewhere(TcamReqKey const& tcamReqKey, FapId fapId) const {
  AradBankMap banks;
  for (auto const& [key, grant] : localStatus()->grantStatus()->grant()) {
    if (key != tcamReqKey && (key.fapId().isAllFap() || key.fapId() == fapId)) {
      banks |= grant.allocation();
    }
  }
  return banks;
}

bool AradTcamSm::staleGrant(TcamGrant const& grant, Database db) const {
  OlmTcam::TcamKeyVersion const current = hwPeloStatus()->tcamKeyVersion();
  if (grant == TcamGrant() || grant.tcamKeyVersion().agreesWith(current)) return false;
  MOX_TRACE(1, "Ignoring profile write for ", db, ". ", "TCAM key version ", grant.tcamKeyVersion(),
            " does not match the current version ", current);
  return true;
}

// Each FAP shows its own grant, else the all-FAP grant. A write for all FAPs shows the all-FAP
// grant, so the FAPs that have a grant of their own, for the database or for the primary database
// whose banks it shares, get theirs again after it. A grant of another key version is written
// nowhere; a stale all-FAP grant leaves the FAPs unwritten.
std::vector<ProfileWrite> AradTcamSm::profileWrites(Cmdpipe::Fapmask const& fapmask, bool allFaps,
                                                    TcamDbInfo const& dbInfo) const {
  Database const db = dbInfo.db();
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileWrite", " ", db, " fapmask:", fapmask);
  if (allFaps) {
    TcamGrant const allFapGrant = getTcamGrant(localStatus(), FapId::allFap(), db);
    bool stale = false;
    for (FapId const fap [[maybe_unused]] : fapmask) stale = staleGrant(allFapGrant, db);
    if (stale) return {};
  }
  Database const dbs[] = {db, dbInfo.primaryDb()};
  std::vector<ProfileWrite> writes = fapPasses(*localStatus(), fapmask, allFaps, dbs);
  std::erase_if(writes, [&](ProfileWrite const& write) {
    return !write.fapId.isAllFap() && staleGrant(getTcamGrant(localStatus(), write.fapId, db), db);
  });
  return writes;
}

ProfileEntries AradTcamSm::profileEntries(TcamDbInfo const& dbInfo) const {
  ProfileEntries entries{dbInfo.profileIndex(), std::nullopt};
  if (dbInfo.keySize() == DbKeySize::bits320) {
    entries.secondHalf = DbProfileIndex(static_cast<U8>(dbInfo.profileIndex().value() + 1));
  }
  return entries;
}

std::optional<SliceDownload> AradTcamSm::sliceDownload(Mox::String8 const& slice,
                                                       Cmdpipe::Fapmask const& share) const {
  if (share.empty()) return std::nullopt;
  Mox::Ptr<TcamDbStatusDir> const sliceStatus = sliceDbStatus(*pmfInfo(), slice);
  if (!sliceStatus) return std::nullopt;
  SliceDownload download{share, downloadedProfiles(*sliceStatus, slice), std::nullopt};
  U32 highestInUse = 0;
  for (auto const& dbInfo : download.profiles) {
    ProfileEntries const entries = profileEntries(*dbInfo);
    highestInUse = std::max<U32>(highestInUse, entries.secondHalf.value_or(entries.own).value());
  }
  if (highestInUse < lastProfileEntry) {
    download.freeEntries = {highestInUse + 1, lastProfileEntry - highestInUse};
  }
  return download;
}

// The slice's on-chip databases, then the common ones that the slice has no information on. A
// database whose entries do not fit the tables is left out.
std::vector<Mox::Ptr<TcamDbInfo const>> AradTcamSm::downloadedProfiles(
    TcamDbStatusDir const& sliceStatus, Mox::String8 const& slice) const {
  std::vector<Mox::Ptr<TcamDbInfo const>> profiles = localStatus()->sliceDbInfo(sliceStatus);
  std::erase_if(profiles, [&](Mox::Ptr<TcamDbInfo const> const& dbInfo) {
    return !dbInfo || !isDownloaded(*dbInfo, slice);
  });
  return profiles;
}

UnallocatedBanksReset AradTcamSm::unallocatedBanksReset(BankMap bankMap,
                                                        Cmdpipe::Fapmask const& fapmask) const {
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueResetBanks", " bankMap=0x", Mox::hex(bankMap),
            " fapmask=", fapmask);
  FapId const fap = fapmask.nextFapId(FapId(Cmdpipe::Fapmask::noFap));
  FapType const type = hwPeloStatus()->fapType(fap);
  // A FAP that the platform does not know now may be back, of either type, when the ring runs: it
  // gets the banks that every type has, since a chip of the first group has no register bits for
  // banks 14 and 15.
  if (type != FapType::banks16) bankMap &= allFapMaxBankMap();
  bool const wholeTcam = bankMap == allAradTcamBanks;
  return {AradBankMap(bankMap.value() & allAradTcamBanks.value()), wholeTcam,
          wholeTcam && type == FapType::banks16};
}

}  // namespace Hardware::Pelo::AradTcam
