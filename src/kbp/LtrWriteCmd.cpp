#include "kbp/LtrWriteCmd.h"

#include <algorithm>
#include <utility>

#include "mox/Exception.h"
#include "types/PeloTcamUtils.h"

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

// The table is written by the batch of any database that it searches, with the grants of all of
// them: a twice-refused grant's blocks are not configured, so the table searches those that are.
TcamBankMap LtrWriteCmd::searchedBanks(Pelo::AradTcam::Database db) const {
  MOX_ASSERT(localStatus_);
  return Pelo::AradTcam::grantOnChips(*localStatus_, fapId_, db, writer_).kbpTcamAllocation();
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
