#pragma once

namespace Hardware::Kbp {

// Describes the KBP TCAM machine and its per-FAP record to introspection, once, and only while it
// is active. Asking either descriptor tries it too.
void moxInitKbpTcamSm();

// The load step of the unit: both descriptors with their type nodes, then the registration.
void loadKbpTcamSm();

}  // namespace Hardware::Kbp
