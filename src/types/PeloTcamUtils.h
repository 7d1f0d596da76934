#pragma once

#include <optional>

#include "types/BankMap.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

constexpr U32 countBanks(AradBankMap banks) { return banks.numBanks(); }
constexpr U32 countBanks(BankMap banks) { return banks.numBanks(); }

// Between the number of a UDA bank and its place in an LSN bank. Both assert a non-null argument.
Kbp::UdaBank lsnOffsetToUdaBank(Kbp::LsnBank lsn, U8 offset);
void udaBankToLsnOffset(Kbp::LsnBank& lsn, U8& offset, Kbp::UdaBank uda);

// The grant that a FAP is programmed with for a database: its own, even a failed one, else the
// all-FAP grant, else the default grant. The reference is good until the grants change.
LocalTcamGrant const& grantInForce(LocalStatus const& localStatus, FapId fapId, Database db);

// The same, as clients see it.
TcamGrant getTcamGrant(Mox::Ptr<LocalStatus const> const& localStatus, FapId fapId, Database db);

// The grant whose banks a batch writes into what the FAP shares between databases (the profiles,
// the logical tables), when the ring runs it: the grant in force, but for one of another key than
// the batch's `writer` whose programming the ring refused twice, which is answered with a failure
// that shows the banks that the chips may still hold. Those are then written, or the all-FAP
// grant's where a FAP's own failure shows none: the FAP's former programming showed those. The
// key's own batch writes its grant.
TcamGrant grantOnChips(LocalStatus const& localStatus, FapId fapId, Database db,
                       std::optional<TcamReqKey> const& writer);

}  // namespace Hardware::Pelo::AradTcam
