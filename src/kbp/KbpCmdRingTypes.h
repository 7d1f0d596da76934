#pragma once

namespace Hardware::Kbp {

// Describes the KBP commands and logical tables to introspection, once, and only while it is
// active. Asking any of their descriptors tries it too.
void moxInitKbpCmdRingTypes();

// The load step of the KBP commands' types: each descriptor with its type node, then the
// registration.
void loadKbpCmdRingTypes();

}  // namespace Hardware::Kbp
