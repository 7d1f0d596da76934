// The descriptor of the resource machines' base, which reflection knows by name: the resource
// directory holds its machines as ResourceSm.

#include "alloc/ResourceSm.h"
#include "mox/TypeUnit.h"

namespace Hardware::Pelo::AradTcam {
namespace {

Mox::TypeUnit& resourceSmTypes() {
  static Mox::TypeUnit unit({{"Hardware::Pelo::AradTcam::ResourceSm", &ResourceSm::_fwkType}});
  return unit;
}

}  // namespace

Mox::MoxType* ResourceSm::_fwkType() {
  return resourceSmTypes().type<ResourceSm>("ResourceSm", [](auto&) {});
}

}  // namespace Hardware::Pelo::AradTcam
