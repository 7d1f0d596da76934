// What programming a KBP grant writes, and to which FAPs: per slice of the key's FAPs, the device
// set-up, the blocks of the granted banks and the logical tables that search the database. A
// download programs every KBP database of the FAPs again, one key at a time.

#include <set>

#include "cmds/TcamReservationCmds.h"
#include "kbp/BlockNConfigurationWriteCmd.h"
#include "kbp/KbpTcamSm.h"
#include "kbp/KbpTcamUnit.h"
#include "kbp/LowPowerModeControlWriteCmd.h"
#include "kbp/LtrBlockSelectXWriteCmd.h"
#include "kbp/LtrDescription.h"
#include "kbp/LtrExtendedCapability0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction0WriteCmd.h"
#include "kbp/LtrKpuNKeyConstruction1WriteCmd.h"
#include "kbp/LtrOpcodeExtensionWriteCmd.h"
#include "kbp/LtrParallelSearchXWriteCmd.h"
#include "kbp/LtrRangeInsertion0WriteCmd.h"
#include "kbp/LtrRangeInsertion1WriteCmd.h"
#include "kbp/LtrSuperblockKpuSelectWriteCmd.h"
#include "kbp/UdaConfigurationWriteCmd.h"

namespace Hardware::Kbp {

// A FAP without a grant of its own is programmed with the all-FAP grant, and the batch carries
// the key it was asked for.
ProfileUpdatePlan TcamSm::profileUpdatePlan(TcamReqKey const& tcamReqKey) const {
  FapId const fapId = tcamReqKey.fapId();
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueProfileUpdate", " ", tcamReqKey.db(), " fapId:", fapId);
  ProfileUpdatePlan plan{localStatus()->grant(tcamReqKey), {}};
  if (!plan.grant) plan.grant = localStatus()->grant({FapId::allFap(), tcamReqKey.db()});
  Cmdpipe::Fapmask const keyFaps = Pelo::AradTcam::fapmaskOf(fapId);
  // Read in place: working out a slice's programming changes no slice.
  hwPeloStatus()->fapmaskForSlice().readEach(
      [&](Mox::String8 const& slice, Cmdpipe::Fapmask const& sliceFaps) {
        Cmdpipe::Fapmask const share = keyFaps & sliceFaps;
        if (share.empty()) return;
        if (auto programming = sliceProgramming(tcamReqKey, slice, share)) {
          plan.slices.push_back(std::move(*programming));
        }
      });
  return plan;
}

// Only a slice that keeps the key's database in the KBP programs it.
std::optional<SliceProgramming> TcamSm::sliceProgramming(TcamReqKey const& tcamReqKey,
                                                         Mox::String8 const& slice,
                                                         Cmdpipe::Fapmask const& share) const {
  Mox::Ptr<TcamDbInfo const> const dbInfo = Pelo::AradTcam::dbInfoOnSlice(
      *localStatus(), *pmfInfo(), tcamReqKey.db(), slice, "Kbp::TcamSm::");
  if (!dbInfo || dbInfo->storage() != DbStorage::kbp) return std::nullopt;
  SliceProgramming programming{slice, share, {}};
  TcamDbStatusDir const& sliceStatus = *Pelo::AradTcam::sliceDbStatus(*pmfInfo(), slice);
  for (auto const& [program, searches] : dbInfo->program()) {
    if (program > LtrSet::limit) {
      MOX_TRACE(0, "Kbp::TcamSm::", "doEnqueueProfileUpdate", " program ", program, " of db ",
                tcamReqKey.db(), " is no logical table");
      continue;
    }
    programming.programs.push_back(
        programWrites(share, program, sliceStatus, tcamReqKey.fapId().isAllFap()));
  }
  return programming;
}

// The registers of a pass for all FAPs show the all-FAP grants, so each FAP with a grant of its
// own for a database of the program gets a pass of its own after it.
ProgramWrites TcamSm::programWrites(Cmdpipe::Fapmask const& fapmask, U8 programId,
                                    TcamDbStatusDir const& tcamDbStatus, bool allFap) const {
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueProgramWrite", " fapmask:", fapmask,
            " program:", programId);
  ProgramWrites writes{ltrDescription(programId, localStatus()->sliceDbInfo(tcamDbStatus)), {}};
  std::vector<Database> dbs;
  for (auto const& [kpu, db] : writes.ltr->db()) dbs.push_back(db);
  writes.passes = Pelo::AradTcam::fapPasses(*localStatus(), fapmask, allFap, dbs);
  return writes;
}

std::vector<TcamReqKey> TcamSm::downloadPlan(Cmdpipe::Fapmask const& fapmask) const {
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueTcamProfileDownload");
  std::set<Database> kbpDbs;
  for (auto const& [slice, sliceFaps] : hwPeloStatus()->fapmaskForSlice()) {
    if ((fapmask & sliceFaps).empty()) continue;
    Mox::Ptr<TcamDbStatusDir> const sliceStatus = Pelo::AradTcam::sliceDbStatus(*pmfInfo(), slice);
    if (!sliceStatus) continue;
    for (Mox::Ptr<TcamDbInfo const> const& dbInfo : localStatus()->sliceDbInfo(*sliceStatus)) {
      if (dbInfo && dbInfo->storage() == DbStorage::kbp) kbpDbs.insert(dbInfo->db());
    }
  }
  std::vector<TcamReqKey> keys;
  for (Database const db : kbpDbs) {
    for (FapId const fap : fapmask) keys.emplace_back(fap, db);
  }
  return keys;
}

