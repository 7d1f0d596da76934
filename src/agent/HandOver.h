#pragma once

#include "kbp/KbpUda.h"
#include "pelo/TcamGrant.h"

namespace Hardware::Pelo::AradTcam {

// The banks of all three kinds that a grant holds on each FAP it covers, in one word: on-chip
// banks from bit 0, KBP TCAM banks from bit 16 and KBP LSN banks from bit 48. An LSN bank in which
// the records of the grant's KBP banks have their UDA banks is held as a granted one is: the LSN
// machine grants it on none of the grant's FAPs.
using Holding = U64;
inline constexpr unsigned holdingBits = 64;
Holding holdingOf(TcamGrant const& grant, Kbp::UdaInfos const& records);

// A key going from its published grant to a newer one: the banks that it gives up, which another
// key takes only once the newer grant is published, and those that it takes. A bank that both
// grants hold is neither: system databases share a reserved bank. The published grant's LSN banks
// are read from the published records, the newer one's from the agent's own. Both the start-up
// replay's order and the manager's wait for given-up banks are made of this.
struct HandOver {
  Holding gives = 0;
  Holding takes = 0;
};
HandOver handOverOf(TcamGrant const& published, Kbp::UdaInfos const& publishedRecords,
                    TcamGrant const& newer, Kbp::UdaInfos const& localRecords);

}  // namespace Hardware::Pelo::AradTcam
