#pragma once

namespace Hardware::Pelo::AradTcam {

// Describes the agent's nine types to introspection, once, and only while it is active. Asking
// any of their descriptors tries it too.
void moxInitPeloTcamAgent();

// The load step of the agent's types: each descriptor with its type node, then the registration.
void loadPeloTcamAgent();

}  // namespace Hardware::Pelo::AradTcam
