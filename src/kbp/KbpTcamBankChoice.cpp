// Where a request's KBP TCAM banks and their UDA banks go, and how they come back. A decision
// works on copies of the published UDA state: the records, the maps of the LSN banks that hold UDA
// banks, and the free LSN banks of the key's FAPs.

#include <algorithm>

#include "kbp/KbpTcamSm.h"
#include "kbp/KbpTcamUnit.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Kbp {

// A key's UDA records are kept per bank number, not per FAP, and the blocks of their bank are
// written with the width that they were made for on every FAP that holds the bank. So the records
// take the width of the key size that the key's information gives its database only where each
// slice of the key's FAPs that keeps the database in the KBP gives it a key size of that width
// too; else the key has none, and no bank is taken for it.
std::optional<UdaWidth> TcamSm::keyUdaWidth(TcamReqKey const& tcamReqKey) const {
  std::optional<UdaWidth> const width = infoUdaWidth(tcamReqKey);
  if (!width || sliceOfOtherWidth(tcamReqKey, *width)) return std::nullopt;
  return width;
}

std::optional<UdaWidth> TcamSm::infoUdaWidth(TcamReqKey const& tcamReqKey) const {
  Mox::Ptr<Pelo::AradTcam::LocalDbInfo const> const dbInfo = dbInfoOf(tcamReqKey);
  return dbInfo ? udaWidthOf(dbInfo->keySize()) : std::nullopt;
}

// Each slice's information, as `dbInfoOnSlice` reads it for the key's programming: the slice's own,
// else the common.
std::optional<TcamSm::SliceKeySize> TcamSm::sliceOfOtherWidth(TcamReqKey const& tcamReqKey,
                                                              UdaWidth width) const {
  Cmdpipe::Fapmask const keyFaps = Pelo::AradTcam::fapmaskOf(tcamReqKey.fapId());
  for (auto const& [slice, sliceFaps] : hwPeloStatus()->fapmaskForSlice()) {
    if ((keyFaps & sliceFaps).empty()) continue;
    Mox::Ptr<TcamDbStatusDir> const sliceStatus = Pelo::AradTcam::sliceDbStatus(*pmfInfo(), slice);
    if (!sliceStatus) continue;
    Mox::Ptr<TcamDbInfo const> const info =
        localStatus()->sliceDbInfo(*sliceStatus, tcamReqKey.db());
    if (info && info->storage() == DbStorage::kbp && udaWidthOf(info->keySize()) != width) {
      return SliceKeySize{slice, info->keySize()};
    }
  }
  return std::nullopt;
}

// As information that the registers cannot hold, the request fails for want of information, and
// is decided again when a slice's information changes.
bool TcamSm::informationFits(TcamReqKey const& tcamReqKey) const {
  std::optional<UdaWidth> const width = infoUdaWidth(tcamReqKey);
  std::optional<SliceKeySize> const other =
      width ? sliceOfOtherWidth(tcamReqKey, *width) : std::nullopt;
  if (!other) return true;
  MOX_TRACE(0, "Bank allocation failed for db ", tcamReqKey.db(), " fapId ", tcamReqKey.fapId(),
            ": slice ", other->slice, " gives it key size ", other->keySize,
            ", whose blocks take another number of UDA banks than its records");
  return false;
}

// The banks held on the FAP where `free` are its free ones, and those that a refusal pinned, as
// far as their records carve LSN banks there. A bank that only pins hold carves where its record is
// still the database of one of them: its number may have gone to another database on another FAP,
// whose record points none of this FAP's blocks at its UDA banks. The LSN machine counts the same.
BankMap TcamSm::carvingBanks(FapId fap, BankMap free) const {
  BankMap pinnedHere;
  BankMap pinnedOwn;
  for (auto const& [key, banks] : pinned()) {
    if (!key.fapId().isAllFap() && key.fapId() != fap) continue;
    pinnedHere |= banks;
    for (unsigned const number : banks) {
      KbpTcamUdaInfo const* const record = udaInfo_.find(TcamBank(number));
      if (record && record->db() == key.db()) pinnedOwn |= BankMap::of(number);
    }
  }
  BankMap granted;
  forEachGrantOn(*localStatus(), fap, [&granted](LocalTcamGrant const& grant) {
    granted |= BankMap(grant.kbpTcamAllocation().value());
  });
  BankMap const held = maxBankMap().without(free) | pinnedHere;
  return held.without(pinnedHere.without(pinnedOwn | granted));
}

