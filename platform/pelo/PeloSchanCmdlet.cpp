/*
 * Sorts the FAPs of a command's mask into one group per chip type, skipping those the status does
 * not show as present. Groups stand in the order in which their first FAP is met.
 */
#include "pelo/PeloSchanCmdlet.h"

#include <algorithm>

#include "mox/Exception.h"

namespace Hardware::Pelo {

Cmdpipe::FapmaskTypes PeloSchanCmdlet::fapMaskTypesList() const {
  MOX_ASSERT(peloStatus_);
  Cmdpipe::FapmaskTypes types;
  for (FapId const fap : fapmask()) {
    if (!peloStatus_->fapPresent(fap)) continue;
    ChipType const chipType = peloStatus_->chipType(fap);
    auto group = std::find_if(types.begin(), types.end(),
                              [chipType](auto const& type) { return type.chipType == chipType; });
    // The iterator that insert returns points at the new group, so the line below serves both
    // cases.
    if (group == types.end()) group = types.insert(types.end(), {chipType, {}});
    group->fapmask.fapIdIs(fap, true);
  }
  return types;
}

}  // namespace Hardware::Pelo
