/*
 * Drives the parity scanner of a running agent in virtual time and checks which bank of which FAP
 * a tick scans, when the next tick is due and what the chip is told. A test first writes the
 * allocated banks into the on-chip record, then reports a coprocessor, which arms the scan; tick()
 * runs to the due time and reads the result. The interval, 30 seconds by default, is divided by
 * the largest number of scannable banks on any one FAP, so the expected due times follow from the
 * bank masks. Each FAP keeps its own place among its banks.
 */
#include <limits>

#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "support/AgentFixture.h"
#include "support/Fapmasks.h"
#include "support/Reflection.h"

namespace AgentTest {
namespace {

using testing::Contains;
using testing::DoubleEq;
using testing::ElementsAre;
using testing::IsEmpty;
using Scan = TcamParitySm::Scan;

class ParityScanTest : public AgentFixture {
 protected:
  // The cards go in before start(). FAP 8 sits on another chip model, which the test of database 2
  // needs to tell FAP types apart.
  ParityScanTest() {
    card("slice1", {3, 5});
    card("slice2", {8}, Hardware::ChipType::model3);
    start();
  }

  // What the allocation has left on a FAP, as its on-chip record says.
  void allocated(U32 fapNumber, U16 banks) {
    // The record holds the free banks, so the mask is inverted within sixteen bits: allocated(3,
    // 0x7) writes 0xFFF8 and leaves banks 0 to 2 as taken.
    agent->aradTcamStatus()->unallocatedBanksOnFapIs(fap(fapNumber), BankMap(0xFFFF & ~banks));
  }
  FapAradTcamStatus& record(U32 fapNumber) {
    // The FAP must already have an on-chip record of this type, because the result of the cast is
    // dereferenced; callers use allocated() first.
    return *Mox::dynamicCast<FapAradTcamStatus>(
        agent->aradTcamStatus()->fapResourceStatus(fap(fapNumber)));
  }
  // The coprocessors whose download has completed, as the manager records them.
  void downloaded(Cmdpipe::Fapmask const& mask) {
    // The name is the same on every call, so a test that needs a second coprocessor adds "cop1"
    // itself.
    theSwitch().tcamCoprocessor()->coprocessorIs("cop0", Cmdpipe::Coprocessor(1, 1, mask));
  }
  // Runs to the next tick and returns what it scanned.
  std::vector<Scan> tick() {
    // wait() takes a duration, hence the subtraction. The scan must be armed, or there is no due
    // time to run to.
    wait(scanner().scanTime() - Mox::now());
    return scanner().lastScans();
  }
};

TEST_F(ParityScanTest, TheScanStartsAMillisecondAfterACoprocessorIsDownloaded) {
  TraceCapture traces({0});
  allocated(3, 0x7);
  // Allocated banks alone arm nothing; the scan also needs a coprocessor.
  EXPECT_EQ(scanner().scanTime(), Mox::never);
  downloaded(faps({3}));
  EXPECT_THAT(scanner().scanTime(), DoubleEq(Mox::now() + 0.001));
  // A second coprocessor finds the scan running, so the enabling is traced once, not twice.
  theSwitch().tcamCoprocessor()->coprocessorIs("cop1", Cmdpipe::Coprocessor(2, 1, faps({5})));
  EXPECT_THAT(traces.take(), ElementsAre("Enabling TCAM parity scan"));
}

TEST_F(ParityScanTest, EachScannableBankOfTheFullestFapIsScannedOncePerInterval) {
  allocated(3, 0x0224);  // banks 2, 5 and 9
  allocated(5, 0x0001);
  downloaded(faps({3, 5}));
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 2}, Scan{fap(5), 0}));
  Mox::Seconds const first = Mox::now();
  // FAP 3 has three scannable banks, so a tick comes every 30 / 3 = 10 seconds. FAP 5 has one and
  // is scanned again at each tick.
  EXPECT_THAT(scanner().scanTime(), DoubleEq(first + 10.0));
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 5}, Scan{fap(5), 0}));
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 9}, Scan{fap(5), 0}));
  // After bank 9 the scan of FAP 3 wraps round to bank 2, three ticks and 30 seconds after the
  // first.
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 2}, Scan{fap(5), 0}));
  EXPECT_THAT(Mox::now(), DoubleEq(first + 30.0));
}

TEST_F(ParityScanTest, TheChipIsToldTheBankAndThenTriggered) {
  allocated(3, 0x0020);
  downloaded(faps({3}));
  // Discards the commands sent so far, so that the comparison below sees those of the tick alone.
  theSwitch().chassis()->takeCmdlets();
  tick();
  using Cmdlet = Sim::Chassis::Cmdlet;
  EXPECT_THAT(theSwitch().chassis()->takeCmdlets(),
              ElementsAre(Cmdlet{fap(3), {0x35F80008, 0x521, 0, 0xA}},
                          Cmdlet{fap(3), {0x35F80004, 0x520, 1}}));
}

TEST_F(ParityScanTest, AFapWithoutScannableBanksIsPassedOverAndTheOthersAreScanned) {
  TraceCapture traces({1});
  // FAP 3 gets no allocation here, so it has nothing to scan, while FAP 5 has bank 1.
  allocated(5, 0x0002);
  downloaded(faps({3, 5}));
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(5), 1}));
  EXPECT_THAT(traces.take(), Contains("No allocated tcam banks for parity scan on FapId:3!"));
  EXPECT_THAT(scanner().scanTime(), DoubleEq(Mox::now() + 30.0));
}

