/*
 * Checks how an attached coprocessor becomes a published one: its record in the switch's
 * coprocessors schedules a download tick one microsecond later, the tick queues a batch on the
 * ring, and the batch's completion writes the record to tcamCoprocessor. The tests stop this path
 * at a chosen point by holding the ring, by stepping or refusing a batch, or by not letting time
 * pass. A second, smaller fixture checks that interrupt reports queue downloads too.
 */
#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "support/AgentFixture.h"
#include "support/Fapmasks.h"

namespace AgentTest {
namespace {

using testing::Contains;
using testing::DoubleEq;
using testing::ElementsAre;
using testing::IsEmpty;

class CoprocessorDownloadTest : public AgentFixture {
 protected:
  CoprocessorDownloadTest() {
    card("slice1", {3, 5});
    start();
  }

  // Writes the record of what is attached and lets the agent react to it. The download tick still
  // lies ahead on return, so a test has to wait for it.
  void attach(Mox::Name const& name, U32 coprocessorId, U64 genId, Cmdpipe::Fapmask const& mask) {
    theSwitch().coprocessors()->coprocessorIs(name,
                                              Cmdpipe::Coprocessor(coprocessorId, genId, mask));
    run();
  }
  // As the manager records a coprocessor whose download has completed.
  void published(Mox::Name const& name, U32 coprocessorId, U64 genId) {
    theSwitch().tcamCoprocessor()->coprocessorIs(
        name, Cmdpipe::Coprocessor(coprocessorId, genId, faps({3})));
  }
  bool isPublished(Mox::Name const& name) {
    return theSwitch().tcamCoprocessor()->coprocessor().contains(name);
  }
  // Runs the download tick; the FAPs whose query-failure register it read, one read each.
  std::vector<FapId> downloadedTo() {
    // Cmdlets from before the tick are thrown away first, so that the list holds the tick's own.
    theSwitch().chassis()->takeCmdlets();
    wait(1e-06);
    std::vector<FapId> readFrom;
    for (Sim::Chassis::Cmdlet const& cmdlet : theSwitch().chassis()->takeCmdlets()) {
      // Only the opcode is looked at, not the register, so any other register read within this
      // microsecond would be listed too.
      if (Cmdpipe::SchanHeader::of(cmdlet.words[0]).opcode == Cmdpipe::SchanOpcode::registerRead) {
        readFrom.push_back(cmdlet.fap);
      }
    }
    return readFrom;
  }
};

// A download that the ring refuses serves nobody: it is queued again once, and then the
// coprocessor waits for the next generation's download.
TEST_F(CoprocessorDownloadTest, ARefusedDownloadIsQueuedAgainOnceAndPublishesNoCoprocessor) {
  SwallowedExceptions swallowed;
  ring().hold();
  attach("cop0", 1, 1, faps({3, 5}));
  // The two rounds are the first download and its one repetition. Each step must find a batch, and
  // the step after the loop must find none, which shows that no third was queued.
  for (int download = 0; download < 2; ++download) {
    wait(0.01);
    ring().refuseNext();
    ASSERT_TRUE(ring().step());
  }
  wait(0.01);
  EXPECT_FALSE(ring().step());
  EXPECT_FALSE(swallowed.take().empty());
  EXPECT_FALSE(isPublished("cop0"));
  // Running the ring also ends the hold, so the next generation's download completes without a
  // step.
  ring().run();
  attach("cop0", 1, 2, faps({3, 5}));
  wait(0.01);
  EXPECT_EQ(theSwitch().tcamCoprocessor()->coprocessor("cop0").genId(), 2U);

  ring().hold();
  attach("cop0", 1, 3, faps({3, 5}));
  wait(0.01);
  ring().refuseNext();
  ASSERT_TRUE(ring().step());
  ring().run();
  wait(0.01);
  EXPECT_EQ(theSwitch().tcamCoprocessor()->coprocessor("cop0").genId(), 3U);
}

// The download of a record runs once the coprocessor has another, of a new generation or with new
// FAPs under the same one: it serves the former record alone, and the new one is published by its
// own download.
TEST_F(CoprocessorDownloadTest, ANewRecordIsPublishedByItsOwnDownloadOnly) {
  for (Cmdpipe::Coprocessor const& later :
       {Cmdpipe::Coprocessor(1, 2, faps({3})), Cmdpipe::Coprocessor(1, 1, faps({3, 5}))}) {
    theSwitch().tcamCoprocessor()->coprocessorDel("cop0");
    ring().hold();
    attach("cop0", 1, 1, faps({3}));
    wait(0.01);
    // The former record's batch is already waiting in the ring, so the single step below runs that
    // one and leaves the later record unserved.
    attach("cop0", later.coprocessorId(), later.genId(), later.fapmask());
    ring().step();
    EXPECT_FALSE(isPublished("cop0")) << later;
    ring().run();
    wait(0.01);
    EXPECT_EQ(theSwitch().tcamCoprocessor()->coprocessor("cop0"), later);
  }
}

TEST_F(CoprocessorDownloadTest, CoprocessorsThatAppearTogetherShareOneDownloadTick) {
  TraceCapture traces({0});
  attach("cop0", 1, 1, faps({3}));
  Mox::Seconds const scheduled = Mox::now();
  attach("cop1", 2, 1, faps({5}));
  // The due time is still one microsecond after the first attachment: the second coprocessor joins
  // the tick already scheduled.
  EXPECT_THAT(manager().downloadTime(), DoubleEq(scheduled + 1e-06));
  EXPECT_THAT(traces.take(), ElementsAre("Scheduling Download for coprocessor cop0",
                                         "Scheduling Download for coprocessor cop1"));
  wait(1e-06);
  EXPECT_THAT(manager().coprocessorsInDownload()->coprocessor(), IsEmpty());
}

TEST_F(CoprocessorDownloadTest, ARestartOfTheSameGenerationStaysPublished) {
  published("cop0", 1, 7);
  TraceCapture traces({0});
  attach("cop0", 1, 7, faps({3}));
  wait(1e-06);
  EXPECT_THAT(traces.take(), Contains("Handling restart for coprocessor cop0"));
  EXPECT_TRUE(isPublished("cop0"));
}

TEST_F(CoprocessorDownloadTest, ANewGenerationOrIdentityIsPublishedAgainOnlyOnceItsDownloadEnds) {
  for (auto const& [coprocessorId, genId] : {std::pair<U32, U64>{1, 8}, {2, 7}}) {
    published("cop0", 1, 7);
    // With the ring held the download cannot complete, which makes the gap visible: published
    // until the tick, gone after it, and back once the ring runs.
    ring().hold();
    TraceCapture traces({0});
    attach("cop0", coprocessorId, genId, faps({3}));
    EXPECT_TRUE(isPublished("cop0"));
    wait(1e-06);
    EXPECT_THAT(traces.take(), Contains("Deleting genId changed coprocessor cop0"));
    EXPECT_FALSE(isPublished("cop0"));
    ring().run();
    // For {2, 7} the generation equals the old one, so it is the absence checked above that shows
    // this record to be newly published.
    EXPECT_EQ(theSwitch().tcamCoprocessor()->coprocessor("cop0").genId(), genId);
  }
}

TEST_F(CoprocessorDownloadTest, ADownloadEndsWithAQueryFailureReadOfEachFapAndThenTheScanStarts) {
  attach("cop0", 1, 1, faps({3, 5, 100}));
  // FAP 100 is none that a chip can have.
  EXPECT_THAT(downloadedTo(), ElementsAre(fap(3), fap(5)));
  EXPECT_TRUE(isPublished("cop0"));
  EXPECT_NE(scanner().scanTime(), Mox::never);
}

TEST_F(CoprocessorDownloadTest, ACoprocessorChangedTwiceBeforeTheTickIsDownloadedOnceAsItIsNow) {
  attach("cop0", 1, 1, faps({3}));
  attach("cop0", 1, 2, faps({5}));
  // The card has FAP 3 as well, so its absence from the list shows that the second record replaced
  // the first one's mask.
  EXPECT_THAT(downloadedTo(), ElementsAre(fap(5)));
  EXPECT_EQ(theSwitch().tcamCoprocessor()->coprocessor("cop0").genId(), 2U);
}

TEST_F(CoprocessorDownloadTest,
       ACoprocessorThatGoesWhileItsDownloadWaitsIsDownloadedButNotPublished) {
  attach("cop0", 1, 1, faps({3}));
  theSwitch().coprocessors()->coprocessorDel("cop0");
  run();
  // The tick was scheduled before the record went and still downloads to its FAP; only the
  // publication depends on the coprocessor being attached.
  EXPECT_THAT(downloadedTo(), ElementsAre(fap(3)));
  EXPECT_FALSE(isPublished("cop0"));
}

TEST_F(CoprocessorDownloadTest, ACoprocessorThatGoesIsNoLongerPublishedAtOnce) {
  attach("cop0", 1, 7, faps({3}));
  // Published by hand before any tick, so that the removal is seen to act at once and not through
  // a download.
  published("cop0", 1, 7);
  theSwitch().coprocessors()->coprocessorDel("cop0");
  run();
  EXPECT_FALSE(isPublished("cop0"));
}

TEST_F(CoprocessorDownloadTest, PublishedCoprocessorsThatAreNoLongerAttachedGoWhenTheAgentStarts) {
  published("gone", 1, 7);
  stop();
  start();
  EXPECT_FALSE(isPublished("gone"));
}

class InterruptTest : public AgentFixture {
 protected:
  InterruptTest() {
    card("slice1", {3});
    start();
  }
};

TEST_F(InterruptTest, EveryReportOfASubscribedInterruptHasTheProfilesDownloadedAgain) {
  TraceCapture traces({0});
  // Only the difference counts, whatever the start has queued. Of the four reports below, 10500 is
  // neither traced nor queued, which leaves three, the repeated one included.
  U64 const queuedBefore = agent->cmdRingConfig()->enqVersion();
  theSwitch().interruptIs(fap(3), 10419);
  theSwitch().interruptIs(fap(3), 10419);
  theSwitch().interruptIs(fap(3), 10500);
  theSwitch().interruptIs(fap(3), 10435);
  EXPECT_THAT(traces.take(), ElementsAre("Received interrupt for fap=slice1/3 intrId=10419",
                                         "Received interrupt for fap=slice1/3 intrId=10419",
                                         "Received interrupt for fap=slice1/3 intrId=10435"));
  EXPECT_EQ(agent->cmdRingConfig()->enqVersion() - queuedBefore, 3U);
}

TEST_F(InterruptTest, AReportThatIsClearedIsIgnored) {
  TraceCapture traces({0});
  agent->agentInterruptData()->interruptLastReportedTimeIs(
      {"slice1/3", ::Pelo::Interrupts::PeloInterruptId(10420)}, 0.0);
  EXPECT_THAT(traces.take(), IsEmpty());
}

TEST_F(InterruptTest, ASwitchedOffAgentHearsOfNoInterrupt) {
  TraceCapture traces({0});
  agentSm().hasNotificationActiveIs(false);
  // This report is lost, not kept for later: once notifications are on again, only the new one is
  // traced.
  theSwitch().interruptIs(fap(3), 10419);
  EXPECT_THAT(traces.take(), IsEmpty());
  agentSm().hasNotificationActiveIs(true);
  theSwitch().interruptIs(fap(3), 10419);
  EXPECT_THAT(traces.take(), testing::SizeIs(1));
}

}  // namespace
}  // namespace AgentTest
