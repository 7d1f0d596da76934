#pragma once

#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// The TCAM manager's replay of every local grant, at start and whenever its local status is
// replaced or renewed whole: the union of their allocations, and of their reset banks with the
// banks of the published grants that the replay withdraws. The manager hands it to each resource
// machine for as long as the replay runs, and the on-chip machine's programming knows by it that
// a replay runs.
struct ReplayBanks {
  AradBankMap allocated;
  AradBankMap reset;
};

}  // namespace Hardware::Pelo::AradTcam
