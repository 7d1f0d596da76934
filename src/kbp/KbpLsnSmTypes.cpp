// How reflection sees the KBP LSN machine: the ten resource operations under the base's numbers,
// and its own state from 258.

#include "kbp/KbpLsnSmTypes.h"

#include "alloc/ResourceSmTypes.h"
#include "kbp/KbpLsnSm.h"
#include "mox/TypeUnit.h"

namespace Hardware::Kbp {
namespace {

Mox::TypeUnit& kbpLsnSmTypes();

}  // namespace

Mox::MoxType* LsnSm::_fwkType() {
  return kbpLsnSmTypes().type<LsnSm, Pelo::AradTcam::ResourceSm>("LsnSm", [](auto& type) {
    Pelo::AradTcam::describeResourceMachine<LsnSm>(type, &lsnSmFactory)
        .stored(258, "lsnStatus", &LsnSm::lsnStatus, &LsnSm::lsnStatusIs)
        .flags(0x8220103, 0x400)
        .stored(259, "initialized", &LsnSm::initialized, &LsnSm::initializedIs)
        .flags(0x220103, 0x400)
        .function(260, "handleInitialized", &LsnSm::handleInitialized)
        .plain()
        .frameworkSwitches();
  });
}

void moxInitKbpLsnSm() { kbpLsnSmTypes().registerTypes(); }

void loadKbpLsnSm() { kbpLsnSmTypes().load(); }

namespace {

Mox::TypeUnit& kbpLsnSmTypes() {
  static Mox::TypeUnit unit({
      {"Hardware::Kbp::LsnSm", &LsnSm::_fwkType},
  });
  return unit;
}

}  // namespace
}  // namespace Hardware::Kbp
