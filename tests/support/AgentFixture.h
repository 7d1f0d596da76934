#pragma once

// The whole agent in a simulated switch: the fixture owns the activity loop's time, the state
// database, the ring and the chips, and watches the agent's exits, so that a test reads as the
// story of a switch and never sleeps:
//   redundancy().modeIs(RedundancyMode::none);
//   start();
//   EXPECT_FALSE(built());

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "agent/Agent.h"
#include "hostkit/Process.h"
#include "sim/Switch.h"
#include "support/Capture.h"

namespace AgentTest {

using namespace Hardware::Pelo;
using namespace Hardware::Pelo::AradTcam;
using Redundancy::RedundancyMode;
using Redundancy::RedundancyProtocol;

constexpr Database db(U32 number) { return static_cast<Database>(number); }
constexpr FapId fap(U32 number) { return FapId(number); }
inline constexpr FapId allFaps = FapId::allFap();

// The ring machine of the agent, as a test holds and steps it.
class Ring {
 public:
  // While held, batches wait; they stay held across a restart of the agent.
  void hold();
  // Takes up one batch and lets its completion be reported. False when none was queued.
  bool step();
  // The chips take up one batch, and the loop does not run: its completion waits to be reported.
  bool take();
  // Lets go of the hold and runs everything.
  void run();
  // The ring refuses every command of the next batch it takes.
  void refuseNext();
};

class AgentFixture : public testing::Test {
 protected:
  AgentFixture();
  ~AgentFixture() override;

  // A card of FAPs of one chip type; FAP type 4 unless the chip type says 3.
  void card(std::string const& slice, std::vector<U32> const& faps,
            Hardware::ChipType chipType = Hardware::ChipType::model5);
  void commonDbInfo(Database database, TcamDbInfo::Properties properties = {});
  void sliceDbInfo(std::string const& slice, Database database,
                   TcamDbInfo::Properties properties = {});

  // The agent as a host starts it: factory, doInit, and the loop until it is idle.
  void start();
  void stop();
  // The loop until it is idle, and for a while on virtual time.
  void run();
  void wait(Mox::Seconds seconds);

  Redundancy::RedundancyStatus& redundancy() { return *switch_.redundancy(); }
  Status& platform() { return *switch_.platform(); }
  Sim::Switch& theSwitch() { return switch_; }
  Ring& ring() { return ring_; }

  // `numBanks` on-chip banks under a new request identifier, unless one is given.
  void request(FapId fapId, Database database, U32 numBanks, std::string const& client = "acl",
               std::optional<U32> requestId = std::nullopt);
  void withdraw(FapId fapId, Database database, std::string const& client = "acl");

  std::vector<TcamGrant> publishedGrants() const;
  LocalTcamGrant localGrant(FapId fapId, Database database) const;

  // Whether the start-up has built the machines.
  bool built() const;
  AgentSm& agentSm() const { return *agent->agentSm(); }
  TcamManagerSm& manager() const { return *agentSm().tcamManagerSm(); }
  TcamParitySm& scanner() const { return *agentSm().tcamParitySm(); }

  Mox::Ptr<Agent> agent;
  // What the agent asked of its process.
  std::vector<int> exits;
  std::vector<unsigned> sleeps;

 private:
  Sim::Switch switch_;
  Ring ring_;
  Hostkit::ProcessEnds formerEnds_;
  U32 nextRequestId_ = 1;
};

}  // namespace AgentTest
