#pragma once

#include "pelo/TcamGrant.h"

namespace Hardware::Pelo::AradTcam {

// Whether a start takes a published grant back, and why not. The published grants are the layout
// that the chips were last programmed with, as far as it still holds: a grant of another key
// version belongs to key layouts that no longer hold, and one of a FAP beyond 0 to 95, for none
// of them, was never made by this agent. Every start-up pass and the TCAM manager's replay read
// the published grants through this one rule, so that none restores, withdraws or programs a
// grant that another passes over. A failed grant is restored: its owner still holds its banks.
enum class Restoration { restored, noFap, otherKeyVersion };

inline Restoration restorationOf(TcamGrant const& grant, OlmTcam::TcamKeyVersion current) {
  FapId const fap = grant.tcamReqKey().fapId();
  if (!fap.isSupported() && !fap.isAllFap()) return Restoration::noFap;
  if (!grant.tcamKeyVersion().agreesWith(current)) return Restoration::otherKeyVersion;
  return Restoration::restored;
}

inline bool restoredAtStart(TcamGrant const& grant, OlmTcam::TcamKeyVersion current) {
  return restorationOf(grant, current) == Restoration::restored;
}

}  // namespace Hardware::Pelo::AradTcam
