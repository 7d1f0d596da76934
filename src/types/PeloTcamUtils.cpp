/*
 * Works out which TCAM grant a FAP is programmed with, which passes of writes follow from that,
 * and where a UDA bank sits in an LSN bank. The grant lookups build on each other: a FAP's own
 * grant comes first, then the all-FAP grant, then an empty default, and the grant on the chips
 * starts from that result. The local status is only read here, so an answer holds only until its
 * grants change.
 */
#include "types/PeloTcamUtils.h"

#include <algorithm>

#include "mox/Exception.h"
#include "mox/Trace.h"
#include "types/GrantIdentity.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "PeloTcamUtils">;

// Null where the FAP has no grant of its own of the database: a missing key reads as the default
// grant.
LocalTcamGrant const* ownGrant(LocalStatus const& localStatus, FapId fapId, Database db) {
  LocalTcamGrant const* const grant = localStatus.grant().find({fapId, db});
  // An entry that is present but tests false counts as no grant too, so callers go on to the
  // all-FAP grant.
  return grant && !!*grant ? grant : nullptr;
}

}  // namespace

Kbp::UdaBank lsnOffsetToUdaBank(Kbp::LsnBank lsn, U8 offset) {
  MOX_ASSERT(lsn != Kbp::LsnBank::null());
  // With 32 banks to an LSN bank, LSN bank 2 and offset 5 give UDA bank 69, and 69 splits back
  // into 2 and 5. The offset has to be below 32, because 32 would already be the first UDA bank of
  // the next LSN bank.
  return Kbp::UdaBank(lsn.value() * Kbp::UdaBankMap::maxBanks + offset);
}

void udaBankToLsnOffset(Kbp::LsnBank& lsn, U8& offset, Kbp::UdaBank uda) {
  MOX_ASSERT(uda != Kbp::UdaBank::null());
  lsn = Kbp::lsnOf(uda);
  offset = Kbp::offsetOf(uda);
}

Mox::Ptr<TcamDbInfo const> dbInfoOnSlice(LocalStatus const& localStatus, Mox::Dir const& pmfInfo,
                                         Database db, Mox::String8 const& slice,
                                         char const* machine) {
  if (!pmfInfo.entity<Mox::Dir>(slice)) return nullptr;
  Mox::Ptr<TcamDbStatusDir> const sliceStatus = sliceDbStatus(pmfInfo, slice);
  if (!sliceStatus) {
    MOX_TRACE(0, machine, "doEnqueueProfileUpdate", " dbStatus does not exist for ", db, " for ",
              slice);
    return nullptr;
  }
  Mox::Ptr<TcamDbInfo const> const dbInfo = localStatus.sliceDbInfo(*sliceStatus, db);
  if (!dbInfo) {
    MOX_TRACE(0, machine, "doEnqueueProfileUpdate", " dbInfo does not exist for ", db, " for ",
              slice);
  }
  return dbInfo;
}

bool hasOwnGrant(LocalStatus const& localStatus, FapId fapId, Database db) {
  return ownGrant(localStatus, fapId, db) != nullptr;
}

std::vector<FapPass> fapPasses(LocalStatus const& localStatus, Cmdpipe::Fapmask const& fapmask,
                               bool allFaps, std::span<Database const> dbs) {
  std::vector<FapPass> passes;
  // This pass goes first so that a FAP's own pass, written later, replaces what it showed there.
  // For FAPs 0, 1 and 2 where only FAP 1 has its own grant, the result is the all-FAP pass over
  // all three, then a pass for FAP 1.
  if (allFaps && !fapmask.empty()) passes.push_back({FapId::allFap(), fapmask});
  for (FapId const fap : fapmask) {
    bool const own = std::ranges::any_of(dbs, [&](Database db) {
      return db != Database::dbNone && hasOwnGrant(localStatus, fap, db);
    });
    if (!allFaps || own) passes.push_back({fap, Cmdpipe::Fapmask(fap)});
  }
  return passes;
}

LocalTcamGrant const& grantInForce(LocalStatus const& localStatus, FapId fapId, Database db) {
  // Static because the function returns a reference, which must outlive the call when neither
  // grant exists.
  static LocalTcamGrant const none;
  LocalTcamGrant const* grant = ownGrant(localStatus, fapId, db);
  if (!grant) grant = ownGrant(localStatus, FapId::allFap(), db);
  return grant ? *grant : none;
}

TcamGrant grantOnChips(LocalStatus const& localStatus, FapId fapId, Database db,
                       std::optional<TcamReqKey> const& writer) {
  LocalTcamGrant const& grant = grantInForce(localStatus, fapId, db);
  // The comparison uses the key of the grant in force, not `fapId`: a batch of the all-FAP key
  // also matches a FAP that fell back to the all-FAP grant.
  if (writer && grant.tcamReqKey() == *writer) return grant;
  TcamGrant published = localStatus.grantStatus()
                            ? localStatus.grantStatus()->grant(grant.tcamReqKey())
                            : TcamGrant();
  // The published failure counts only if it answers this very request: the local grant has not
  // failed itself, has a request number other than 0, and has the same identity.
  bool const answered = published.failed() && !grant.failed() && grant.requestId() != 0 &&
                        identityOf(published) == identityOf(grant);
  if (!answered) return grant;
  bool const showsNone = published.allocation().empty() && published.kbpTcamAllocation().empty() &&
                         published.kbpLsnAllocation().empty();
  // An all-FAP grant has no further fallback, so its failure is returned even when it shows no
  // banks. This also ends the recursion.
  if (showsNone && !grant.tcamReqKey().fapId().isAllFap()) {
    return grantOnChips(localStatus, FapId::allFap(), db, writer);
  }
  return published;
}

TcamGrant getTcamGrant(Mox::Ptr<LocalStatus const> const& localStatus, FapId fapId, Database db) {
  MOX_ASSERT(localStatus);
  return grantInForce(*localStatus, fapId, db);
}

}  // namespace Hardware::Pelo::AradTcam
