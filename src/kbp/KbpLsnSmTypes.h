#pragma once

namespace Hardware::Kbp {

// Describes the KBP LSN machine to introspection, once, and only while it is active. Asking its
// descriptor tries it too.
void moxInitKbpLsnSm();

// The load step of the unit: the descriptor with its type node, then the registration.
void loadKbpLsnSm();

}  // namespace Hardware::Kbp
