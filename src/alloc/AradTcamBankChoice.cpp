// Where a request's on-chip banks go: a database's reserved banks first, lowest first; then the
// lowest free banks among 0 to 11, for 320-bit keys as even-aligned pairs. A bank is taken on
// every FAP of the key at once.

#include "alloc/AradTcamSm.h"
#include "alloc/AradTcamUnit.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr AradBankMap firstFitRange = AradBankMap::run(0, firstFitBanks);
constexpr AradBankMap extraBanks = AradBankMap::run(banksOfFapType3, 2);

// The system databases share their reserved banks and take them whoever holds them; the PDP
// database passes over a reserved bank that is not free.
bool mayFindReservedBanksHeld(Database db) {
  switch (db) {
    case Database::dbSystem:
    case Database::dbSystem6:
    case Database::dbTunnelTermination:
    case Database::dbMplsSystem:
    case Database::dbEgressSystem:
    case Database::dbPdpIp: return true;
    default: return false;
  }
}

bool takesReservedBanksHeld(Database db) {
  return db != Database::dbPdpIp && mayFindReservedBanksHeld(db);
}

// The banks that a grant's profiles name. The second half of a 320-bit key shows each of its banks
// above the low pairs one bank higher, so that reserved bank 13 has it name bank 14; what moves
// past bank 15 names none.
AradBankMap namedBanks(AradBankMap banks, int width) {
  if (width == 1) return banks;
  auto const secondHalf = static_cast<U16>(banks.without(firstFitRange).value() << 1);
  return banks | AradBankMap(secondHalf);
}

}  // namespace

// One call of the bank choice.
struct AradTcamSm::Choice {
  TcamReqKey key;
  LocalDbInfo const& dbInfo;
  AradBankMap inUse;
  int banksNeeded;
  int width;  // banks taken as one unit
};

int AradTcamSm::doTryAllocateBanks(TcamReqKey const& tcamReqKey, int banksNeeded) {
  MOX_TRACE(8, "AradTcamSm::", "doTryAllocateBanks", " BanksNeeded: ", banksNeeded,
            " Db:", tcamReqKey.db(), " FapId:", tcamReqKey.fapId());
  requireStatus();
  requireFapRecords(tcamReqKey);
  AradBankMap const inUse = requestOf(tcamReqKey).inUse();
  grantedBanksIs(BankMap(inUse));
  bool const mayFind = banksNeeded != 0 &&
                       banksNeeded <= static_cast<int>(countBanks(freeBanks(tcamReqKey.fapId())));
  if (mayFind) banksNeeded = chooseBanks(tcamReqKey, inUse, banksNeeded);
  MOX_TRACE(8, "AradTcamSm::", "doTryAllocateBanks", " Granted bank(s): 0x",
            Mox::hex(grantedBanks()), " Db:", tcamReqKey.db(), " on FapId:", tcamReqKey.fapId());
  return banksNeeded;
}

// A refusal returns what was asked for, and doTryRequest gives back what was taken.
int AradTcamSm::chooseBanks(TcamReqKey const& tcamReqKey, AradBankMap inUse, int banksNeeded) {
  if (auto const record = aradTcamStatus()->fapResourceStatus(tcamReqKey.fapId())) {
    record->numAllocRequestsInc(1);
  }
  Mox::Ptr<LocalDbInfo const> const dbInfo = dbInfoOf(tcamReqKey);
  MOX_ASSERT(dbInfo);
  Choice choice{tcamReqKey, *dbInfo, inUse, banksNeeded, static_cast<int>(dbInfo->banksNeeded())};
  if (banksNeeded % choice.width != 0) {
    MOX_TRACE(1, "Refusing an odd number of banks, ", banksNeeded, ", for the 320-bit db ",
              tcamReqKey.db());
    return banksNeeded;
  }
  if (!takeReservedBanks(choice)) return banksNeeded;
  if (mayTakeFirstFit(choice)) takeFirstFit(choice);
  return choice.banksNeeded;
}

