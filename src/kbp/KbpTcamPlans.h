#pragma once

// What the KBP TCAM machine decides to program, before any command is made: which FAPs, which
// programs and which databases. The command batches are built from these.

#include <vector>

#include "cmdpipe/Fapmask.h"
#include "kbp/LtrInfo.h"
#include "types/LocalTcamGrant.h"

namespace Hardware::Kbp {

// The FAPs of a key.
inline Cmdpipe::Fapmask keyFapmask(Pelo::FapId fapId) {
  return fapId.isAllFap() ? Cmdpipe::Fapmask::allFaps() : Cmdpipe::Fapmask(fapId);
}

// One set of a program's 25 register writes: the FAP whose grants the registers show (the all-FAP
// identifier for the all-FAP grants), and the FAPs that they go to.
struct ProgramPass {
  Pelo::FapId fapId;
  Cmdpipe::Fapmask faps;

  bool operator==(ProgramPass const&) const = default;
};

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