// Those of the working banks, which hold the decision's changes on the key's FAPs only.
BankMap TcamSm::heldBanks(FapId fap) const { return carvingBanks(fap, freeBanks(fap)); }

// A pin keeps the bank's record only for a key of the record's database: another database's pin
// holds the bank number for the published record that the chips may still show, not for a record
// made since, which would outlive the pin with no holder. A bank that such a pin alone keeps from
// being free is held only where another grant holds it too.
namespace {

// The keys that pin the bank number on the FAP, by whether they are of the database of its record.
struct Pins {
  bool own = false;
  bool foreign = false;
};

Pins pinsOf(std::map<TcamReqKey, BankMap> const& pinned, FapId fap, unsigned number,
            KbpTcamUdaInfo const* record) {
  Pins pins;
  for (auto const& [key, banks] : pinned) {
    if (!banks.has(number) || (!key.fapId().isAllFap() && key.fapId() != fap)) continue;
    (record && key.db() != record->db() ? pins.foreign : pins.own) = true;
  }
  return pins;
}

bool grantedToAnother(Pelo::AradTcam::LocalStatus const& status, FapId fap, unsigned number,
                      TcamReqKey const& tcamReqKey) {
  bool granted = false;
  forEachGrantOn(status, fap, [&](LocalTcamGrant const& grant) {
    granted =
        granted || (grant.tcamReqKey() != tcamReqKey && grant.kbpTcamAllocation().has(number));
  });
  return granted;
}

}  // namespace

bool TcamSm::heldAnywhere(TcamBank bank, TcamReqKey const& tcamReqKey) const {
  unsigned const number = bank.value();
  KbpTcamUdaInfo const* const record = udaInfo_.find(bank);
  FapId const keyFap = tcamReqKey.fapId();
  for (FapId const fap : AllFapIdIter()) {
    Pins const pins = pinsOf(pinned(), fap, number, record);
    if (pins.own) return true;
    bool const inKey = keyFap.isAllFap() || fap == keyFap;
    BankMap const free = inKey ? freeBanks(fap) : tcamStatus()->unallocatedBanksOnFap(fap);
    if (free.has(number)) continue;
    if (!pins.foreign || grantedToAnother(*localStatus(), fap, number, tcamReqKey)) return true;
  }
  return false;
}

// An LSN bank that holds UDA banks serves a key only where the LSN machine cannot grant it.
bool TcamSm::usable(LsnBank lsn, TcamReqKey const& tcamReqKey) const {
  if (lsn == udaOnlyLsnBank) return true;
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    bool const free = lsnUnallocatedBanksOnFap(fap).has(lsn.value());
    if (!free && !carvedLsnBanks(udaInfo_, heldBanks(fap)).has(lsn.value())) return false;
  }
  return true;
}

bool TcamSm::sharesRecord(TcamReqKey const& tcamReqKey, KbpTcamUdaInfo const& record,
                          UdaWidth width) const {
  return record.db() == tcamReqKey.db() && udaWidth_.get(record.tcam()) == width &&
         usable(lsnOf(record.uda()), tcamReqKey);
}

