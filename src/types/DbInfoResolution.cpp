// How the local status finds the information on a database.

#include "mox/Trace.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "PeloTcamAgentTypes">;

// The database information of the slice that holds a FAP; null, with a trace of why, if none.
Mox::Ptr<TcamDbStatusDir const> dbStatusOfFap(Status const& platform, Mox::Dir const& pmfInfo,
                                              FapId fapId) {
  // The way leads from FAP number to FAP name, slice name, slice directory and database directory.
  // Each step can be missing, for instance while the FAP has no name yet, and each writes its own
  // trace, so the caller returns null without another.
  Mox::String8 const fapName = platform.fapName(fapId);
  if (fapName.empty()) {
    MOX_TRACE(0, "getDbInfo fap ", fapId, " is not yet ready.");
    return nullptr;
  }
  Mox::String8 const slice = fapNameToLinecardName(fapName);
  if (slice.empty()) {
    MOX_TRACE(0, "getDbInfo fap ", fapId, " name ", fapName, " names no slice");
    return nullptr;
  }
  Mox::Ptr<Mox::Dir> const sliceDir = pmfInfo.entity<Mox::Dir>(slice);
  if (!sliceDir) {
    MOX_TRACE(0, "getDbInfo pmfInfoSliceDir for slice ", slice, " does not exist");
    return nullptr;
  }
  Mox::Ptr<TcamDbStatusDir> const dbStatus =
      sliceDir->entity<TcamDbStatusDir>(TcamDbStatusDir::entryName);
  if (!dbStatus) MOX_TRACE(0, "getDbInfo tcamDbStatus for slice ", slice, " does not exist");
  return dbStatus;
}

// Storage is left out: slices may differ in it, and the first one counts.
bool agree(LocalDbInfo const& local, TcamDbInfo const& published) {
  return local.keySize() == published.keySize() &&
         local.reservedBank() == published.reservedBank() &&
         local.ownerBits() == published.ownerBits() && local.primaryDb() == published.primaryDb();
}

}  // namespace

// An invariant database is answered from the local copy, an all-FAP key from the common
// information, and a one-FAP key from the slice of that FAP with the common information as
// fallback. Null means that nothing is known now; a later call may succeed, since the directories
// are consulted anew.
Mox::Ptr<LocalDbInfo const> LocalStatus::getDbInfo(TcamReqKey const& tcamReqKey) const {
  Database const db = tcamReqKey.db();
  FapId const fapId = tcamReqKey.fapId();
  MOX_TRACE(8, "getDbInfo db:", db, ", fapId:", fapId);
  // Comes before the invariant case, so a key without a FAP gets null even for a database whose
  // information does not depend on the FAP.
  if (fapId == FapId::null()) {
    MOX_TRACE(0, "getDbInfo no fap given for db ", db);
    return nullptr;
  }
  // Needs none of the three inputs, so it must stay ahead of their check. The copy comes from
  // populateLocalDbInfo; until that has run for the database there may be none, and no trace says
  // so.
  if (invariantDb(db)) return localDbInfo(db);
  if (!commonStatus_ || !hwPeloStatus_ || !pmfInfoDir_) {
    MOX_TRACE(0, "getDbInfo the local status lacks an input");
    return nullptr;
  }

  Mox::Ptr<TcamDbInfo const> info;
  // A key for all FAPs belongs to no one slice, so slice records are not consulted.
  if (fapId.isAllFap()) {
    info = commonStatus_->dbInfo(db);
  } else {
    auto const sliceStatus = dbStatusOfFap(*hwPeloStatus_, *pmfInfoDir_, fapId);
    // A slice that cannot be resolved ends the search. The common information stands in only where
    // the slice's directory exists but has no record of the database.
    if (!sliceStatus) return nullptr;
    info = sliceDbInfo(*sliceStatus, db);
  }
  if (!info) {
    MOX_TRACE(0, "getDbInfo dbInfo for db ", db, " does not exist on fap ", fapId);
    return nullptr;
  }
  // The result is not entered through localDbInfoIs: that collection is filled for invariant
  // databases only.
  return LocalDbInfo::LocalDbInfoIs("db", db, info->storage(), info->keySize(),
                                    info->reservedBank(), info->ownerBits(), info->primaryDb());
}

Mox::Ptr<TcamDbInfo const> LocalStatus::sliceDbInfo(TcamDbStatusDir const& sliceStatus,
                                                    Database db) const {
  Mox::Ptr<TcamDbInfo const> info = sliceStatus.dbInfo(db);
  // The slice's own record wins. commonStatus_ is tested here as well because this can be called
  // without the input check in getDbInfo.
  if (!info && commonStatus_) info = commonStatus_->dbInfo(db);
  return info;
}

std::vector<Mox::Ptr<TcamDbInfo const>> LocalStatus::sliceDbInfo(
    TcamDbStatusDir const& sliceStatus) const {
  std::vector<Mox::Ptr<TcamDbInfo const>> infos;
  for (auto const& [db, info] : sliceStatus.dbInfo()) infos.push_back(info);
  if (!commonStatus_) return infos;
  // Adds only what the slice lacks, so each database appears once. If the slice has A and B and
  // the common information has B and C, the list is A and B from the slice, then C.
  for (auto const& [db, info] : commonStatus_->dbInfo()) {
    if (!sliceStatus.dbInfo().contains(db)) infos.push_back(info);
  }
  return infos;
}

// Can be called for one slice after another: the first to describe an invariant database sets the
// local record, and later ones are only compared with it.
void LocalStatus::populateLocalDbInfo(Mox::Ptr<TcamDbStatusDir const> const& dbStatus) {
  MOX_TRACE(8, "LocalStatus::populateLocalDbInfo");
  if (!dbStatus) {
    MOX_TRACE(0, "populateLocalDbInfo no dbStatus given");
    return;
  }
  // What the slice's FAPs resolve: a database that only the common information describes is
  // copied from there. The list holds the records, so handlers of localDbInfo, which run during
  // the walk, may drop the directories.
  Mox::Ptr<LocalStatus> const self = this;
  for (Mox::Ptr<TcamDbInfo const> const& info : sliceDbInfo(*dbStatus)) {
    Database const db = info->db();
    if (!invariantDb(db)) continue;
    // Looked up afresh in each round, so a record that a handler added during an earlier round is
    // compared and not overwritten.
    Mox::Ptr<LocalDbInfo> const local = localDbInfo(db);
    if (!local) {
      MOX_TRACE(8, "LocalStatus::populateLocalDbInfo insert ", db);
      localDbInfoIs(db, info->storage(), info->keySize(), info->reservedBank(), info->ownerBits(),
                    info->primaryDb());
    } else if (!agree(*local, *info)) {
      // A mismatch is traced and nothing more. The local record keeps its first values, so what
      // getDbInfo has already returned for the database stays in force.
      MOX_TRACE(0, "populateLocalDbInfo dbInfo mismatch for db ", db,                     //
                " keySize ", local->keySize(), " vs ", info->keySize(),                   //
                " reservedBank() ", local->reservedBank(), " vs ", info->reservedBank(),  //
                " ownerBits ", local->ownerBits(), " vs ", info->ownerBits(),             //
                " primaryDb ", local->primaryDb(), " vs ", info->primaryDb());
    }
  }
}

}  // namespace Hardware::Pelo::AradTcam
