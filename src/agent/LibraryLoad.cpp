// The library's load steps, one per source unit that describes types, in the order in which the
// units are built. A unit may ask another's descriptors before that one's step: they are made on
// first use.

#include "agent/PeloTcamAgent.h"
#include "alloc/AradTcamSmTypes.h"
#include "alloc/ResourceSmTypes.h"
#include "cmds/TcamCmdRingTypes.h"
#include "kbp/KbpCmdRingTypes.h"
#include "kbp/KbpLsnSmTypes.h"
#include "kbp/KbpTcamSmTypes.h"
#include "types/PeloTcamAgentTypes.h"

namespace Hardware::Pelo::AradTcam {
namespace {

[[maybe_unused]] bool const loaded = [] {
  loadTcamCmdRingTypes();
  loadPeloTcamAgentTypes();
  loadPeloTcamAgent();
  loadResourceSm();
  loadAradTcamSm();
  Kbp::loadKbpTcamSm();
  Kbp::loadKbpLsnSm();
  Kbp::loadKbpCmdRingTypes();
  return true;
}();

}  // namespace
}  // namespace Hardware::Pelo::AradTcam
