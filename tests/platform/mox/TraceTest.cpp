/*
 * Checks that trace lines are switched by facility and level, that a switched-off line does not
 * evaluate its arguments, and which facilities are known by name.
 */
#include <gmock/gmock.h>

#include "mox/Trace.h"
#include "support/Capture.h"

namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"TraceTest", "TraceTest">;
// No line traces on this handle; the last test still expects its facility to be known, so the
// handle alone has to be enough.
[[maybe_unused]] constexpr auto neverUsed = Mox::traceHandle<"TraceTestNeverUsed", "TraceTest">;

TEST(TraceTest, EachLevelIsASwitchOfItsOwn) {
  TraceCapture trace({0, 8}, "TraceTest");
  for (unsigned level = 0; level < Mox::numTraceLevels; ++level) MOX_TRACE(level, "level ", level);
  EXPECT_THAT(trace.take(), testing::ElementsAre("level 0", "level 8"));

  Mox::traceLevelIs("TraceTest", 0, false);
  MOX_TRACE(0, "off");
  MOX_TRACE(8, "still on");
  EXPECT_THAT(trace.take(), testing::ElementsAre("still on"));
}

TEST(TraceTest, ALineIsNotComposedWhileItsLevelIsOff) {
  TraceCapture trace({8}, "TraceTest");
  int composed = 0;
  auto const piece = [&composed] { return ++composed; };
  MOX_TRACE(7, "piece ", piece());
  MOX_TRACE(8, "piece ", piece());
  EXPECT_EQ(composed, 1);
  EXPECT_THAT(trace.take(), testing::ElementsAre("piece 1"));
}

TEST(TraceTest, ThereAreTenLevels) {
  // Levels run from 0 to 9, so their number is itself the first one refused.
  EXPECT_THAT([] { Mox::traceLevelIs("TraceTest", Mox::numTraceLevels, true); },
              RefusesWith("no trace level 10"));
}

// A host checks the facilities it is asked to switch on against these.
TEST(TraceTest, AFacilityIsKnownFromTheLoadOfTheCodeThatTracesOnIt) {
  // Switching a level for a name does not make it a known facility.
  Mox::traceLevelIs("TraceTestUnheard", 0, false);
  EXPECT_TRUE(Mox::traceFacilityKnown("TraceTestNeverUsed"));
  EXPECT_TRUE(Mox::traceFacilityKnown("Velm"));
  EXPECT_FALSE(Mox::traceFacilityKnown("TraceTestUnheard"));
  EXPECT_THAT(Mox::traceFacilities(), testing::IsSupersetOf({"TraceTest", "Velm"}));
}

}  // namespace
