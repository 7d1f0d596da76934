#pragma once

// What the KBP TCAM machine decides to program, before any command is made: which FAPs, which
// programs and which databases. The command batches are built from these.

#include <vector>

#include "cmdpipe/Fapmask.h"
#include "kbp/LtrInfo.h"
#include "types/LocalTcamGrant.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Kbp {

// One set of a program's 25 register writes.
using ProgramPass = Pelo::AradTcam::FapPass;

// A logical table, which every write of its passes holds and reads when it is encoded.
struct ProgramWrites {
  Mox::Ptr<LtrInfo> ltr;
  std::vector<ProgramPass> passes;
};

// Programming a key's grant on the FAPs of one slice, in the order of the batch: low-power mode,
// the UDA configuration, the eight blocks of each granted bank, then the programs of the database.
struct SliceProgramming {
  Mox::String8 slice;
  Cmdpipe::Fapmask share;
  std::vector<ProgramWrites> programs;
};

struct ProfileUpdatePlan {
  Pelo::AradTcam::LocalTcamGrant grant;  // the batch's tag; its banks get the block writes
  std::vector<SliceProgramming> slices;
};

}  // namespace Hardware::Kbp
