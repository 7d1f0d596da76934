#pragma once

#include "mox/Enum.h"
#include "mox/Reflected.h"
#include "mox/Types.h"

namespace Velm {

using Mox::operator<<;

// How a mount group ended, as its mounter hears it. The numbers are the state database's.
enum class MountStatus : U32 {
  none = 0,      // not yet ended
  complete = 4,  // every mount of the group is in place
  failed = 5,    // at least one mount was refused, and the group mounted nothing
};
Mox::MoxType* _fwkType_MountStatus();
inline Mox::MoxType* fwkTypeOf(MountStatus const*) { return _fwkType_MountStatus(); }

// A request to mount one path. `typeName` is the qualified name of the type that the entity there
// must have. `mode` is "r" to read the entity or "w" to write it too, either followed by "i" to
// take in everything below the path as well.
struct Mount {
  Mox::String8 path;
  Mox::String8 typeName;
  Mox::String8 mode;
};

}  // namespace Velm
