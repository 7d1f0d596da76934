// The descriptor of the redundancy status, which reflection knows by name.

#include "mox/TypeUnit.h"
#include "redundancy/RedundancyStatus.h"

namespace {

Mox::TypeUnit& redundancyTypes();

}  // namespace

namespace Redundancy {

Mox::MoxType* RedundancyStatus::_fwkType() {
  return redundancyTypes().type<RedundancyStatus, Mox::Entity>("RedundancyStatus");
}

}  // namespace Redundancy

namespace {

Mox::TypeUnit& redundancyTypes() {
  static Mox::TypeUnit unit(
      {{"Redundancy::RedundancyStatus", &Redundancy::RedundancyStatus::_fwkType}});
  return unit;
}

[[maybe_unused]] bool const loaded = (redundancyTypes().load(), true);

}  // namespace