// The LSN banks that the LSN machine holds on the FAP: those of the grants there, and those that
// refusals pinned.
LsnBankMap TcamSm::lsnBanksHeldOn(FapId fap) const {
  LsnBankMap held;
  forEachGrantOn(*localStatus(), fap,
                 [&held](LocalTcamGrant const& grant) { held |= grant.kbpLsnAllocation(); });
  for (auto const& [key, banks] : lsnPinned_) {
    if (key.fapId().isAllFap() || key.fapId() == fap) held |= banks;
  }
  return held;
}

void TcamSm::carve(LsnBank lsn, TcamReqKey const& tcamReqKey) {
  if (lsn == udaOnlyLsnBank) return;
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    lsnUnallocatedBanksOnFapIs(fap,
                               lsnUnallocatedBanksOnFap(fap).without(LsnBankMap::of(lsn.value())));
  }
}

void TcamSm::refreshWorkingCopies(TcamReqKey const& tcamReqKey) {
  udaInfo_ = tcamStatus()->udaInfo().members();
  udaBankMap_ = lsnStatus()->udaBankMap().members();
  udaWidth_ = publishedUdaWidth_;
  widthGuessed_ = BankMap();
  for (auto const& [bank, record] : udaInfo_) {
    if (!tcamStatus()->udaWidth().contains(bank)) widthGuessed_ |= BankMap::of(bank.value());
  }
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    lsnUnallocatedBanksOnFapIs(fap, LsnBankMap(lsnStatus()->unallocatedBanksOnFap(fap).value()));
  }
}

int TcamSm::doTryAllocateBanks(TcamReqKey const& tcamReqKey, int banksNeeded) {
  requireStatus();
  requireFapRecords(tcamReqKey);
  FapId const fapId = tcamReqKey.fapId();
  MOX_TRACE(8, "Kbp::TcamSm::", "doTryAllocateBanks", " ", tcamReqKey.db(), " need:", banksNeeded,
            " FapId:", fapId, " free:", Mox::hex(freeBanks(fapId)));
  LocalTcamRequest const request = requestOf(tcamReqKey);
  refreshWorkingCopies(tcamReqKey);
  // The base has freed the released banks in the working banks already, not yet in the status.
  FapLsnMaps carvedBefore{};
  for (FapId const fap : AllFapIdIter(fapId)) {
    BankMap const held = carvingBanks(fap, tcamStatus()->unallocatedBanksOnFap(fap));
    carvedBefore.at(fap.value()) = carvedLsnBanks(udaInfo_, held);
  }
  releaseUda(tcamReqKey, releasedBanks(), carvedBefore);
  grantedBanksIs(BankMap(request.kbpTcamInUse()));
  if (banksNeeded == 0) return 0;
  std::optional<UdaWidth> const width = keyUdaWidth(tcamReqKey);
  if (!width) {
    MOX_TRACE(1, "Kbp::TcamSm::", "doTryAllocateBanks", " refusing db ", tcamReqKey.db(),
              ": its key size gives no UDA banks");
    return banksNeeded;
  }
  if (banksNeeded > static_cast<int>(countBanks(freeBanks(fapId)))) return banksNeeded;
  if (auto const record = tcamStatus()->fapResourceStatus(fapId)) record->numAllocRequestsInc(1);
  return takeFirstFit(tcamReqKey, request.requestId(), *width, banksNeeded);
}

