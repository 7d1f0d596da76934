#pragma once

#include "mox/Enum.h"
#include "mox/Reflected.h"

namespace Hardware {

using Mox::operator<<;

// The model of a forwarding chip, which selects its register layouts. The platform has more models
// than the TCAM code supports, and knows them by number.
enum class ChipType : U32 {
  unknown = 0,
  model3 = 3,
  model4 = 4,
  model5 = 5,
  model7 = 7,
  model8 = 8,
  model9 = 9,
  model10 = 10,
};

namespace Pelo {

using Mox::operator<<;

// The family of a forwarding chip, which decides how many TCAM banks it has.
enum class FapType : U32 {
  unknown = 0,
  banks14 = 3,  // chip types 3 and 4
  banks16 = 4,  // chip types 5 and 7 to 10
};
Mox::MoxType* _fwkType_FapType();
inline Mox::MoxType* fwkTypeOf(FapType const*) { return _fwkType_FapType(); }

}  // namespace Pelo
}  // namespace Hardware
