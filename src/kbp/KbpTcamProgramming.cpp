// What programming a KBP grant writes, and to which FAPs: per slice of the key's FAPs, the device
// set-up, the blocks of the granted banks and the logical tables that search the database. A
// download programs every KBP database of the FAPs again, one key at a time.

#include <set>

#include "kbp/KbpTcamSm.h"
#include "kbp/KbpTcamUnit.h"

namespace Hardware::Kbp {

using Pelo::AradTcam::Database;
using Pelo::AradTcam::DbStorage;
using Pelo::AradTcam::TcamDbInfo;

namespace {

Cmdpipe::Fapmask fapmaskOf(FapId fapId) {
  return fapId.isAllFap() ? Cmdpipe::Fapmask::allFaps() : Cmdpipe::Fapmask(fapId);
}

}  // namespace

// A FAP without a grant of its own is programmed with the all-FAP grant, and the batch carries
// the key it was asked for.
ProfileUpdatePlan TcamSm::profileUpdatePlan(TcamReqKey const& tcamReqKey) const {
  FapId const fapId = tcamReqKey.fapId();
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueProfileUpdate", " ", tcamReqKey.db(), " fapId:", fapId);
  ProfileUpdatePlan plan{localStatus()->grant(tcamReqKey), {}};
  if (!plan.grant) plan.grant = localStatus()->grant({FapId::allFap(), tcamReqKey.db()});
  Cmdpipe::Fapmask const keyFaps = fapmaskOf(fapId);
  for (auto const& [slice, sliceFaps] : hwPeloStatus()->fapmaskForSlice()) {
    Cmdpipe::Fapmask const share = keyFaps & sliceFaps;
    if (share.empty()) continue;
    Mox::Ptr<TcamDbInfo const> const dbInfo = keyDbInfoOnSlice(tcamReqKey, slice);
    if (!dbInfo || dbInfo->storage() != DbStorage::kbp) continue;
    SliceProgramming programming{slice, share, {}};
    TcamDbStatusDir const& sliceStatus = *Pelo::AradTcam::sliceDbStatus(*pmfInfo(), slice);
    for (auto const& [program, searches] : dbInfo->program()) {
      if (program > LtrSet::limit) {
        MOX_TRACE(0, "Kbp::TcamSm::", "doEnqueueProfileUpdate", " program ", program, " of db ",
                  tcamReqKey.db(), " is no logical table");
        continue;
      }
      programming.programs.push_back(programWrites(share, program, sliceStatus, fapId.isAllFap()));
    }
    plan.slices.push_back(std::move(programming));
  }
  return plan;
}

// The slice's own information on the key's database, else the common one.
Mox::Ptr<TcamDbInfo const> TcamSm::keyDbInfoOnSlice(TcamReqKey const& tcamReqKey,
                                                    Mox::String8 const& slice) const {
  if (!pmfInfo()->entity<Mox::Dir>(slice)) return nullptr;
  Mox::Ptr<TcamDbStatusDir> const sliceStatus = Pelo::AradTcam::sliceDbStatus(*pmfInfo(), slice);
  if (!sliceStatus) {
    MOX_TRACE(0, "Kbp::TcamSm::", "doEnqueueProfileUpdate", " dbStatus does not exist for ",
              tcamReqKey.db(), " for ", slice);
    return nullptr;
  }
  Mox::Ptr<TcamDbInfo const> dbInfo = sliceStatus->dbInfo(tcamReqKey.db());
  if (!dbInfo) dbInfo = localStatus()->commonStatus()->dbInfo(tcamReqKey.db());
  if (!dbInfo) {
    MOX_TRACE(0, "Kbp::TcamSm::", "doEnqueueProfileUpdate", " dbInfo does not exist for ",
              tcamReqKey.db(), " for ", slice);
  }
  return dbInfo;
}

// The registers of a pass for all FAPs show the all-FAP grants, so each FAP with a grant of its
// own for a database of the program gets a pass of its own after it.
ProgramWrites TcamSm::programWrites(Cmdpipe::Fapmask const& fapmask, U8 programId,
                                    TcamDbStatusDir const& tcamDbStatus, bool allFap) const {
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueProgramWrite", " fapmask:", fapmask,
            " program:", programId);
  ProgramWrites writes{{LtrSet(programId), {{Kpu(0), kpu0Db}}}, {}};
  LtrDescription& ltr = writes.ltr;
  for (auto const& [db, dbInfo] : tcamDbStatus.dbInfo()) {
    if (dbInfo->storage() != DbStorage::kbp || !dbInfo->program().contains(programId)) continue;
    if (!entersLtr(*dbInfo, ltr.ltr)) continue;
    MOX_TRACE(8, "ltrInfo ltr:", ltr.ltr, " kpu:", dbInfo->kpu(), " db:", db);
    ltr.db[dbInfo->kpu()] = db;
  }
  if (allFap && !fapmask.empty()) writes.passes.push_back({FapId::allFap(), fapmask});
  for (FapId const fap : fapmask) {
    if (!allFap || hasOwnGrant(fap, ltr)) writes.passes.push_back({fap, Cmdpipe::Fapmask(fap)});
  }
  return writes;
}

