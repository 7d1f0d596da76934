#pragma once

namespace Hardware::Pelo::AradTcam {

// Describes the on-chip resource machine to introspection, once, and only while it is active.
// Asking its descriptor tries it too.
void moxInitAradTcamSm();

// The load step of the unit: the descriptor with its type node, then the registration.
void loadAradTcamSm();

}  // namespace Hardware::Pelo::AradTcam
