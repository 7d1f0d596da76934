/*
 * Extends the allocation fixture with the KBP TCAM and LSN machines. The constructor stores their
 * status records and describes two databases; a test may then lay down published grants and UDA
 * records before start() builds the machines. After that, requests go in through a client's
 * directory, and the read helpers look up the outcome in local grants and status records.
 */
#include "support/KbpFixture.h"

namespace KbpTest {

KbpFixture::KbpFixture() {
  // The factories in start() receive localStatus, so both records are placed in it before any
  // machine exists.
  localStatus->resourceIs(tcamStatus);
  localStatus->resourceIs(lsnStatus);
  common->dbInfoIs({.db = W,
                    .storage = DbStorage::kbp,
                    .keySize = DbKeySize::udaPair,
                    .kpu = Hardware::Kbp::Kpu(1),
                    .programs = {1}});
  common->dbInfoIs({.db = N,
                    .storage = DbStorage::kbp,
                    .keySize = DbKeySize::bits320,
                    .kpu = Hardware::Kbp::Kpu(2),
                    .programs = {1}});
}

KbpFixture::~KbpFixture() = default;

void KbpFixture::publishedKbp(FapId fapId, Database database, U32 requestId, U32 kbpTcamBanks,
                              U8 kbpLsnBanks, U32 keyVersion) {
  // Writes the published status, not the local one, so it belongs before start() if the machines
  // are to find it when they are built.
  grantStatus->grantIs(
      TcamGrant({fapId, database}, requestId, silentClient, TcamAllocationResult::granted, {},
                Hardware::Kbp::TcamBankMap(kbpTcamBanks), Hardware::Kbp::LsnBankMap(kbpLsnBanks),
                OlmTcam::TcamKeyVersion(keyVersion)));
}

void KbpFixture::publishedUda(U8 bank, Database database, U16 uda) {
  grantStatus->udaInfoIs(
      KbpTcamUdaInfo(database, 1, Hardware::Kbp::TcamBank(bank), Hardware::Kbp::UdaBank(uda)));
}

void KbpFixture::start() {
  kbpTcam =
      Hardware::Kbp::tcamSmFactory(localConfig, localStatus, pmfInfo, platform, cmdRingConfig);
  resourceDir->smIs(kbpTcam);
  kbpLsn = Hardware::Kbp::lsnSmFactory(localConfig, localStatus, pmfInfo, platform, cmdRingConfig);
  resourceDir->smIs(kbpLsn);
  // Runs last, so the directory already holds both KBP machines when the base builds the
  // allocation machine and the intake.
  AllocFixture::start();
}

void KbpFixture::request(FapId fapId, Database database, TcamRequest const& banks,
                         std::string const& clientName) {
  // Works on a copy and stamps the key, identifier and version itself, so callers fill in only
  // bank counts and in-use masks.
  TcamRequest request = banks;
  request.tcamReqKeyIs({fapId, database});
  // This counter is separate from the base fixture's private one, and both begin at 1.
  request.requestIdIs(nextRequestId_++);
  request.tcamKeyVersionIs(OlmTcam::TcamKeyVersion::unstated());
  client(clientName).requestIs(request);
}

void KbpFixture::put(FapId fapId, Database database, U32 numBanks, U32 inUse,
                     std::string const& clientName) {
  TcamRequest banks;
  banks.kbpTcamInUseIs(Hardware::Kbp::TcamBankMap(inUse));
  banks.numKbpTcamBanksIs(numBanks);
  request(fapId, database, banks, clientName);
}

void KbpFixture::putLsn(FapId fapId, Database database, U32 numBanks, U8 inUse,
                        std::string const& clientName) {
  TcamRequest banks;
  banks.kbpLsnInUseIs(Hardware::Kbp::LsnBankMap(inUse));
  banks.numKbpLsnBanksIs(numBanks);
  request(fapId, database, banks, clientName);
}

U32 KbpFixture::kbpAllocation(FapId fapId, Database database) const {
  return grant(fapId, database).kbpTcamAllocation().value();
}

U32 KbpFixture::lsnAllocation(FapId fapId, Database database) const {
  return grant(fapId, database).kbpLsnAllocation().value();
}

U32 KbpFixture::kbpFree(FapId fapId) const {
  return tcamStatus->unallocatedBanksOnFap(fapId).value();
}

U32 KbpFixture::lsnFree(FapId fapId) const {
  return lsnStatus->unallocatedBanksOnFap(fapId).value();
}

std::optional<U32> KbpFixture::uda(U8 bank) const {
  KbpTcamUdaInfo const* const record = tcamStatus->udaInfo().find(Hardware::Kbp::TcamBank(bank));
  // A missing record gives nullopt, which a test can tell from UDA bank 0.
  if (!record) return std::nullopt;
  return record->uda().value();
}

U32 KbpFixture::udaMap(U8 lsn) const {
  return lsnStatus->udaBankMap(Hardware::Kbp::LsnBank(lsn)).value();
}

}  // namespace KbpTest
