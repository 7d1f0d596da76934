#pragma once

#include <optional>
#include <span>
#include <vector>

#include "cmdpipe/Fapmask.h"
#include "types/BankMap.h"
#include "types/LocalStatus.h"

namespace Hardware::Kbp {

// The LSN bank in which a UDA bank lies, and its offset there: each LSN bank holds 32 UDA banks.
// The null UDA bank reads as offset 24 of LSN bank 7, which is no UDA bank.
constexpr LsnBank lsnOf(UdaBank uda) { return LsnBank(uda.value() / UdaBankMap::maxBanks); }
constexpr U8 offsetOf(UdaBank uda) { return static_cast<U8>(uda.value() % UdaBankMap::maxBanks); }

}  // namespace Hardware::Kbp

namespace Hardware::Pelo::AradTcam {

constexpr U32 countBanks(AradBankMap banks) { return banks.numBanks(); }
constexpr U32 countBanks(BankMap banks) { return banks.numBanks(); }

// Between the number of a UDA bank and its place in an LSN bank. Both assert a non-null argument.
Kbp::UdaBank lsnOffsetToUdaBank(Kbp::LsnBank lsn, U8 offset);
void udaBankToLsnOffset(Kbp::LsnBank& lsn, U8& offset, Kbp::UdaBank uda);

// The FAPs of a key: its own, or every FAP for the all-FAP identifier.
inline Cmdpipe::Fapmask fapmaskOf(FapId fapId) {
  return fapId.isAllFap() ? Cmdpipe::Fapmask::allFaps() : Cmdpipe::Fapmask(fapId);
}

// The information that programming a key of `db` on the FAPs of `slice` reads: the slice's own,
// else the common one. Null where `pmfInfo` has no directory of the slice, its directory no
// status, or neither information describes the database; the last two are traced, each line
// begun with `machine` and naming the profile update, the one reading that traces them.
Mox::Ptr<TcamDbInfo const> dbInfoOnSlice(LocalStatus const& localStatus, Mox::Dir const& pmfInfo,
                                         Database db, Mox::String8 const& slice,
                                         char const* machine);

// Whether the FAP has a grant of its own of the database, even a failed one: the FAP is then
// programmed with it in place of the all-FAP grant (`grantInForce`).
bool hasOwnGrant(LocalStatus const& localStatus, FapId fapId, Database db);

// One pass of the writes into what FAPs share between databases (the profiles, the logical
// tables): the FAP whose grants the registers show, the all-FAP identifier for the all-FAP
// grants, and the FAPs that the writes go to.
struct FapPass {
  FapId fapId;
  Cmdpipe::Fapmask faps;

  bool operator==(FapPass const&) const = default;
};

// The passes that write the FAPs of `fapmask` for the databases `dbs`: one per FAP, each showing
// its own grants; or, with `allFaps`, one for all of them that shows the all-FAP grants, followed
// by one for each FAP that has a grant of its own of one of `dbs`, which hides the all-FAP one. A
// database of none in `dbs` (no primary database) has no grant.
std::vector<FapPass> fapPasses(LocalStatus const& localStatus, Cmdpipe::Fapmask const& fapmask,
                               bool allFaps, std::span<Database const> dbs);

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
