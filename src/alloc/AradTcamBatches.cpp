// The commands that carry out the on-chip machine's plans, appended in the order in which the ring
// is to run them.

#include "alloc/AradTcamSm.h"
#include "alloc/AradTcamUnit.h"
#include "cmds/TcamAccessProfileWriteCmd.h"
#include "cmds/TcamActionHitWriteCmd.h"
#include "cmds/TcamBankBlockOwnerWriteCmd.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamInitWriteCmd.h"
#include "cmds/TcamNopWriteCmd.h"
#include "cmds/TcamPdProfileWriteCmd.h"
#include "cmds/TcamReservationCmds.h"
#include "cmds/TcamResetBlockWriteCmd.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The action-hit rows of banks 0 to 11 lie in one table; each bank above has tables of its own.
constexpr unsigned arrayedHitBanks = 12;
constexpr unsigned hitBlockBanks = 4;

struct ExtraBankTables {
  unsigned bank;
  std::array<HitTableType, 2> tables;
};
constexpr std::array extraBankTables{
    ExtraBankTables{14,
                    {HitTableType::TableIhbTcamActionHitIndication_28,
                     HitTableType::TableIhbTcamActionHitIndication_29}},
    ExtraBankTables{15,
                    {HitTableType::TableIhbTcamActionHitIndication_30,
                     HitTableType::TableIhbTcamActionHitIndication_31}},
};

// Cleared with the whole TCAM, on every FAP type.
constexpr std::array wholeTcamTables{
    HitTableType::TableIhbTcamActionHitIndication_24,
    HitTableType::TableIhbTcamActionHitIndication_25,
    HitTableType::TableIhbTcamActionHitIndication_26,
    HitTableType::TableIhbTcamActionHitIndication_27,
};

constexpr AradBankMap extraBanks = AradBankMap::run(14, 2);

}  // namespace

// Exactly one batch, never an empty one: the TCAM manager waits for its completion to publish
// the grant.
void AradTcamSm::doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) {
  requireStatus();
  ProfileUpdatePlan const plan = profileUpdatePlan(tcamReqKey);
  Mox::Ptr<TcamReservationCmds> const batch = tcamReservationCmdsFactory(tcamReqKey, plan.grant);
  // Read in place: working out a slice's programming and adding it to the new batch changes no
  // slice.
  hwPeloStatus()->fapmaskForSlice().readEach([&](Mox::String8 const& slice,
                                                 Cmdpipe::Fapmask const& sliceFaps) {
    if (auto const programming = sliceProgramming(tcamReqKey, plan, slice, sliceFaps)) {
      enqueueSliceProgramming(batch, tcamReqKey.db(), tcamReqKey.fapId().isAllFap(), *programming);
    }
  });
  if (batch->cmdCount() == 0) {
    MOX_TRACE(8, "AradTcamSm::", "doEnqueueProfileUpdate", " db=", tcamReqKey.db(),
              " No fap found. Enqueue NOP command");
    batch->cmdEnq(tcamNopWriteCmdFactory(plan.faps, hwPeloStatus()));
  }
  programmedIs(tcamReqKey, plan.grant.allocation());
  enqueueCmdBatch(batch);
  MOX_TRACE(8, "Enqueued hw programming for ", tcamReqKey.db(),
            ", requestId: ", plan.grant.requestId(),
            ", numBanks: ", plan.grant.allocation().numBanks(),
            ", version: ", cmdRingConfig()->enqVersion(), "numCmds ", batch->cmdCount());
}

// Once this batch has run, the key's banks on the chips are its grant's: the batch resets every
// other bank that the key's batches programmed, unless another grant holds it now.
void AradTcamSm::programmedIs(TcamReqKey const& tcamReqKey, AradBankMap banks) {
  if (banks.empty()) {
    programmed_.erase(tcamReqKey);
  } else {
    programmed_[tcamReqKey] = banks;
  }
}

void AradTcamSm::enqueueSliceProgramming(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds, Database db,
                                         bool allFaps, SliceProgramming const& programming) {
  for (FapId const fap : programming.share) {
    cmds->cmdEnq(tcamBankBlockOwnerWriteCmdFactory(Cmdpipe::Fapmask(fap), hwPeloStatus(), db, fap,
                                                   localStatus()));
  }
  for (Mox::Ptr<TcamDbInfo const> const& profile : programming.profiles) {
    doEnqueueProfileWrite(cmds, programming.share, allFaps, profile);
  }
  for (BankReset const& reset : programming.resets) {
    MOX_TRACE(8, "Tcam reset block bitmap: 0x", Mox::hex(reset.banks), " fapmask ", reset.faps);
    enqueueResetBlock(cmds, reset.faps, reset.banks);
    enqueueActionHits(cmds, reset.faps, reset.banks);
    if (programming.resetsExtraBanks) resetJerichoExtraBanks(cmds, reset.banks, reset.faps);
  }
}

void AradTcamSm::doEnqueueProfileWrite(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                       Cmdpipe::Fapmask const& fapmask, bool allFaps,
                                       Mox::Ptr<TcamDbInfo const> const& dbInfo) {
  if (!dbInfo) return;
  if (!cmds) Mox::throwRangeException("doEnqueueProfileWrite: no batch");
  requireStatus();
  // A 320-bit key whose first entry is the last has no second one: refused at the first FAP
  // that is written, after its own entry.
  for (ProfileWrite const& write : profileWrites(fapmask, allFaps, *dbInfo)) {
    enqueueProfiles(cmds, write, dbInfo, std::nullopt);
    if (auto const secondHalf = profileEntries(*dbInfo).secondHalf) {
      enqueueProfiles(cmds, write, dbInfo, secondHalf);
    }
  }
}

