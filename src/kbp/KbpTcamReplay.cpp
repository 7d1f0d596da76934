// The KBP TCAM machine's start-up. The published grants of the current key version are the banks
// that the KBPs were last programmed with, and the published UDA information of their banks is
// where the KBPs find those banks' results: both are rebuilt, so that no UDA bank is given twice
// and the next download points each block at the UDA bank it had.

#include "brisklog/Brisklog.h"
#include "kbp/KbpTcamSm.h"
#include "kbp/KbpTcamUnit.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Kbp {

void TcamSm::handleInitialized() {
  MOX_TRACE(8, "Kbp::TcamSm::", "handleInitialized");
  beginStartUp();
  requireInputs();
  doBaseInit();
  tcamStatusIs(Mox::dynamicCast<TcamStatus>(resourceStatus()));
  requireStatus();
  for (FapId const fap : AllFapIdIter()) {
    tcamStatus()->fapResourceStatusIs(fapTcamStatusFactory(fap));
  }
  // The counters of all-FAP keys.
  tcamStatus()->fapResourceStatusIs(fapTcamStatusFactory(FapId::allFap()));
  lsnStatusIs(Mox::dynamicCast<LsnStatus>(localStatus()->resource(ResourceType::kbpLsn)));
  requireStatus();

  std::vector<TcamGrant> const restored = restoredGrants(*localStatus(), "Kbp::TcamSm::");
  Pelo::AradTcam::FapBankMaps used{};
  FapLsnMaps lsnUsed{};
  for (TcamGrant const& grant : restored) {
    for (FapId const fap : AllFapIdIter(grant.tcamReqKey().fapId())) {
      used.at(fap.value()) |= BankMap(grant.kbpTcamAllocation());
      lsnUsed.at(fap.value()) |= grant.kbpLsnAllocation();
    }
  }
  LsnBankMap const allLsnBanks = LsnBankMap::run(0, LsnBank::numAllocatable);
  for (FapId const fap : AllFapIdIter()) {
    BankMap const banksUsed = used.at(fap.value());
    BankMap const unallocated = maxBankMap().without(banksUsed);
    tcamStatus()->unallocatedBanksOnFapIs(fap, unallocated);
    freeBanksIs(fap, unallocated);
    lsnUnallocatedBanksOnFapIs(fap, allLsnBanks.without(lsnUsed.at(fap.value())));
    MOX_TRACE(1, "KbpTcam banksUsed: 0x", Mox::hex(banksUsed), ", unallocatedBanks: 0x",
              Mox::hex(unallocated), " on Fap:", Mox::hex(fap));
    Brisklog::write("KbpTcam fapId: %s, banksUsed: 0x%i, unallocatedBanks: 0x%i", fap.value(),
                    banksUsed.value(), unallocated.value());
  }
  rebuildUda(restored);
  initializedIs(true);
}

// Published records that still fit are taken first, so that a bank without one cannot take their
// UDA banks. The others get fresh UDA banks.
void TcamSm::rebuildUda(std::vector<TcamGrant> const& restored) {
  udaInfo_.clear();
  udaBankMap_.clear();
  udaWidth_.clear();
  widthGuessed_ = BankMap();
  udaBankMap_.put(udaOnlyLsnBank, noUdaBanksOfLsn7);
  UdaBankMaps const claimed = claimedUdaBanks(restored);
  std::vector<std::pair<TcamGrant const*, TcamBank>> homeless;
  for (TcamGrant const& grant : restored) {
    for (unsigned const number : grant.kbpTcamAllocation()) {
      TcamBank const bank(number);
      if (!restoresRecord(grant, bank, claimed)) homeless.emplace_back(&grant, bank);
    }
  }
  for (auto const& [grant, bank] : homeless) {
    if (!joinsRebuiltRecord(grant->tcamReqKey(), bank)) {
      giveFreshUda(grant->tcamReqKey(), grant->requestId(), bank);
    }
  }
  publishRecordsAndMaps();
}