// A record of the key's database goes with its UDA banks once no FAP holds its bank; each FAP of
// the key gets back the LSN banks in which it holds no UDA banks any more, but for those that the
// LSN machine holds there: a refusal pinned them, or they were granted while a pinned bank's
// record lay in them. A record of another database is never the key's to drop: the key held the
// number without a record of its own, and the record's own holders may be on the key's FAPs,
// where the release makes the bank look free.
void TcamSm::releaseUda(TcamReqKey const& tcamReqKey, BankMap released,
                        FapLsnMaps const& carvedBefore) {
  for (unsigned const number : released) {
    TcamBank const bank(number);
    KbpTcamUdaInfo const* const record = udaInfo_.find(bank);
    if (!record || record->db() != tcamReqKey.db() || heldAnywhere(bank, tcamReqKey)) continue;
    freeUda(tcamReqKey, record->uda(), udaWidth_.get(bank));
    udaInfo_.remove(bank);
    udaWidth_.remove(bank);
  }
  LsnBankMap givenBack;
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    LsnBankMap const uncarved =
        carvedBefore.at(fap.value()).without(carvedLsnBanks(udaInfo_, heldBanks(fap)));
    LsnBankMap const free = lsnUnallocatedBanksOnFap(fap);
    MOX_ASSERT_AS(!free.intersects(uncarved), "~unallocatedLsn & bank");
    LsnBankMap const freed = uncarved.without(lsnBanksHeldOn(fap));
    lsnUnallocatedBanksOnFapIs(fap, free | freed);
    givenBack |= freed;
  }
  for (unsigned const lsn : givenBack) MOX_TRACE(8, "free lsn:", lsn);
}

// A published record serves its bank on the chips of each FAP where a published grant holds it.
// Where that is a FAP outside the key's, no batch of the key rewrites it there: so while the
// decision that dropped the record waits for its batches, the key leaves the bank alone, as it
// would had the record still been there for a key that cannot share it.
bool TcamSm::publishedElsewhere(TcamBank bank, TcamReqKey const& tcamReqKey) const {
  if (tcamReqKey.fapId().isAllFap()) return false;
  Pelo::AradTcam::GrantStatus const& grantStatus = *localStatus()->grantStatus();
  KbpTcamUdaInfo const* const record = grantStatus.udaInfo().find(bank);
  if (!record || record->uda() == UdaBank::null()) return false;
  return std::ranges::any_of(grantStatus.grant(), [&](auto const& entry) {
    auto const& [key, grant] = entry;
    return key != tcamReqKey && grant.requestId() != 0 &&
           (key.fapId().isAllFap() || key.fapId() != tcamReqKey.fapId()) &&
           grant.kbpTcamAllocation().has(bank.value());
  });
}

// A bank whose number has a record already is taken only by a key that can share the record.
int TcamSm::takeFirstFit(TcamReqKey const& tcamReqKey, U32 requestId, UdaWidth width,
                         int banksNeeded) {
  for (U8 number = 0; number < TcamBank::numAllocatable; ++number) {
    TcamBank const bank(number);
    if (!freeBanks(tcamReqKey.fapId()).has(number)) continue;
    KbpTcamUdaInfo const* const shared = udaInfo_.find(bank);
    if (!shared && publishedElsewhere(bank, tcamReqKey)) continue;
    if (shared) {
      if (!sharesRecord(tcamReqKey, *shared, width)) continue;
      MOX_TRACE(8, "tcam:", bank, " shares uda:", shared->uda());
      carve(lsnOf(shared->uda()), tcamReqKey);
    } else {
      UdaBank const uda = allocateUda(tcamReqKey, width);
      if (uda == UdaBank::null()) return banksNeeded;
      MOX_TRACE(8, "tcam:", bank, " assigned uda:", uda);
      putRecord(KbpTcamUdaInfo(tcamReqKey.db(), requestId, bank, uda), width, true);
    }
    take(tcamReqKey, BankMap::of(number));
    if (--banksNeeded == 0) return 0;
  }
  return banksNeeded;
}

// `known`: the width is the one that the key size of the record's database gives.
void TcamSm::putRecord(KbpTcamUdaInfo const& record, UdaWidth width, bool known) {
  udaInfo_.put(record.tcam(), record);
  udaWidth_.put(record.tcam(), width);
  BankMap const bank = BankMap::of(record.tcam().value());
  widthGuessed_ = known ? widthGuessed_.without(bank) : widthGuessed_ | bank;
}

