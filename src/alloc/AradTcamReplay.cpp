// The on-chip machine's start-up: the published grants are the bank layout that the chips were
// last programmed with, and the bank records are rebuilt from them.

#include "alloc/AradTcamSm.h"
#include "alloc/AradTcamUnit.h"
#include "alloc/RestoredGrants.h"
#include "brisklog/Brisklog.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// What the replayed grants hold on one FAP.
struct FapLayout {
  AradBankMap banksUsed;
  U32 bankOwnerBitmap = 0;
};

// The owner fields of a grant's banks, on a FAP that has `banks` of them.
U32 ownerFields(AradBankMap allocation, OwnerBits ownerBits, unsigned banks) {
  U32 fields = 0;
  for (unsigned const bank : allocation) {
    if (bank < banks) fields |= Mox::numberOf(ownerBits) << (ownerFieldBits * bank);
  }
  return fields;
}

}  // namespace

void AradTcamSm::handleInitialized() {
  MOX_TRACE(8, "AradTcamSm::", "handleInitialized");
  beginStartUp();
  requireInputs();
  doBaseInit();
  aradTcamStatusIs(Mox::dynamicCast<AradTcamStatus>(resourceStatus()));
  requireStatus();
  ownersPending_.clear();
  BankMap const initialFree = maxBankMap().without(grantedBanks());
  for (FapId const fap : AllFapIdIter()) {
    aradTcamStatus()->fapResourceStatusIs(fapAradTcamStatusFactory(fap));
    aradTcamStatus()->unallocatedBanksOnFapIs(fap, initialFree);
  }
  // The counters of all-FAP keys.
  aradTcamStatus()->fapResourceStatusIs(fapAradTcamStatusFactory(FapId::allFap()));

  std::array<FapLayout, FapId::numSupported> layout{};
  OlmTcam::TcamKeyVersion const current = hwPeloStatus()->tcamKeyVersion();
  for (auto const& [key, grant] : localStatus()->grantStatus()->grant()) {
    Restoration const restoration = restorationOf(grant, current);
    if (restoration == Restoration::noFap) {
      MOX_TRACE(0, "Ignoring previous grant for ", key.db(), " on fap ", key.fapId(),
                ", which is no FAP");
      continue;
    }
    if (restoration == Restoration::otherKeyVersion) {
      MOX_TRACE(1, "Ignoring previous grant for ", key.db(), ". ", "TCAM key version ",
                grant.tcamKeyVersion(), " does not match the current version ", current);
      continue;
    }
    // Without its information a grant's banks still count as used: their owner fields wait for
    // the information.
    Mox::Ptr<LocalDbInfo const> const dbInfo = localStatus()->getDbInfo(key);
    if (!dbInfo) {
      MOX_TRACE(0, "Granted DB ", key.db(), " no longer exists in localDbInfo");
      ownersPending_.insert(key);
    }
    for (FapId const fap : AllFapIdIter(key.fapId())) {
      FapLayout& fapLayout = layout[fap.value()];
      fapLayout.banksUsed |= grant.allocation();
      if (!dbInfo) continue;
      bool const type3 = hwPeloStatus()->fapType(fap) == FapType::banks14;
      fapLayout.bankOwnerBitmap |= ownerFields(grant.allocation(), dbInfo->ownerBits(),
                                               type3 ? banksOfFapType3 : Constants::numTcamBanks);
    }
  }

  for (FapId const fap : AllFapIdIter()) {
    FapLayout const& fapLayout = layout[fap.value()];
    auto const record =
        Mox::dynamicCast<FapAradTcamStatus>(aradTcamStatus()->fapResourceStatus(fap));
    record->bankOwnerBitmapIs(fapLayout.bankOwnerBitmap);
    BankMap const unallocated = allAradTcamBanks.without(BankMap(fapLayout.banksUsed));
    aradTcamStatus()->unallocatedBanksOnFapIs(fap, unallocated);
    MOX_TRACE(1, "AradTcam FapId: ", fap, ", banksUsed: 0x", Mox::hex(fapLayout.banksUsed),
              ", unallocatedBanks: 0x", Mox::hex(unallocated), ", bankOwnerBitmap: 0x",
              Mox::hex(fapLayout.bankOwnerBitmap));
    Brisklog::write(
        "AradTcam FapId: %sbanksUsed: 0x%i, unallocatedBanks: 0x%i, bankOwnerBitmap: 0x%i",
        fap.value(), U32{fapLayout.banksUsed.value()}, unallocated.value(),
        fapLayout.bankOwnerBitmap);
  }
  updateTcamSharedDbs();
  initializedIs(true);
}

// The fields go to the banks that the restored grant still holds; a grant withdrawn meanwhile
// has nothing left to own.
void AradTcamSm::doRestoreBankOwners() {
  requireStatus();
  for (auto pending = ownersPending_.begin(); pending != ownersPending_.end();) {
    TcamReqKey const key = *pending;
    Mox::Ptr<LocalDbInfo const> const dbInfo = localStatus()->getDbInfo(key);
    if (!dbInfo) {
      ++pending;
      continue;
    }
    pending = ownersPending_.erase(pending);
    LocalTcamGrant const grant = localStatus()->grant(key);
    if (grant.requestId() == 0) continue;
    MOX_TRACE(8, "AradTcamSm::", "doRestoreBankOwners", " db=", key.db(), " fapId=", key.fapId());
    writeBankOwners(key, grantAllocation(grant), dbInfo->ownerBits(), false);
  }
}

}  // namespace Hardware::Pelo::AradTcam
