#include "kbp/LtrWriteCmd.h"

#include <algorithm>
#include <utility>

#include "kbp/KbpTcamGrant.h"
#include "mox/Exception.h"
#include "types/GrantIdentity.h"

namespace Hardware::Kbp {

LtrWriteCmd::LtrWriteCmd(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Pelo::Status const> peloStatus,
                         Pelo::FapId fapId, Mox::Ptr<Pelo::AradTcam::LocalStatus const> localStatus,
                         Mox::Ptr<LtrInfo const> ltrInfo)
    : ElkWriteCmd(fapmaskIn, std::move(peloStatus)),
      fapId_(fapId),
      localStatus_(std::move(localStatus)),
      ltrInfo_(std::move(ltrInfo)) {}

U32 LtrWriteCmd::ltrAddressOffset() const {
  MOX_ASSERT(ltrInfo_);
  return U32{ltrInfo_->ltr().value()} * ltrOffset;
}

std::vector<LtrWriteCmd::KpuBanks> LtrWriteCmd::kpuBanks() const {
  MOX_ASSERT(ltrInfo_);
  std::vector<KpuBanks> holders;
  for (auto const& [kpu, db] : ltrInfo_->db()) holders.push_back({kpu, searchedBanks(db)});
  return holders;
}

// The table is written by the batch of any database that it searches, with the grants in force of
// all of them. A grant whose programming the ring refused twice is answered with a failure that
// shows the banks that the chips may still hold: their blocks are configured, the grant's are not,
// so the table searches those. Where that failure shows none, the FAP's blocks are the all-FAP
// grant's, which the FAP's former programming showed.
TcamBankMap LtrWriteCmd::searchedBanks(Pelo::AradTcam::Database db) const {
  Pelo::AradTcam::LocalTcamGrant const grant = Kbp::getTcamGrant(localStatus_, fapId_, db);
  Pelo::AradTcam::TcamGrant const published =
      localStatus_->grantStatus() ? localStatus_->grantStatus()->grant(grant.tcamReqKey())
                                  : Pelo::AradTcam::TcamGrant();
  bool const answered = published.failed() && !grant.failed() && grant.requestId() != 0 &&
                        Pelo::AradTcam::identityOf(published) == Pelo::AradTcam::identityOf(grant);
  if (!answered) return grant.kbpTcamAllocation();
  if (!published.kbpTcamAllocation().empty() || grant.tcamReqKey().fapId().isAllFap()) {
    return published.kbpTcamAllocation();
  }
  return Kbp::getTcamGrant(localStatus_, Pelo::FapId::allFap(), db).kbpTcamAllocation();
}

U64 LtrWriteCmd::firstHolderWord(unsigned firstBank, unsigned banks, unsigned bitsPerBank,
                                 U64 (*field)(Kpu)) const {
  std::vector<KpuBanks> const holders = kpuBanks();
  U64 word = 0;
  for (unsigned place = 0; place < banks; ++place) {
    unsigned const bank = firstBank + place;
    auto const holder = std::find_if(holders.begin(), holders.end(),
                                     [bank](KpuBanks const& at) { return at.banks.has(bank); });
    if (holder != holders.end()) word |= field(holder->kpu) << place * bitsPerBank;
  }
  return word;
}

}  // namespace Hardware::Kbp