// One batch for the key, whatever the number of its slices, and none without a command: a key
// whose database no slice of its FAPs keeps in the KBP, such as every on-chip one, has none.
void TcamSm::doEnqueueProfileUpdate(TcamReqKey const& tcamReqKey) {
  enqueueProfileUpdate(tcamReqKey, nullptr);
}

void TcamSm::enqueueProfileUpdate(TcamReqKey const& tcamReqKey,
                                  Mox::Ptr<TcamDownloadCmds> const& download) {
  requireStatus();
  ProfileUpdatePlan const plan = profileUpdatePlan(tcamReqKey);
  if (plan.slices.empty()) return;
  Mox::Ptr<Pelo::AradTcam::TcamReservationCmds> const batch =
      Pelo::AradTcam::tcamReservationCmdsFactory(tcamReqKey, plan.grant);
  for (SliceProgramming const& slice : plan.slices) {
    enqueueSliceProgramming(*batch, tcamReqKey.db(), plan.grant.kbpTcamAllocation(), slice);
  }
  batch->downloadIs(download);
  if (batch->cmdCount() > 0) enqueueCmdBatch(batch);
}

void TcamSm::doEnqueueProgramWrite(Mox::Ptr<Cmdpipe::SchanCmds> const& cmds,
                                   Cmdpipe::Fapmask const& fapmask, U8 programId,
                                   Mox::Ptr<TcamDbStatusDir const> const& tcamDbStatus,
                                   bool allFap) const {
  if (!cmds) Mox::throwRangeException("doEnqueueProgramWrite: no batch");
  if (!tcamDbStatus) Mox::throwRangeException("doEnqueueProgramWrite: no tcamDbStatus");
  if (!localStatus()) missingInput("localStatus");
  if (!hwPeloStatus()) missingInput("hwPeloStatus");
  enqueueProgramWrites(*cmds, programWrites(fapmask, programId, *tcamDbStatus, allFap));
}

// The device leaves low-power mode and enables its UDA blocks before the blocks that use them are
// configured. A block's UDA address and width are read from the bank's UDA record when the ring
// encodes the write: the record's UDA banks, as many as it was made for, on every slice alike,
// whatever key size a slice's information gives the database by then.
void TcamSm::enqueueSliceProgramming(Cmdpipe::SchanCmds& cmds, Database db, TcamBankMap banks,
                                     SliceProgramming const& slice) const {
  cmds.cmdEnq(lowPowerModeControlWriteCmdFactory(slice.share, hwPeloStatus()));
  cmds.cmdEnq(udaConfigurationWriteCmdFactory(slice.share, hwPeloStatus()));
  for (unsigned const bank : banks) {
    for (U8 block = 0; block < BlockNConfigurationWriteCmd::blocksPerBank; ++block) {
      cmds.cmdEnq(blockNConfigurationWriteCmdFactory(slice.share, hwPeloStatus(), db, localStatus(),
                                                     tcamStatus(), TcamBank(bank), block, true));
    }
  }
  for (ProgramWrites const& program : slice.programs) enqueueProgramWrites(cmds, program);
}

// Each pass writes every register of the table, the key constructions of all four KPUs included.
void TcamSm::enqueueProgramWrites(Cmdpipe::SchanCmds& cmds, ProgramWrites const& writes) const {
  auto const* const batch = dynamic_cast<Pelo::AradTcam::TcamReservationCmds const*>(&cmds);
  for (ProgramPass const& pass : writes.passes) {
    auto const write = [&](auto factory, auto... extra) {
      auto const cmd =
          factory(pass.faps, hwPeloStatus(), pass.fapId, localStatus(), writes.ltr, extra...);
      if (batch) cmd->writerIs(batch->tcamReqKey());
      cmds.cmdEnq(cmd);
    };
    for (U8 reg = 0; reg <= LtrBlockSelectXWriteCmd::maxReg; ++reg) {
      write(ltrBlockSelectXWriteCmdFactory, reg);
    }
    for (U8 reg = 0; reg <= LtrParallelSearchXWriteCmd::maxReg; ++reg) {
      write(ltrParallelSearchXWriteCmdFactory, reg);
    }
    write(ltrSuperblockKpuSelectWriteCmdFactory);
    write(ltrRangeInsertion0WriteCmdFactory);
    write(ltrRangeInsertion1WriteCmdFactory);
    write(ltrExtendedCapability0WriteCmdFactory);
    for (U8 kpu = 0; kpu < Kpu::numUnits; ++kpu) {
      write(ltrKpuNKeyConstruction0WriteCmdFactory, Kpu(kpu));
      write(ltrKpuNKeyConstruction1WriteCmdFactory, Kpu(kpu));
    }
    write(ltrOpcodeExtensionWriteCmdFactory);
  }
}

// The download batch carries no KBP writes: each profile update queues a batch of its own.
void TcamSm::doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const& cmds,
                                          Cmdpipe::Fapmask const& fapmask) {
  requireStatus();
  for (TcamReqKey const& key : downloadPlan(fapmask)) enqueueProfileUpdate(key, cmds);
}

// Released KBP blocks are not disabled.
void TcamSm::doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const&, BankMap bankMap,
                                 Cmdpipe::Fapmask const& fapmask) {
  MOX_TRACE(8, "Kbp::TcamSm::", "doEnqueueResetBanks", " bankMap=0x", Mox::hex(bankMap),
            " fapmask=", fapmask);
}

}  // namespace Hardware::Kbp
