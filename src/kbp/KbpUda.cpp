/*
 * Works out which LSN banks the UDA records take up, and which published grants and records
 * outlast a start. The LSN banks of a grant are the ones granted to it joined with those carved by
 * the records of its KBP banks. At a start, grants are sorted by their restoration verdict, and
 * records whose bank has no holder left are removed.
 */
#include "kbp/KbpUda.h"

#include "alloc/RestoredGrants.h"
#include "kbp/KeyLayout.h"
#include "mox/Trace.h"

namespace Hardware::Kbp {
namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "KbpUda">;

}  // namespace

std::optional<UdaWidth> udaWidthOf(DbKeySize keySize) {
  KeyLayout const* const layout = keyLayoutOf(keySize);
  return layout ? std::optional<UdaWidth>(layout->udaBanks) : std::nullopt;
}

LsnBankMap carvedLsnBanks(UdaInfos const& records, BankMap held) {
  LsnBankMap carved;
  for (auto const& [bank, record] : records) {
    LsnBank const lsn = lsnOf(record.uda());
    // UDA bank 70 lies in LSN bank 2, since 70 = 2 * 32 + 6, and adds that bank once however many
    // records share it. A record in LSN bank 7 adds nothing.
    if (held.has(bank.value()) && lsn != udaOnlyLsnBank) carved |= LsnBankMap::of(lsn.value());
  }
  return carved;
}

LsnBankMap heldLsnBanks(TcamGrant const& grant, UdaInfos const& records) {
  return grant.kbpLsnAllocation() |
         carvedLsnBanks(records, BankMap(grant.kbpTcamAllocation().value()));
}

std::vector<TcamGrant> restoredGrants(LocalStatus const& localStatus, char const* machine) {
  std::vector<TcamGrant> restored;
  // Read once, so all grants are measured against the same key version.
  OlmTcam::TcamKeyVersion const current = localStatus.hwPeloStatus()->tcamKeyVersion();
  for (auto const& [key, grant] : localStatus.grantStatus()->grant()) {
    Pelo::AradTcam::Restoration const restoration = Pelo::AradTcam::restorationOf(grant, current);
    if (restoration == Pelo::AradTcam::Restoration::noFap) {
      MOX_TRACE(0, machine, "handleInitialized", " ignoring previous grant for ", key.db(),
                " on fap ", key.fapId(), ", which is no FAP");
    } else if (restoration == Pelo::AradTcam::Restoration::otherKeyVersion) {
      MOX_TRACE(1, machine, "handleInitialized", " ignoring previous grant for ", key.db(), ". ",
                "TCAM key version ", grant.tcamKeyVersion(), " does not match the current version ",
                current);
    } else {
      restored.push_back(grant);
    }
  }
  return restored;
}

void unheldUdaInfoDel(GrantStatus& grantStatus, TcamBankMap banks) {
  // A grant of any key on any FAP is enough to keep a bank's record.
  for (auto const& [key, grant] : grantStatus.grant())
    banks = banks.without(grant.kbpTcamAllocation());
  for (unsigned const bank : banks) grantStatus.udaInfoDel(TcamBank(bank));
}

}  // namespace Hardware::Kbp
