#include "types/PeloTcamUtils.h"

#include "mox/Exception.h"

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

TcamGrant getTcamGrant(Mox::Ptr<LocalStatus const> const& localStatus, FapId fapId, Database db) {
  MOX_ASSERT(localStatus);
  return grantInForce(*localStatus, fapId, db);
}

}  // namespace Hardware::Pelo::AradTcam
