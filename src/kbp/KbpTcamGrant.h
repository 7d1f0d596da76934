#pragma once

#include "mox/Exception.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Kbp {

// The grant whose KBP TCAM banks a FAP's logical tables search for a database: the FAP's own, even
// a failed one, else the all-FAP grant, else the default grant, which holds no bank. The all-FAP
// identifier reads the all-FAP grant alone.
inline Pelo::AradTcam::LocalTcamGrant getTcamGrant(
    Mox::Ptr<Pelo::AradTcam::LocalStatus const> const& localStatus, Pelo::FapId fapId,
    Pelo::AradTcam::Database db) {
  MOX_ASSERT(localStatus);
  return Pelo::AradTcam::grantInForce(*localStatus, fapId, db);
}

}  // namespace Hardware::Kbp