namespace {

// The lowest offset at which `width` neighbouring UDA banks are free; odd ones included.
std::optional<U8> lowestRoom(UdaBankMap inUse, UdaWidth width) {
  for (U8 offset = 0; offset + width <= UdaBankMap::maxBanks; ++offset) {
    if (!inUse.intersects(UdaBankMap::run(offset, width))) return offset;
  }
  return std::nullopt;
}

}  // namespace

UdaBank TcamSm::doAllocateUda(TcamReqKey const& tcamReqKey) {
  requireStatus();
  requireFapRecords(tcamReqKey);
  std::optional<UdaWidth> const width = keyUdaWidth(tcamReqKey);
  return width ? allocateUda(tcamReqKey, *width) : UdaBank::null();
}

void TcamSm::doFreeUda(TcamReqKey const& tcamReqKey, UdaBank uda) {
  requireStatus();
  requireFapRecords(tcamReqKey);
  if (uda == UdaBank::null()) Mox::throwRangeException("doFreeUda: the null UDA bank");
  std::optional<UdaWidth> const width = keyUdaWidth(tcamReqKey);
  LsnBank const lsn = lsnOf(uda);
  UdaBankMap const banks = UdaBankMap::run(offsetOf(uda), width.value_or(0));
  // The LSN bank that holds UDA banks for no other bank goes back to the LSN machine; the last
  // one is for UDA banks only.
  bool const empties = lsn != udaOnlyLsnBank && udaBankMap_.get(lsn) == banks;
  bool const carved = !lsnUnallocatedBanksOnFap(tcamReqKey.fapId()).has(lsn.value());
  if (!width || !udaBankMap_.get(lsn).contains(banks) || (empties && !carved)) {
    Mox::throwRangeException(Mox::concat("doFreeUda: UDA bank ", uda, " is not the key's"));
  }
  freeUda(tcamReqKey, uda, *width);
  if (empties) giveBackLsn(tcamReqKey, lsn);
}

void TcamSm::giveBackLsn(TcamReqKey const& tcamReqKey, LsnBank lsn) {
  LsnBankMap const bank = LsnBankMap::of(lsn.value());
  MOX_ASSERT_AS(!lsnUnallocatedBanksOnFap(tcamReqKey.fapId()).intersects(bank),
                "~unallocatedLsn & bank");
  MOX_TRACE(8, "free lsn:", lsn);
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    lsnUnallocatedBanksOnFapIs(fap, lsnUnallocatedBanksOnFap(fap) | bank);
  }
}

// A published record serves its bank on the chips of every published grant that holds the bank,
// until the grant that gave the bank up is published, and a start rebuilds the records from the
// published ones. Another key's publication does not wait for that: so a new record of the key
// takes none of the UDA banks of a published record while a published grant of another key holds
// the record's bank, on whichever FAP. The key's own published records go with its next published
// grant, all at once. A record's width is the one the machine gave it where it still holds that
// record, else its database's, else a pair.
TcamSm::UdaBankMaps TcamSm::publishedUdaBanks(TcamReqKey const& tcamReqKey) const {
  Pelo::AradTcam::GrantStatus const& grantStatus = *localStatus()->grantStatus();
  UdaBankMaps banks;
  for (auto const& [bank, record] : grantStatus.udaInfo()) {
    if (record.uda() == UdaBank::null()) continue;
    bool held = false;
    std::optional<UdaWidth> width;
    KbpTcamUdaInfo const* const own = udaInfo_.find(bank);
    if (own && *own == record) width = udaWidth_.get(bank);
    for (auto const& [key, grant] : grantStatus.grant()) {
      if (key == tcamReqKey || grant.requestId() == 0 ||
          !grant.kbpTcamAllocation().has(bank.value()))
        continue;
      held = true;
      if (!width && key.db() == record.db()) width = keyUdaWidth(key);
    }
    if (!held) continue;
    LsnBank lsn;
    U8 offset = 0;
    Pelo::AradTcam::udaBankToLsnOffset(lsn, offset, record.uda());
    unsigned const count = std::min<unsigned>(width.value_or(2), UdaBankMap::maxBanks - offset);
    banks.put(lsn, banks.get(lsn) | UdaBankMap::run(offset, static_cast<U8>(count)));
  }
  return banks;
}

