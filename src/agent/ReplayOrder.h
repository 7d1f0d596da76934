#pragma once

#include <vector>

#include "pelo/GrantStatus.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// The order in which the TCAM manager's replay programs the keys. The ring completes batches in
// order, each completion publishes its grant, and a restart takes the published grants as the
// chips' layout: a key whose local grant takes a bank goes after every key whose published grant
// holds that bank on a FAP of both and whose local grant gives it up, so that no moment of the
// published grants has two holders of the bank. An LSN bank in which the UDA banks of a grant's
// KBP banks lie counts as that grant's, by the published records or the local ones. Otherwise the
// keys keep the given order; keys that take each other's banks, which one start's decisions cannot
// make, keep it too.
std::vector<TcamReqKey> replayOrder(std::vector<TcamReqKey> const& keys,
                                    LocalStatus const& localStatus, GrantStatus const& grantStatus);

}  // namespace Hardware::Pelo::AradTcam
