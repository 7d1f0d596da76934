/*
 * Makes a grant's batch from its key and grant; a download is attached afterwards through
 * downloadIs.
 */
#include "cmds/TcamReservationCmds.h"

namespace Hardware::Pelo::AradTcam {

Mox::Ptr<TcamReservationCmds> tcamReservationCmdsFactory(TcamReqKey const& tcamReqKey,
                                                         TcamGrant const& grant) {
  return Mox::make<TcamReservationCmds>(tcamReqKey, grant);
}

}  // namespace Hardware::Pelo::AradTcam
