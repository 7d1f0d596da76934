#pragma once

#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// Whether the chips of a key's FAPs can take what programming the key would write to them; where
// they cannot, a trace says why. It looks at the key's database information as each FAP's slice
// gives it (the slice's own, else the common one) and at the FAP's types: the access profile's
// `_and` and `_or` fields, a KBP database's KPU, and a FAP type other than the one that its chip's
// register layouts were made for. A chip that no layout knows is left to the ring, which refuses
// its commands.
bool registersHold(LocalStatus const& localStatus, TcamReqKey const& tcamReqKey);

}  // namespace Hardware::Pelo::AradTcam