UdaBank TcamSm::allocateUda(TcamReqKey const& tcamReqKey, UdaWidth width) {
  MOX_TRACE(8, "Kbp::TcamSm::", "doAllocateUda", " ", tcamReqKey.db(),
            " FapId:", tcamReqKey.fapId());
  UdaBankMaps const published = publishedUdaBanks(tcamReqKey);
  LsnBankMap mapped;
  for (auto const& [lsn, inUse] : udaBankMap_) {
    MOX_ASSERT_AS(!inUse.empty(), "tUdaBankMap != 0");
    if (lsn != udaOnlyLsnBank) mapped |= LsnBankMap::of(lsn.value());
    std::optional<U8> const offset = lowestRoom(inUse | published.get(lsn), width);
    if (!offset || !usable(lsn, tcamReqKey)) continue;
    MOX_TRACE(8, " in lsn:", lsn, " allocate bank:", *offset);
    carve(lsn, tcamReqKey);
    udaBankMap_.put(lsn, inUse | UdaBankMap::run(*offset, width));
    return Pelo::AradTcam::lsnOffsetToUdaBank(lsn, *offset);
  }
  // A new map never replaces one that serves other FAPs.
  for (unsigned const number : lsnUnallocatedBanksOnFap(tcamReqKey.fapId()).without(mapped)) {
    LsnBank const lsn(number);
    std::optional<U8> const offset = lowestRoom(published.get(lsn), width);
    if (!offset) continue;
    MOX_TRACE(8, "new lsn:", lsn, " allocate bank:", *offset);
    carve(lsn, tcamReqKey);
    udaBankMap_.put(lsn, UdaBankMap::run(*offset, width));
    return Pelo::AradTcam::lsnOffsetToUdaBank(lsn, *offset);
  }
  return UdaBank::null();
}

void TcamSm::freeUda(TcamReqKey const& tcamReqKey, UdaBank uda, UdaWidth width) {
  MOX_TRACE(8, "Kbp::TcamSm::", "doFreeUda", " db:", tcamReqKey.db(), " FapId:", tcamReqKey.fapId(),
            " uda:", uda);
  LsnBank lsn;
  U8 offset = 0;
  Pelo::AradTcam::udaBankToLsnOffset(lsn, offset, uda);
  UdaBankMap const banks = UdaBankMap::run(offset, width);
  UdaBankMap const inUse = udaBankMap_.get(lsn);
  MOX_ASSERT_AS(inUse.contains(banks), "tUdaBankMap & bank");
  MOX_TRACE(8, " in lsn:", lsn, " free bank:", offset);
  if (inUse == banks) {
    udaBankMap_.remove(lsn);
  } else {
    udaBankMap_.put(lsn, inUse.without(banks));
  }
}

LocalTcamGrant TcamSm::publishDecision(TcamReqKey const& tcamReqKey,
                                       Pelo::AradTcam::Decision const& decision,
                                       LocalTcamGrant const& g) {
  MOX_TRACE(8, "Kbp::TcamSm::", "doUpdateStatus", " ", tcamReqKey.db());
  requireStatus();
  requireFapRecords(tcamReqKey);
  LocalTcamGrant result = g;
  result.kbpTcamAllocationIs(TcamBankMap(decision.granted.value()));
  publishFreeBanks(tcamReqKey, *tcamStatus());
  if (decision.result == TcamAllocationResult::granted) publishUda(tcamReqKey);
  return result;
}

