#pragma once

#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// While the TCAM manager replays all local grants, the unions of their allocations and of their
// reset banks; empty at all other times. Only the manager writes them. That they are not empty
// tells the on-chip machine's programming that a replay is running.
inline AradBankMap initialAllocBanks;
inline AradBankMap initialResetBanks;

}  // namespace Hardware::Pelo::AradTcam