// By LSN bank, the first UDA bank of each published record of a restored bank.
TcamSm::UdaBankMaps TcamSm::claimedUdaBanks(std::vector<TcamGrant> const& restored) const {
  auto const& published = localStatus()->grantStatus()->udaInfo();
  UdaBankMaps claimed;
  for (TcamGrant const& grant : restored) {
    for (unsigned const bank : grant.kbpTcamAllocation()) {
      KbpTcamUdaInfo const* const record = published.find(TcamBank(bank));
      if (!record || record->uda() == UdaBank::null()) continue;
      LsnBank const lsn = lsnOf(record->uda());
      claimed.put(lsn, claimed.get(lsn) | UdaBankMap::of(offsetOf(record->uda())));
    }
  }
  return claimed;
}

bool TcamSm::restoresRecord(TcamGrant const& grant, TcamBank bank, UdaBankMaps const& claimed) {
  if (joinsRebuiltRecord(grant.tcamReqKey(), bank)) return true;
  KbpTcamUdaInfo const* const published = localStatus()->grantStatus()->udaInfo().find(bank);
  return published && reusesPublishedRecord(grant.tcamReqKey(), *published, claimed);
}

// A bank number held under several keys has one record, the first key's, which only a key of the
// same database and width can share.
bool TcamSm::joinsRebuiltRecord(TcamReqKey const& tcamReqKey, TcamBank bank) {
  KbpTcamUdaInfo const* const rebuilt = udaInfo_.find(bank);
  if (!rebuilt) return false;
  UdaWidth const width = udaWidth_.get(bank);
  LsnBank const lsn = lsnOf(rebuilt->uda());
  if (rebuilt->db() == tcamReqKey.db() && keyUdaWidth(tcamReqKey).value_or(width) == width &&
      usable(lsn, tcamReqKey)) {
    carve(lsn, tcamReqKey);
  } else {
    MOX_TRACE(0, "Kbp::TcamSm::", "handleInitialized", " bank ", bank, " of db ", tcamReqKey.db(),
              " on fap ", tcamReqKey.fapId(), " has no UDA bank: db ", rebuilt->db(),
              " holds its number");
  }
  return true;
}

namespace {

// Where the key size is unknown: a pair, unless the next offset is taken, by a record rebuilt so
// far or by the published record of another restored bank, or does not exist.
UdaWidth guessedWidth(UdaBankMap taken, U8 offset) {
  unsigned const next = offset + 1U;
  return next < UdaBankMap::maxBanks && !taken.has(next) ? 2 : 1;
}

}  // namespace

// The published record serves again when it is the key's database's, and its UDA banks exist,
// collide with no record taken so far and lie in an LSN bank that the key's FAPs can use.
bool TcamSm::reusesPublishedRecord(TcamReqKey const& tcamReqKey, KbpTcamUdaInfo const& published,
                                   UdaBankMaps const& claimed) {
  if (published.db() != tcamReqKey.db() || published.uda() == UdaBank::null()) return false;
  LsnBank lsn;
  U8 offset = 0;
  Pelo::AradTcam::udaBankToLsnOffset(lsn, offset, published.uda());
  UdaBankMap const inUse = udaBankMap_.get(lsn);
  std::optional<UdaWidth> const known = keyUdaWidth(tcamReqKey);
  UdaWidth const width = known.value_or(guessedWidth(inUse | claimed.get(lsn), offset));
  if (offset + width > UdaBankMap::maxBanks) return false;
  UdaBankMap const banks = UdaBankMap::run(offset, width);
  if (inUse.intersects(banks) || !usable(lsn, tcamReqKey)) return false;
  carve(lsn, tcamReqKey);
  udaBankMap_.put(lsn, inUse | banks);
  putRecord(published, width, known.has_value());
  return true;
}

void TcamSm::giveFreshUda(TcamReqKey const& tcamReqKey, U32 requestId, TcamBank bank) {
  std::optional<UdaWidth> const known = keyUdaWidth(tcamReqKey);
  UdaWidth const width = known.value_or(2);
  UdaBank const uda = allocateUda(tcamReqKey, width);
  if (uda == UdaBank::null()) {
    MOX_TRACE(0, "Kbp::TcamSm::", "handleInitialized", " bank ", bank, " of db ", tcamReqKey.db(),
              " on fap ", tcamReqKey.fapId(), " has no UDA bank: no room");
    return;
  }
  MOX_TRACE(8, "tcam:", bank, " assigned uda:", uda);
  putRecord(KbpTcamUdaInfo(tcamReqKey.db(), requestId, bank, uda), width, known.has_value());
}

}  // namespace Hardware::Kbp