// The resource status shows the deleted banks free already; the working banks are brought to it.
// Only the banks whose records are the key's database's carve for it: a bank that a refusal pinned
// may have lost its number's record to another database on another FAP.
void TcamSm::doFreeDeletedBanks(TcamReqKey const& tcamReqKey, BankMap deleted) {
  BankMap banks;
  for (unsigned const bank : deleted) {
    if (tcamStatus()->udaInfo(TcamBank(bank)).db() == tcamReqKey.db()) banks |= BankMap::of(bank);
  }
  if (banks.empty()) return;
  refreshWorkingCopies(tcamReqKey);
  FapLsnMaps carvedBefore{};
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    freeBanksIs(fap, tcamStatus()->unallocatedBanksOnFap(fap));
    carvedBefore.at(fap.value()) = carvedLsnBanks(udaInfo_, heldBanks(fap) | banks);
  }
  releaseUda(tcamReqKey, banks, carvedBefore);
  publishUda(tcamReqKey);
}

// The decision that gave a bank up may have freed its record: the published one serves it again
// where its UDA banks are still free, since the chips may still point the bank's block at them.
// A record of the key's database that other FAPs kept carves its LSN bank on the key's FAPs again.
void TcamSm::doPinBanks(TcamReqKey const& tcamReqKey, Pelo::AradTcam::TcamGrant const& published) {
  ResourceSm::doPinBanks(tcamReqKey, published);
  lsnPinned_[tcamReqKey] |= published.kbpLsnAllocation();
  if (published.kbpTcamAllocation().empty()) return;
  refreshWorkingCopies(tcamReqKey);
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    freeBanksIs(fap, tcamStatus()->unallocatedBanksOnFap(fap));
  }
  for (unsigned const number : published.kbpTcamAllocation()) {
    TcamBank const bank(number);
    if (KbpTcamUdaInfo const* const kept = udaInfo_.find(bank)) {
      if (kept->db() == tcamReqKey.db()) carve(lsnOf(kept->uda()), tcamReqKey);
      continue;
    }
    KbpTcamUdaInfo const* const record = localStatus()->grantStatus()->udaInfo().find(bank);
    if (!record) continue;
    if (!reusesPublishedRecord(tcamReqKey, *record, {})) {
      MOX_TRACE(0, "Kbp::TcamSm::", "doPinBanks", " bank ", bank, " of db ", tcamReqKey.db(),
                " keeps no UDA record: its UDA banks serve another bank");
    }
  }
  publishUda(tcamReqKey);
}

// The LSN banks that the pin held are the LSN machine's to give back, which it does after this.
void TcamSm::doUnpinBanks(TcamReqKey const& tcamReqKey) {
  lsnPinned_.erase(tcamReqKey);
  ResourceSm::doUnpinBanks(tcamReqKey);
}

// Each record and map that changed is told to the observers; those of the key's FAPs' free LSN
// banks too.
void TcamSm::publishUda(TcamReqKey const& tcamReqKey) {
  publishRecordsAndMaps();
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    lsnStatus()->unallocatedBanksOnFapIs(fap, BankMap(lsnUnallocatedBanksOnFap(fap)));
  }
}

void TcamSm::publishRecordsAndMaps() {
  TcamStatus& tcam = *tcamStatus();
  for (auto const& [bank, record] : tcam.udaInfo()) {
    if (!udaInfo_.contains(bank)) tcam.udaInfoDel(bank);
  }
  for (auto const& [bank, record] : udaInfo_) {
    UdaWidth const* const width = udaWidth_.find(bank);
    bool const known = width && !widthGuessed_.has(bank.value());
    tcam.udaInfoIs(record, known ? std::optional<UdaWidth>(*width) : std::nullopt);
  }
  publishedUdaWidth_ = udaWidth_;
  LsnStatus& lsn = *lsnStatus();
  for (auto const& [number, inUse] : lsn.udaBankMap()) {
    if (!udaBankMap_.contains(number)) lsn.udaBankMapDel(number);
  }
  for (auto const& [number, inUse] : udaBankMap_) lsn.udaBankMapIs(number, inUse);
}

}  // namespace Hardware::Kbp
