#pragma once

// What both KBP machines know of UDA banks. A KBP TCAM bank's search results lie in UDA banks,
// which are carved out of LSN banks: each LSN bank holds 32 of them, by offset.

#include <optional>
#include <vector>

#include "kbp/KbpMachineNames.h"
#include "mox/HashMap.h"

namespace Hardware::Kbp {

// How many neighbouring UDA banks of one LSN bank each KBP TCAM bank of a database takes.
using UdaWidth = U8;

// Two for the databases of key size 1, one for key size 3; none for any other key size.
std::optional<UdaWidth> udaWidthOf(DbKeySize keySize);

// LSN bank 7 is never granted: its offsets 0 to 23 are UDA banks that cost no LSN bank, and its
// offsets 24 to 31 are none (248 is the null UDA bank, and the rest lie beyond the range).
inline constexpr LsnBank udaOnlyLsnBank{7};
inline constexpr UdaBankMap noUdaBanksOfLsn7 = UdaBankMap::run(24, 8);

// UDA records by the KBP TCAM bank that they serve.
using UdaInfos = Mox::HashMap<TcamBank, KbpTcamUdaInfo>;

// The LSN banks 0 to 6 in which the records of the `held` banks have their UDA banks: those that
// are carved on a FAP that holds these banks.
LsnBankMap carvedLsnBanks(UdaInfos const& records, BankMap held);

// The LSN banks that a grant holds: those granted to it, and those that the records of its KBP
// banks carve, since the LSN machine may grant neither to another key on the grant's FAPs.
LsnBankMap heldLsnBanks(TcamGrant const& grant, UdaInfos const& records);

// The local grants that hold banks on the FAP: its own and the all-FAP ones, as `f` takes them.
template <typename F>
void forEachGrantOn(LocalStatus const& localStatus, FapId fap, F&& f) {
  auto const& grantsByFap = localStatus.grantsByFap();
  for (auto const keys : {grantsByFap.allFap(), grantsByFap.oneFap(fap)}) {
    for (Pelo::AradTcam::TcamReqKey const& key : keys) {
      Pelo::AradTcam::LocalTcamGrant const* const grant = localStatus.grant().find(key);
      if (grant && grant->requestId() != 0) f(*grant);
    }
  }
}

// The published grants that the KBP start-up passes rebuild from, in the collection's order: those
// that a start restores (`restorationOf`). `machine` begins the trace lines of the grants passed
// over.
std::vector<TcamGrant> restoredGrants(LocalStatus const& localStatus, char const* machine);

// Removes the published UDA information of those of `banks` that no published grant holds. The
// start-up's clean-up calls it with the banks of the grants of old key versions that it removed.
void unheldUdaInfoDel(GrantStatus& grantStatus, TcamBankMap banks);

}  // namespace Hardware::Kbp