// The access profile, then the PD profile. Without `secondHalf` they go to the database's own
// entry.
void AradTcamSm::enqueueProfiles(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                 ProfileWrite const& write,
                                 Mox::Ptr<TcamDbInfo const> const& dbInfo,
                                 std::optional<DbProfileIndex> secondHalf) const {
  std::array<Mox::Ptr<TcamProfileWriteCmd>, 2> const profiles{
      tcamAccessProfileWriteCmdFactory(write.faps, hwPeloStatus(), dbInfo->db(), write.fapId,
                                       localStatus(), dbInfo),
      tcamPdProfileWriteCmdFactory(write.faps, hwPeloStatus(), dbInfo->db(), write.fapId,
                                   localStatus(), dbInfo),
  };
  auto const* const batch = dynamic_cast<TcamReservationCmds const*>(cmds.get());
  for (Mox::Ptr<TcamProfileWriteCmd> const& profile : profiles) {
    if (batch) profile->writerIs(batch->tcamReqKey());
    if (secondHalf) {
      profile->profileIndexIs(*secondHalf);
      profile->nextProfileFor320bitKeyIs(true);
    }
    cmds->cmdEnq(profile);
  }
}

void AradTcamSm::resetJerichoExtraBanks(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                        AradBankMap bankMap, Cmdpipe::Fapmask const& fapmask) {
  if (!cmds) Mox::throwRangeException("resetJerichoExtraBanks: no batch");
  requireInputs();
  for (auto const& [bank, tables] : extraBankTables) {
    if (!bankMap.has(bank)) continue;
    for (HitTableType const table : tables) enqueueActionHit(cmds, fapmask, table, 0, 1);
  }
}

// FAPs above 95 get no command: no chip has them.
void AradTcamSm::doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const& cmds,
                                              Cmdpipe::Fapmask const& fapmask) {
  MOX_TRACE(8, "AradTcamSm::", "doEnqueueTcamProfileDownload");
  if (!cmds) Mox::throwRangeException("doEnqueueTcamProfileDownload: no batch");
  requireStatus();
  Cmdpipe::Fapmask const faps = fapmask & Cmdpipe::Fapmask::allFaps();
  for (FapId const fap : faps) {
    cmds->cmdEnq(tcamBankBlockOwnerWriteCmdFactory(Cmdpipe::Fapmask(fap), hwPeloStatus(),
                                                   Database::dbNone, fap, localStatus()));
  }
  for (auto const& [slice, sliceFaps] : hwPeloStatus()->fapmaskForSlice()) {
    if (auto const download = sliceDownload(slice, faps & sliceFaps)) {
      enqueueSliceDownload(cmds, *download);
    }
  }
}

// The entries above those in use are loaded from the zero-filled data buffer.
void AradTcamSm::enqueueSliceDownload(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                      SliceDownload const& download) {
  for (Mox::Ptr<TcamDbInfo const> const& profile : download.profiles) {
    doEnqueueProfileWrite(cmds, download.share, false, profile);
  }
  if (!download.freeEntries) return;
  auto const [first, count] = *download.freeEntries;
  for (U32 const table : {TcamInitWriteCmd::accessProfileTable, TcamInitWriteCmd::pdProfileTable}) {
    cmds->cmdEnq(tcamInitWriteCmdFactory(download.share, hwPeloStatus(), table, first,
                                         dataDmaAddr(), count));
  }
}

void AradTcamSm::doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const& cmds, BankMap bankMap,
                                     Cmdpipe::Fapmask const& fapmask) {
  if (!cmds) Mox::throwRangeException("doEnqueueResetBanks: no batch");
  requireStatus();
  UnallocatedBanksReset const reset = unallocatedBanksReset(bankMap, fapmask);
  enqueueResetBlock(cmds, fapmask, reset.banks);
  if (!reset.wholeTcam) {
    enqueueActionHits(cmds, fapmask, reset.banks);
    return;
  }
  for (unsigned bank = 0; bank < arrayedHitBanks; bank += hitBlockBanks) {
    enqueueActionHit(cmds, fapmask, HitTableType::TableIhbTcamActionHitIndication, bank,
                     hitBlockBanks);
  }
  for (HitTableType const table : wholeTcamTables) enqueueActionHit(cmds, fapmask, table, 0, 1);
  if (reset.extraBanks) resetJerichoExtraBanks(cmds, extraBanks, fapmask);
}

// A bank is reset while its bit is set in the register: the banks, then none.
void AradTcamSm::enqueueResetBlock(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                   Cmdpipe::Fapmask const& faps, AradBankMap banks) const {
  cmds->cmdEnq(tcamResetBlockWriteCmdFactory(faps, hwPeloStatus(), banks.value()));
  cmds->cmdEnq(tcamResetBlockWriteCmdFactory(faps, hwPeloStatus(), 0));
}

// The rows of each bank among 0 to 11, one bank at a time.
void AradTcamSm::enqueueActionHits(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                   Cmdpipe::Fapmask const& faps, AradBankMap banks) const {
  for (unsigned const bank : banks) {
    if (bank >= arrayedHitBanks) break;
    enqueueActionHit(cmds, faps, HitTableType::TableIhbTcamActionHitIndication, bank, 1);
  }
}

// Loaded from the zero-filled data buffer, which clears them.
void AradTcamSm::enqueueActionHit(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                  Cmdpipe::Fapmask const& faps, HitTableType table, U32 bank,
                                  U32 numBanks) const {
  cmds->cmdEnq(
      tcamActionHitWriteCmdFactory(faps, hwPeloStatus(), table, bank, numBanks, dataDmaAddr()));
}

}  // namespace Hardware::Pelo::AradTcam