// The key of KPU 0 is fixed; the other KPUs build theirs from the key size, which must be one
// whose key layout the registers know.
bool TcamSm::entersLtr(TcamDbInfo const& dbInfo, LtrSet ltr) const {
  Kpu const kpu = dbInfo.kpu();
  bool const knownKpu = kpu.value() < Kpu::numUnits;
  if (knownKpu && (kpu == Kpu(0) || udaWidthOf(dbInfo.keySize()))) return true;
  MOX_TRACE(0, "Kbp::TcamSm::", "doEnqueueProgramWrite", " leaving db ", dbInfo.db(),
            " out of ltr ", ltr, ": kpu ", kpu, " key size ", dbInfo.keySize());
  return false;
}

// A FAP's own grant, even a failed one, hides the all-FAP grant.
bool TcamSm::hasOwnGrant(FapId fap, LtrDescription const& ltr) const {
  for (auto const& [kpu, db] : ltr.db) {
    if (!!localStatus()->grant({fap, db})) return true;
  }
  return false;
}

std::vector<TcamReqKey> TcamSm::downloadPlan(Cmdpipe::Fapmask const& fapmask) const {
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueTcamProfileDownload");
  std::set<Database> kbpDbs;
  for (auto const& [slice, sliceFaps] : hwPeloStatus()->fapmaskForSlice()) {
    if ((fapmask & sliceFaps).empty()) continue;
    Mox::Ptr<TcamDbStatusDir> const sliceStatus = Pelo::AradTcam::sliceDbStatus(*pmfInfo(), slice);
    if (!sliceStatus) continue;
    for (auto const& [db, dbInfo] : sliceStatus->dbInfo()) {
      if (dbInfo->storage() == DbStorage::kbp) kbpDbs.insert(db);
    }
  }
  std::vector<TcamReqKey> keys;
  for (Database const db : kbpDbs) {
    for (FapId const fap : fapmask) keys.emplace_back(fap, db);
  }
  return keys;
}

void TcamSm::doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) {
  ProfileUpdatePlan const plan = profileUpdatePlan(tcamReqKey);
  // TODO(kbp-cmds): when plan.slices is not empty, queue one TcamReservationCmds batch tagged with
  // the key and plan.grant. Per slice, for its share: a LowPowerModeControl write, a
  // UdaConfiguration write, the BlockNConfiguration writes (enabled) of blocks 0 to 7 of each bank
  // of plan.grant's kbpTcamAllocation, ascending; then per program, a fresh LtrInfo made from
  // ltr, and per pass the 25 LTR writes for the pass's FAPs and FapId: block select 0 to 3,
  // parallel search 0 to 7, superblock KPU select, range insertion 0 and 1, extended capability 0,
  // key constructions 0 and 1 of KPUs 0 to 3 in turn, opcode extension. Then doCmdBatchEnq and
  // the ring configuration's version increment.
  static_cast<void>(plan);
}

// The download batch carries no KBP writes: each profile update queues a batch of its own.
void TcamSm::doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const&,
                                          Cmdpipe::Fapmask const& fapmask) {
  for (TcamReqKey const& key : downloadPlan(fapmask)) doEnqueueProfileUpdate(key);
}

// Released KBP blocks are not disabled.
void TcamSm::doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const&, BankMap bankMap,
                                 Cmdpipe::Fapmask const& fapmask) {
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueResetBanks", " bankMap=0x", Mox::hex(bankMap),
            " fapmask=", fapmask);
}

}  // namespace Hardware::Kbp
