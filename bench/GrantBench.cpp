// Request to published grant on a full chassis, through the ring and the simulated chips.

#include <benchmark/benchmark.h>

#include "bench/FullChassis.h"
#include "bench/Resident.h"
#include "mox/Exception.h"

namespace Bench {
namespace {

constexpr U32 numFillers = 1000;
constexpr FapId filledFap = FapId(FullChassis::numFilledFaps - 1);  // one with 10 fillers
constexpr FapId bareFap = FapId(FullChassis::numFilledFaps);
constexpr FapId allFaps = FapId::allFap();
constexpr U32 measuredBanks = 1;

// While it lives, exceptions that notifications swallow are counted, not printed.
class SwallowedExceptions {
 public:
  SwallowedExceptions()
      : former_(Mox::exceptionSinkIs([this](Mox::String8 const&) { ++count_; })) {}
  SwallowedExceptions(SwallowedExceptions const&) = delete;
  SwallowedExceptions& operator=(SwallowedExceptions const&) = delete;
  ~SwallowedExceptions() { Mox::exceptionSinkIs(former_); }

  unsigned count() const { return count_; }

 private:
  unsigned count_ = 0;
  Mox::ExceptionSink former_;
};

// The calls that the instruction counts take in: `bench/figures` names them to callgrind.
[[gnu::noinline]] void measuredGrant(FullChassis& chassis, FapId fapId) {
  chassis.request(fapId, FullChassis::measuredDb, measuredBanks);
}
[[gnu::noinline]] void measuredWithdrawal(FullChassis& chassis, FapId fapId) {
  chassis.withdraw(fapId, FullChassis::measuredDb);
}
[[gnu::noinline]] void measuredMaking(FullChassis& chassis) {
  chassis.fill(numFillers, FullChassis::FillerCmdlets::kept);
}
[[gnu::noinline]] void measuredRestart(FullChassis& chassis) { chassis.restart(); }

void withdrawAndForget(FullChassis& chassis, FapId fapId) {
  measuredWithdrawal(chassis, fapId);
  chassis.forgetCmdlets();
}

// What is measured must happen: the grant published, then gone, and nothing swallowed. This also
// warms up what a first grant and a first withdrawal make once. It calls neither measured call, so
// that the instruction counts take in the iterations alone.
bool grantsAndWithdraws(benchmark::State& state, FullChassis& chassis, FapId fapId) {
  SwallowedExceptions const swallowed;
  chassis.request(fapId, FullChassis::measuredDb, measuredBanks);
  bool const granted = chassis.published(fapId, FullChassis::measuredDb, measuredBanks);
  chassis.withdraw(fapId, FullChassis::measuredDb);
  chassis.forgetCmdlets();
  bool const withdrawn = !chassis.published(fapId, FullChassis::measuredDb, measuredBanks);
  if (granted && withdrawn && swallowed.count() == 0) return true;
  state.SkipWithError("the measured grant was not published and withdrawn");
  return false;
}

// Each iteration is one grant beside `fillers` others; its withdrawal is not timed.
void grantOn(benchmark::State& state, FapId fapId, U32 fillers) {
  FullChassis chassis;
  chassis.fill(fillers, FullChassis::FillerCmdlets::forgottenEach);
  if (!grantsAndWithdraws(state, chassis, fapId)) return;
  for (auto _ : state) {
    measuredGrant(chassis, fapId);
    state.PauseTiming();
    withdrawAndForget(chassis, fapId);
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(grantOn, emptyChassis, bareFap, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(grantOn, filledFap, filledFap, numFillers)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(grantOn, bareFap, bareFap, numFillers)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(grantOn, allFapsEmpty, allFaps, 0)->Unit(benchmark::kMicrosecond);

// Each iteration is the withdrawal of a grant beside `fillers` others; the grant is not timed.
void withdrawalOn(benchmark::State& state, FapId fapId, U32 fillers) {
  FullChassis chassis;
  chassis.fill(fillers, FullChassis::FillerCmdlets::forgottenEach);
  if (!grantsAndWithdraws(state, chassis, fapId)) return;
  for (auto _ : state) {
    state.PauseTiming();
    chassis.forgetCmdlets();
    measuredGrant(chassis, fapId);
    state.ResumeTiming();
    measuredWithdrawal(chassis, fapId);
  }
}

BENCHMARK_CAPTURE(withdrawalOn, emptyChassis, bareFap, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(withdrawalOn, filledFap, filledFap, numFillers)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(withdrawalOn, bareFap, bareFap, numFillers)->Unit(benchmark::kMicrosecond);

// For callgrind, which counts the instructions inside measuredGrant or measuredWithdrawal alone: a
// fixed number of iterations, by which the total divides into the count of one. Counts, unlike
// times, do not move with the other work of the machine, so the flatness beside 1,000 grants is
// judged on them.
constexpr benchmark::IterationCount countedOneFap = 100;
constexpr benchmark::IterationCount countedAllFaps = 20;
BENCHMARK_CAPTURE(grantOn, instructionsEmptyChassis, bareFap, 0)->Iterations(countedOneFap);
BENCHMARK_CAPTURE(grantOn, instructionsFilledFap, filledFap, numFillers)->Iterations(countedOneFap);
BENCHMARK_CAPTURE(grantOn, instructionsBareFap, bareFap, numFillers)->Iterations(countedOneFap);
BENCHMARK_CAPTURE(grantOn, instructionsAllFaps, allFaps, 0)->Iterations(countedAllFaps);
BENCHMARK_CAPTURE(withdrawalOn, instructionsEmptyChassis, bareFap, 0)->Iterations(countedOneFap);
BENCHMARK_CAPTURE(withdrawalOn, instructionsFilledFap, filledFap, numFillers)
    ->Iterations(countedOneFap);
BENCHMARK_CAPTURE(withdrawalOn, instructionsBareFap, bareFap, numFillers)
    ->Iterations(countedOneFap);

// Each iteration makes the grants; their withdrawal is not timed.
void makeGrants(benchmark::State& state) {
  FullChassis chassis;
  for (auto _ : state) {
    measuredMaking(chassis);
    state.PauseTiming();
    chassis.unfill(numFillers);
    chassis.forgetCmdlets();
    state.ResumeTiming();
  }
}
BENCHMARK(makeGrants)->Name("make1000Grants")->Unit(benchmark::kMillisecond);

// Each iteration restarts the agent over the grants and waits until it has replayed them.
void restartOverGrants(benchmark::State& state) {
  FullChassis chassis;
  chassis.fill(numFillers, FullChassis::FillerCmdlets::kept);
  SwallowedExceptions const swallowed;
  for (auto _ : state) {
    measuredRestart(chassis);
    state.PauseTiming();
    chassis.forgetCmdlets();
    state.ResumeTiming();
  }
  if (chassis.numPublished() != numFillers || swallowed.count() != 0) {
    state.SkipWithError("the restart did not keep the grants");
  }
}
BENCHMARK(restartOverGrants)->Name("restart1000Grants")->Unit(benchmark::kMillisecond);

// For callgrind, as above: the restart's instructions against the making's, which do not move
// with the other work of the machine as its times do.
constexpr benchmark::IterationCount countedRestarts = 3;
BENCHMARK(makeGrants)->Name("instructionsOfMaking1000Grants")->Iterations(countedRestarts);
BENCHMARK(restartOverGrants)->Name("instructionsOfRestart1000Grants")->Iterations(countedRestarts);

// Request and withdrawal cycles, each of one bank on the next FAP.
void cycles(FullChassis& chassis, U32 from, U32 to) {
  for (U32 cycle = from; cycle < to; ++cycle) {
    FapId const fapId(cycle % FullChassis::numFaps);
    measuredGrant(chassis, fapId);
    withdrawAndForget(chassis, fapId);
  }
}

// Resident memory after the first thousand cycles and after a million. Run it in a process of
// its own, so that no other measure has grown the heap before.
void residentMemory(benchmark::State& state) {
  constexpr U32 first = 1000;
  constexpr U32 all = 1000000;
  for (auto _ : state) {
    FullChassis chassis;
    SwallowedExceptions const swallowed;
    cycles(chassis, 0, first);
    double const afterFirst = residentMiB();
    cycles(chassis, first, all);
    double const afterAll = residentMiB();
    state.counters["rssAfter1000MiB"] = afterFirst;
    state.counters["rssAfter1000000MiB"] = afterAll;
    state.counters["peakMiB"] = peakResidentMiB();
    if (chassis.numPublished() != 0 || swallowed.count() != 0) {
      state.SkipWithError("a cycle left a grant or swallowed an exception");
    }
  }
}
BENCHMARK(residentMemory)->Name("memory1000000Cycles")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace Bench

BENCHMARK_MAIN();