// Banks that the request keeps in use are its own already, and are not counted again.
bool AradTcamSm::takeReservedBanks(Choice& choice) {
  AradBankMap const reserved = choice.dbInfo.reservedBank().without(choice.inUse);
  if (reserved.empty()) return true;
  TcamReqKey const& key = choice.key;
  // Unlike the other lines, this one writes the database and the FAP in hexadecimal too.
  MOX_TRACE(8, "Found reserved bank(s) 0x", Mox::hex(reserved), " for db ",
            Mox::hex(Mox::numberOf(key.db())), " on fap ", Mox::hex(key.fapId()));
  BankMap const free = freeBanks(key.fapId());
  if (!mayFindReservedBanksHeld(key.db()) && !free.contains(BankMap(reserved))) {
    MOX_TRACE(1, "Refusing db ", key.db(), ": its reserved bank(s) 0x", Mox::hex(reserved),
              " are held by another grant");
    return false;
  }
  AradBankMap chosen;
  int wanted = choice.banksNeeded;
  for (unsigned const bank : reserved) {
    if (wanted == 0) break;
    if (!free.has(bank) && !takesReservedBanksHeld(key.db())) continue;
    chosen |= AradBankMap::of(bank);
    --wanted;
  }
  if (namedBanks(chosen, choice.width).intersects(extraBanks) &&
      hasFapOfType(key, FapType::banks14)) {
    MOX_TRACE(1, "Refusing db ", key.db(), ": reserved bank(s) 0x", Mox::hex(chosen),
              " name banks that do not exist on a FAP of type 3 for fap ", key.fapId());
    return false;
  }
  take(key, BankMap(chosen));
  choice.banksNeeded = wanted;
  return true;
}

// The PDP database with reserved banks gets no first-fit bank on a FAP of type 3, nor beside a
// kept bank among 0 to 11.
bool AradTcamSm::mayTakeFirstFit(Choice const& choice) const {
  if (choice.key.db() != Database::dbPdpIp || choice.dbInfo.reservedBank().empty()) return true;
  if (hwPeloStatus()->fapType(choice.key.fapId()) == FapType::banks14) return false;
  bool const holdsFirstFitBank = BankMap(firstFitRange).intersects(grantedBanks());
  return !holdsFirstFitBank || choice.banksNeeded == 0;
}

// With PDP mode on, a FAP of type 3 keeps its first bank, or pair, out of the first fit.
void AradTcamSm::takeFirstFit(Choice& choice) {
  TcamReqKey const& key = choice.key;
  bool const keepsFirstUnit =
      hwPeloStatus()->pdpEnabled() && hwPeloStatus()->fapType(key.fapId()) == FapType::banks14;
  auto const width = static_cast<unsigned>(choice.width);
  for (unsigned bank = keepsFirstUnit ? width : 0;
       choice.banksNeeded >= choice.width && bank < firstFitBanks; bank += width) {
    BankMap const unit = BankMap::run(bank, width);
    if (!freeBanks(key.fapId()).contains(unit)) continue;
    take(key, unit);
    choice.banksNeeded -= choice.width;
  }
}

LocalTcamGrant AradTcamSm::publishDecision(TcamReqKey const& tcamReqKey, Decision const& decision,
                                           LocalTcamGrant const& g) {
  MOX_TRACE(8, "AradTcamSm::", "doUpdateStatus", " ", tcamReqKey.db());
  requireStatus();
  requireFapRecords(tcamReqKey);
  LocalTcamGrant result = g;
  result.allocationIs(AradBankMap(decision.granted.value()));
  result.resetBanksIs(AradBankMap(decision.released.value()));
  publishFreeBanks(tcamReqKey, *aradTcamStatus());
  if (decision.result == TcamAllocationResult::granted) {
    Mox::Ptr<LocalDbInfo const> const dbInfo = dbInfoOf(tcamReqKey);
    MOX_ASSERT(dbInfo);
    writeBankOwners(tcamReqKey, decision.granted, dbInfo->ownerBits(), true);
  }
  return result;
}

// A FAP of type 3 has no banks 14 and 15, and its register keeps no owner fields for them; on
// other FAPs their fields are kept like any other.
void AradTcamSm::writeBankOwners(TcamReqKey const& tcamReqKey, BankMap banks, OwnerBits ownerBits,
                                 bool recordsDb) {
  for (FapId const fap : AllFapIdIter(tcamReqKey.fapId())) {
    auto const record =
        Mox::dynamicCast<FapAradTcamStatus>(aradTcamStatus()->fapResourceStatus(fap));
    MOX_ASSERT(record);
    bool const type3 = hwPeloStatus()->fapType(fap) == FapType::banks14;
    U32 bitmap = record->bankOwnerBitmap();
    if (type3 && !banks.empty()) bitmap &= ownerFieldsOfFapType3;
    for (unsigned const bank : banks) {
      if (type3 && bank >= banksOfFapType3) continue;
      unsigned const shift = ownerFieldBits * bank;
      bitmap = (bitmap & ~(Mox::numberOf(OwnerBits::mask) << shift)) | Mox::numberOf(ownerBits)
                                                                           << shift;
      if (recordsDb) record->bankDbIs(static_cast<U8>(bank), tcamReqKey.db());
    }
    record->bankOwnerBitmapIs(bitmap);
  }
}

}  // namespace Hardware::Pelo::AradTcam
