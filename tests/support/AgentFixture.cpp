/*
 * Runs the whole agent inside a simulated switch, on the activity loop's time. The fixture puts
 * recorders in place of the process's exit and sleep, starts and stops the agent, and turns a
 * test's requests into changes of the switch's state followed by a run of the loop. `Ring` finds
 * the agent's ring machine by name, so its settings belong to the name and have to be cleared
 * between tests.
 */
#include "support/AgentFixture.h"

#include <cstdlib>

#include "cmdpipe/CmdRingSm.h"
#include "hostkit/Process.h"
#include "mox/ActivityLoop.h"

namespace AgentTest {
namespace {

constexpr char ringName[] = "bcmaccel";

Cmdpipe::CmdRingSm* ringSm() { return Cmdpipe::CmdRingSm::named(ringName); }

}  // namespace

void Ring::hold() { Cmdpipe::CmdRingSm::namedHoldIs(ringName, true); }

bool Ring::step() {
  // The result is kept first, because the loop then runs whether or not a batch was taken.
  bool const ran = take();
  Mox::activityLoop().run();
  return ran;
}

bool Ring::take() {
  Cmdpipe::CmdRingSm* const machine = ringSm();
  // With no machine under that name the answer is false, the same as for an empty queue.
  return machine && machine->step();
}

void Ring::run() {
  // The hold has to go before the loop runs, or the queued batches would still wait.
  Cmdpipe::CmdRingSm::namedHoldIs(ringName, false);
  Mox::activityLoop().run();
}

void Ring::refuseNext() { Cmdpipe::CmdRingSm::namedRefusesNextBatchIs(ringName, true); }

AgentFixture::AgentFixture()
    : formerEnds_(
          Hostkit::processEndsIs({[this](int status) { exits.push_back(status); },
                                  [this](unsigned seconds) { sleeps.push_back(seconds); }})) {
  setenv("BRISKLOG_DISABLE", "", 1);
  Mox::activityLoop().run();
}

AgentFixture::~AgentFixture() {
  // The agent goes first, while its exits and sleeps are still recorded. The recorders hold
  // `this`, so the former ones must be back before the fixture is gone.
  stop();
  Cmdpipe::CmdRingSm::namedHoldIs(ringName, false);
  Cmdpipe::CmdRingSm::namedRefusesNextBatchIs(ringName, false);
  Hostkit::processEndsIs(formerEnds_);
  unsetenv("BRISKLOG_DISABLE");
}

void AgentFixture::card(std::string const& slice, std::vector<U32> const& faps,
                        Hardware::ChipType chipType) {
  bool const type3 =
      chipType == Hardware::ChipType::model3 || chipType == Hardware::ChipType::model4;
  std::vector<FapId> ids;
  for (U32 const number : faps) ids.push_back(fap(number));
  switch_.cardIs(slice, ids, type3 ? FapType::banks14 : FapType::banks16, chipType);
}

void AgentFixture::commonDbInfo(Database database, TcamDbInfo::Properties properties) {
  properties.db = database;
  switch_.commonDbStatus()->dbInfoIs(properties);
}

void AgentFixture::sliceDbInfo(std::string const& slice, Database database,
                               TcamDbInfo::Properties properties) {
  // The argument wins over any `db` the caller set in the properties.
  properties.db = database;
  switch_.sliceDbStatus(slice)->dbInfoIs(properties);
}

void AgentFixture::start() {
  agent = agentFactory("PeloTcam");
  switch_.agentIs(agent);
  Mox::activityLoop().run();
}

void AgentFixture::stop() {
  // From here until the next `start()`, `built()` is false, and helpers that go through `agent`,
  // such as `localGrant`, must not be called.
  agent = nullptr;
  Mox::activityLoop().run();
}

void AgentFixture::run() { Mox::activityLoop().run(); }

void AgentFixture::wait(Mox::Seconds seconds) { Mox::activityLoop().runFor(seconds); }

void AgentFixture::request(FapId fapId, Database database, U32 numBanks, std::string const& client,
                           std::optional<U32> requestId) {
  // The argument of `value_or` is evaluated in any case, so the counter moves on even when the
  // caller gives an identifier.
  switch_.client(client).requestIs(TcamRequest({fapId, database},
                                               requestId.value_or(nextRequestId_++), {}, numBanks,
                                               {}, 0, {}, 0, OlmTcam::TcamKeyVersion::unstated()));
  run();
}

void AgentFixture::withdraw(FapId fapId, Database database, std::string const& client) {
  switch_.client(client).requestDel({fapId, database});
  run();
}

std::vector<TcamGrant> AgentFixture::publishedGrants() const {
  std::vector<TcamGrant> grants;
  for (auto const& [key, grant] : switch_.grantStatus()->grant()) grants.push_back(grant);
  return grants;
}

LocalTcamGrant AgentFixture::localGrant(FapId fapId, Database database) const {
  return agent->localStatus()->grant({fapId, database});
}

bool AgentFixture::built() const {
  // The machines appear in stages, so each pointer is tested before the next is asked for.
  return agent && agent->agentSm() && agent->agentSm()->tcamManagerSm();
}

}  // namespace AgentTest
