#pragma once

namespace Hardware::Pelo::AradTcam {

// Describes the data model's types to introspection, once, and only while it is active. Asking
// any of their descriptors tries it too.
void moxInitPeloTcamAgentTypes();

// The load step of the data model's types: each descriptor with its type node, then the
// registration.
void loadPeloTcamAgentTypes();

}  // namespace Hardware::Pelo::AradTcam
