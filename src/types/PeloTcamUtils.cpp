#include "types/PeloTcamUtils.h"

#include "mox/Exception.h"
#include "types/GrantIdentity.h"

namespace Hardware::Pelo::AradTcam {

Kbp::UdaBank lsnOffsetToUdaBank(Kbp::LsnBank lsn, U8 offset) {
  MOX_ASSERT(lsn != Kbp::LsnBank::null());
  return Kbp::UdaBank(lsn.value() * Kbp::UdaBankMap::maxBanks + offset);
}

void udaBankToLsnOffset(Kbp::LsnBank& lsn, U8& offset, Kbp::UdaBank uda) {
  MOX_ASSERT(uda != Kbp::UdaBank::null());
  lsn = Kbp::LsnBank(uda.value() / Kbp::UdaBankMap::maxBanks);
  offset = static_cast<U8>(uda.value() % Kbp::UdaBankMap::maxBanks);
}

LocalTcamGrant const& grantInForce(LocalStatus const& localStatus, FapId fapId, Database db) {
  static LocalTcamGrant const none;
  LocalTcamGrant const* grant = localStatus.grant().find({fapId, db});
  if (!grant || *grant == none) grant = localStatus.grant().find({FapId::allFap(), db});
  return grant ? *grant : none;
}

TcamGrant grantOnChips(LocalStatus const& localStatus, FapId fapId, Database db,
                       std::optional<TcamReqKey> const& writer) {
  LocalTcamGrant const& grant = grantInForce(localStatus, fapId, db);
  if (writer && grant.tcamReqKey() == *writer) return grant;
  TcamGrant published = localStatus.grantStatus()
                            ? localStatus.grantStatus()->grant(grant.tcamReqKey())
                            : TcamGrant();
  bool const answered = published.failed() && !grant.failed() && grant.requestId() != 0 &&
                        identityOf(published) == identityOf(grant);
  if (!answered) return grant;
  bool const showsNone = published.allocation().empty() && published.kbpTcamAllocation().empty() &&
                         published.kbpLsnAllocation().empty();
  if (showsNone && !grant.tcamReqKey().fapId().isAllFap()) {
    return grantOnChips(localStatus, FapId::allFap(), db, writer);
  }
  return published;
}

TcamGrant getTcamGrant(Mox::Ptr<LocalStatus const> const& localStatus, FapId fapId, Database db) {
  MOX_ASSERT(localStatus);
  return grantInForce(*localStatus, fapId, db);
}

}  // namespace Hardware::Pelo::AradTcam
