// The descriptors of the state database's types that an agent shows: the mounter, which hears
// how its mounts ended, and what it hears.

#include "mox/TypeUnit.h"
#include "velm/EntityManager.h"
#include "velm/Mounter.h"

namespace {

Mox::TypeUnit& velmTypes();

}  // namespace

namespace Velm {

Mox::MoxType* _fwkType_MountStatus() {
  return velmTypes().type<MountStatus>("MountStatus", [](auto& type) {
    type.enumerator("none", MountStatus::none)
        .enumerator("complete", MountStatus::complete)
        .enumerator("failed", MountStatus::failed);
  });
}

Mox::MoxType* EntityManager::_fwkType() {
  return velmTypes().type<EntityManager, Mox::PtrInterface>("EntityManager");
}

Mox::MoxType* Mounter::_fwkType() {
  return velmTypes().type<Mounter, Mox::Entity>("Mounter", [](auto& type) {
    type.function(
        258, "doMountsComplete", &Mounter::doMountsComplete,
        {"mountStatus", {"mountGroup", "Velm::EntityManager", Mox::NullArgument::refused}});
  });
}

}  // namespace Velm

namespace {

Mox::TypeUnit& velmTypes() {
  static Mox::TypeUnit unit({
      {"Velm::MountStatus", &Velm::_fwkType_MountStatus},
      {"Velm::EntityManager", &Velm::EntityManager::_fwkType},
      {"Velm::Mounter", &Velm::Mounter::_fwkType},
  });
  return unit;
}

[[maybe_unused]] bool const loaded = (velmTypes().load(), true);

}  // namespace
