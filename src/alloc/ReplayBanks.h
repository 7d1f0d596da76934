#pragma once

#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// The start-up replay of every local grant: the unions of their allocations and of their reset
// banks. The TCAM manager hands it to each resource machine for as long as the replay runs, and
// the on-chip machine's programming knows by it that a replay runs.
struct ReplayBanks {
  AradBankMap allocated;
  AradBankMap reset;
};

}  // namespace Hardware::Pelo::AradTcam
