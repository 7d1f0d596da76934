/*
 * Builds a simulated switch, sets an agent on it, and follows each change with a run of the
 * activity loop, so a caller finds the outcome settled on return. Cards and databases go in before
 * the first agent starts. A filler's index alone gives its FAP and database, so unfill finds again
 * what fill made without keeping a record.
 */
#include "bench/FullChassis.h"

#include "mox/ActivityLoop.h"

// The agent library's entry point, which the bench links where a host loads the library and looks
// the name up.
extern "C" Hostkit::AgentFactory const agentFactory;

namespace Bench {
namespace {

using namespace Hardware::Pelo;
using namespace Hardware::Pelo::AradTcam;

constexpr char client[] = "acl";

constexpr Database db(U32 number) { return static_cast<Database>(number); }
constexpr FapId fillerFap(U32 index) { return FapId(index % FullChassis::numFilledFaps); }
// Index 94 is FAP 94 in database 5 and index 95 is FAP 0 in database 6. Index 1045 would give
// database 16, the measured one.
constexpr Database fillerDb(U32 index) {
  return db(FullChassis::firstFillerDb + index / FullChassis::numFilledFaps);
}

void run() { Mox::activityLoop().run(); }

}  // namespace

FullChassis::FullChassis() {
  for (U32 first = 0; first < numFaps; first += fapsPerCard) {
    std::vector<FapId> faps;
    for (U32 fap = first; fap < first + fapsPerCard; ++fap) faps.emplace_back(fap);
    switch_.cardIs(Mox::concat("slice", first / fapsPerCard), faps, FapType::banks16,
                   Hardware::ChipType::model5);
  }
  for (U32 number = firstFillerDb; number <= Mox::numberOf(measuredDb); ++number) {
    // The owner bits cycle through 1 to 3 and are never 0: database 5 gets 3, database 6 gets 1.
    switch_.commonDbStatus()->dbInfoIs({.db = db(number),
                                        .profileIndex = DbProfileIndex(static_cast<U8>(number)),
                                        .ownerBits = OwnerBits(1 + number % 3)});
  }
  start();
}

FullChassis::~FullChassis() {
  // What the release leaves queued runs while switch_ still exists.
  agent_ = nullptr;
  run();
}

void FullChassis::start() {
  agent_ = ::agentFactory("PeloTcam");
  switch_.agentIs(agent_);
  run();
}

void FullChassis::restart() {
  agent_ = nullptr;
  // Finishes the old agent's leftover work before its successor exists.
  run();
  start();
}

void FullChassis::request(FapId fapId, Database database, U32 numBanks) {
  switch_.client(client).requestIs(TcamRequest({fapId, database}, nextRequestId_++, {}, numBanks,
                                               {}, 0, {}, 0, OlmTcam::TcamKeyVersion::unstated()));
  run();
}

void FullChassis::withdraw(FapId fapId, Database database) {
  switch_.client(client).requestDel({fapId, database});
  run();
}

void FullChassis::fill(U32 count, FillerCmdlets cmdlets) {
  for (U32 index = 0; index < count; ++index) {
    request(fillerFap(index), fillerDb(index), 1);
    if (cmdlets == FillerCmdlets::forgottenEach) forgetCmdlets();
  }
}

void FullChassis::unfill(U32 count) {
  for (U32 index = 0; index < count; ++index) withdraw(fillerFap(index), fillerDb(index));
}

bool FullChassis::published(FapId fapId, Database database, U32 numBanks) const {
  TcamGrant const grant = switch_.grantStatus()->grant({fapId, database});
  // A grant of another size counts as not published.
  return grant.errorCode() == TcamAllocationResult::granted &&
         grant.allocation().numBanks() == numBanks;
}

std::size_t FullChassis::numPublished() const { return switch_.grantStatus()->grant().size(); }

}  // namespace Bench