TEST_F(ParityScanTest, ACoprocessorWithoutFapsScansNothingAndTheScanGoesOn) {
  downloaded({});
  EXPECT_THAT(tick(), IsEmpty());
  // With no bank to count, the next tick is a whole interval away, as it is for one bank.
  EXPECT_THAT(scanner().scanTime(), DoubleEq(Mox::now() + 30.0));
}

TEST_F(ParityScanTest, BanksOfThePdpDatabaseAreScannedOnlyInPdpModeOnFapsOfType4) {
  // 0xC000 is banks 14 and 15. Outside PDP mode neither is scanned; once the mode is on, the next
  // tick takes bank 14 without the scan being armed anew.
  allocated(3, 0xC000);
  downloaded(faps({3}));
  EXPECT_THAT(tick(), IsEmpty());
  platform().pdpEnabledIs(true);
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 14}));
}

TEST_F(ParityScanTest, BanksOfDatabase2AreScannedOnlyOnFapsOfType3) {
  for (U32 const number : {3, 8}) {
    // Banks 0 and 1 are taken and bank 0 belongs to database 2. FAP 3 passes over bank 0 and scans
    // bank 1, whereas FAP 8 scans bank 0.
    allocated(number, 0x0003);
    record(number).bankDbIs(0, db(2));
  }
  downloaded(faps({3, 8}));
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 1}, Scan{fap(8), 0}));
}

TEST_F(ParityScanTest, TheScanStopsWhenTheLastCoprocessorGoesAndResumesWhereItWas) {
  TraceCapture traces({0});
  allocated(3, 0x0006);
  downloaded(faps({3}));
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 1}));
  theSwitch().tcamCoprocessor()->coprocessorDel("cop0");
  EXPECT_EQ(scanner().scanTime(), Mox::never);
  EXPECT_THAT(traces.take(), Contains("Disabling TCAM parity scan"));
  downloaded(faps({3}));
  // Banks 1 and 2 are allocated and bank 1 was scanned before the stop, so a scan that had lost
  // its place would show bank 1 again.
  EXPECT_THAT(tick(), ElementsAre(Scan{fap(3), 2}));
}

// The tick that was due still comes once the coprocessor status is removed: it scans nothing and
// ends the scan, which no later coprocessor of that status starts again.
TEST_F(ParityScanTest, WithoutItsCoprocessorStatusTheScanEndsAtTheNextTick) {
  allocated(3, 0x0006);
  downloaded(faps({3}));
  // The removal hands back what it removed, so a second one returns null.
  EXPECT_EQ(scanner().tcamCoprocessorDel(), theSwitch().tcamCoprocessor());
  EXPECT_FALSE(scanner().tcamCoprocessor());
  EXPECT_FALSE(scanner().tcamCoprocessorDel());
  EXPECT_THAT(tick(), IsEmpty());
  EXPECT_EQ(scanner().scanTime(), Mox::never);
  theSwitch().tcamCoprocessor()->coprocessorIs("cop1", Cmdpipe::Coprocessor(2, 1, faps({3})));
  EXPECT_EQ(scanner().scanTime(), Mox::never);
}

// Without a clock no tick comes and a coprocessor that appears arms none; the next clock ticks as
// it attaches.
TEST_F(ParityScanTest, WithoutAClockTheScanWaitsAndTheNextClockTicksAtOnce) {
  allocated(3, 0x0006);
  downloaded(faps({3}));
  // The clock is kept so that the same one can be attached again below.
  Mox::Ptr<Mox::Clock const> const clock = scanner().clockDel();
  EXPECT_EQ(clock, Mox::activityLoop().clock());
  EXPECT_FALSE(scanner().clock());
  EXPECT_FALSE(scanner().clockDel());
  // One second is far beyond the millisecond after which the first tick would have come.
  wait(1.0);
  EXPECT_THAT(scanner().lastScans(), IsEmpty());
  theSwitch().tcamCoprocessor()->coprocessorIs("cop1", Cmdpipe::Coprocessor(2, 1, faps({3})));
  scanner().handleInitialized();
  EXPECT_EQ(scanner().scanTime(), Mox::never);
  scanner().clockIs(clock);
  EXPECT_THAT(scanner().lastScans(), ElementsAre(Scan{fap(3), 1}));
  // Two scannable banks, 1 and 2, give 30 / 2 = 15 seconds.
  EXPECT_THAT(scanner().scanTime(), DoubleEq(Mox::now() + 15.0));
}

// The interval decides when the next tick comes: one that never ends, or that the clock cannot tell
// from no time, is refused and the interval stays.
TEST_F(ParityScanTest, AGenericWriteOfTheScanIntervalKeepsItToATimeTheClockCanKeep) {
  using namespace ReflectionTest;
  constexpr Mox::AttributeId scanIntervalAttr = 137;
  Mox::Ptr<Mox::GenericIf> const machine = genericOf(agentSm().tcamParitySm());
  double const infinity = std::numeric_limits<double>::infinity();
  // NaN compares false with every bound, so it needs the check for finite values; 9.99e-7 lies
  // just under the limit.
  for (double const refused :
       {infinity, -infinity, std::numeric_limits<double>::quiet_NaN(), 0.0, 9.99e-7, -30.0}) {
    EXPECT_EQ(
        failureOf([&] { call(machine, scanIntervalAttr, Op::write, nullptr, generic(refused)); }),
        "range: TcamParitySm::scanInterval not finite or < 1 microsecond not allowed")
        << refused;
    EXPECT_EQ(scanner().scanInterval(), 30.0);
  }
  // Exactly one microsecond is the smallest interval accepted.
  call(machine, scanIntervalAttr, Op::write, nullptr, generic(1e-6));
  EXPECT_EQ(scanner().scanInterval(), 1e-6);
}

}  // namespace
}  // namespace AgentTest
