/*
 * Checks what the agent does between its creation and its first grant: waiting for a redundancy
 * state that lets it work, building its machines once, creating its entities and clearing out
 * published grants of an outdated key version. Tests set the state of the simulated switch first
 * and then call start(), since much of what they check is decided from what the agent finds at
 * that moment. built() tells whether the wait is over. The last tests cover the binary trace,
 * which depends on environment variables read at start.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

#include "brisklog/Brisklog.h"
#include "support/AgentFixture.h"

namespace AgentTest {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// How a redundancy state stands: whether the agent may work in it.
struct RedundancyCase {
  RedundancyMode mode;
  RedundancyProtocol protocol;
  // An absent value leaves the stage unset. Under the staged protocol a switchover then waits just
  // as it does for false.
  std::optional<bool> criticalServices;  // the stage, when it is there
  // Whether the agent is expected to be built right after start() in this state.
  bool builds;
};

class RedundancyWaitTest : public AgentFixture,
                           public testing::WithParamInterface<RedundancyCase> {};

TEST_P(RedundancyWaitTest, TheAgentIsBuiltOnlyWhenTheRedundancyStateAllowsIt) {
  RedundancyCase const& state = GetParam();
  redundancy().modeIs(state.mode);
  redundancy().protocolIs(state.protocol);
  if (state.criticalServices)
    redundancy().switchoverStageIs("CriticalServices", *state.criticalServices);
  start();
  EXPECT_EQ(built(), state.builds);
  // The resource directory is there even while the agent waits; what the wait holds back is the
  // build.
  EXPECT_TRUE(agentSm().resourceDir());
}

// An active agent builds without any stage. During a switchover the staged protocol demands that
// the stage be true, while without a protocol there is nothing to wait for. With mode none the
// agent keeps waiting.
INSTANTIATE_TEST_SUITE_P(
    States, RedundancyWaitTest,
    testing::Values(
        RedundancyCase{RedundancyMode::active, RedundancyProtocol::staged, std::nullopt, true},
        RedundancyCase{RedundancyMode::switchover, RedundancyProtocol::staged, std::nullopt, false},
        RedundancyCase{RedundancyMode::switchover, RedundancyProtocol::staged, false, false},
        RedundancyCase{RedundancyMode::switchover, RedundancyProtocol::staged, true, true},
        RedundancyCase{RedundancyMode::switchover, RedundancyProtocol::none, std::nullopt, true},
        RedundancyCase{RedundancyMode::none, RedundancyProtocol::none, std::nullopt, false}));

class StartUpTest : public AgentFixture {};

TEST_F(StartUpTest, TheWaitEndsWithTheStageThatItWaitsForAndTheBuildHappensOnce) {
  redundancy().modeIs(RedundancyMode::switchover);
  redundancy().protocolIs(RedundancyProtocol::staged);
  start();
  EXPECT_FALSE(built());
  redundancy().switchoverStageIs("CriticalServices", true);
  ASSERT_TRUE(built());
  // Holding this pointer keeps the first manager alive, so a rebuilt one could not turn up at the
  // same address and pass the comparison below.
  Mox::Ptr<TcamManagerSm> const manager = agentSm().tcamManagerSm();
  redundancy().modeIs(RedundancyMode::active);
  EXPECT_EQ(agentSm().tcamManagerSm(), manager);
}

TEST_F(StartUpTest, AnAgentWithoutARedundancyStatusWaitsForOne) {
  // The agent is made by hand because its redundancy status has to be taken away before run()
  // first lets it act.
  agent = agentFactory("PeloTcam");
  theSwitch().agentIs(agent);
  agent->redundancyStatusIs(nullptr);
  run();
  ASSERT_TRUE(agent->agentSm());
  EXPECT_FALSE(built());
  // Setting the status is enough to end the wait, with no further change of the redundancy state.
  agentSm().redundancyStatusIs(theSwitch().redundancy());
  EXPECT_TRUE(built());
}

// A removed redundancy status is handed back once and heard no more: the wait goes on, whoever
// asks, until a status is set again.
TEST_F(StartUpTest, ARemovedRedundancyStatusKeepsTheAgentWaitingUntilOneIsSetAgain) {
  redundancy().modeIs(RedundancyMode::switchover);
  redundancy().protocolIs(RedundancyProtocol::staged);
  start();
  Mox::Ptr<Redundancy::RedundancyStatus const> const removed = agentSm().redundancyStatusDel();
  EXPECT_EQ(removed, theSwitch().redundancy());
  EXPECT_FALSE(agentSm().redundancyStatus());
  EXPECT_FALSE(agentSm().redundancyStatusDel());
  // This stage would have ended the wait, but it reaches a status that the agent no longer
  // follows. Calling the handler directly does not build either.
  redundancy().switchoverStageIs("CriticalServices", true);
  agentSm().handleRedundancyStatus();
  EXPECT_FALSE(built());
  // The status comes back with the stage already true. No new notification follows, so the agent
  // must read the state as it is attached.
  agentSm().redundancyStatusIs(removed);
  EXPECT_TRUE(built());
}

TEST_F(StartUpTest, TheAgentMakesItsEntitiesAsItsChildrenAndSubscribesToThreeInterrupts) {
  start();
  // The entities have different types, so each is converted to the common base pointer for one
  // loop to check them all.
  for (Mox::Ptr<Mox::Entity> const& child :
       {Mox::Ptr<Mox::Entity>(agent->localConfig()), Mox::Ptr<Mox::Entity>(agent->localStatus()),
        Mox::Ptr<Mox::Entity>(agent->cmdRingConfig()),
        Mox::Ptr<Mox::Entity>(agent->cmdRingStatus()),
        Mox::Ptr<Mox::Entity>(agent->attachedCoprocessor()),
        Mox::Ptr<Mox::Entity>(agent->agentInterruptData())}) {
    ASSERT_TRUE(child);
    EXPECT_EQ(child->parent(), agent.get());
    // The attribute through which the parent holds the child must carry the child's own name.
    EXPECT_EQ(agent->attributeString(child->parentAttrId()), child->name());
  }
  // The order matters here: the resources are expected in the order of the collection. The
  // interrupts below are compared in any order.
  EXPECT_THAT(agent->localStatus()->resource(),
              ElementsAre(testing::Key(ResourceType::aradTcam), testing::Key(ResourceType::kbpTcam),
                          testing::Key(ResourceType::kbpLsn)));
  using ::Pelo::Interrupts::PeloInterruptId;
  EXPECT_THAT(agent->agentInterruptData()->interrupt(),
              UnorderedElementsAre(std::pair{PeloInterruptId(10419), true},
                                   std::pair{PeloInterruptId(10420), true},
                                   std::pair{PeloInterruptId(10435), true}));
}

TEST_F(StartUpTest, StoppingTheAgentDetachesItsEntities) {
  start();
  // This reference keeps the entity alive past stop(), so that its parent can still be looked at.
  Mox::Ptr<LocalStatus> const localStatus = agent->localStatus();
  stop();
  EXPECT_EQ(localStatus->parent(), nullptr);
}

TEST_F(StartUpTest, OnlyGrantsOfNoStatedOrTheCurrentKeyVersionStayPublished) {
  platform().tcamKeyVersionIs(OlmTcam::TcamKeyVersion(3));
  // The grants are published before start(), so the agent finds them as if an earlier run had left
  // them.
  auto const publish = [this](U32 fapNumber, U32 version) {
    theSwitch().grantStatus()->grantIs(TcamGrant({fap(fapNumber), db(5)}, 1, "acl",
                                                 TcamAllocationResult::granted, {}, {}, {},
                                                 OlmTcam::TcamKeyVersion(version)));
  };
  // With 3 as the current version, version 0 on FAP 0 counts as none stated and stays, version 3
  // on FAP 1 matches and stays, and version 2 on FAP 2 is removed.
  publish(0, 0);
  publish(1, 3);
  publish(2, 2);
  start();
  std::vector<FapId> left;
  for (TcamGrant const& grant : publishedGrants()) left.push_back(grant.tcamReqKey().fapId());
  EXPECT_THAT(left, UnorderedElementsAre(fap(0), fap(1)));
}

// UDA information is kept per bank: a bank of a removed grant keeps it while a remaining grant,
// of any database, holds the bank.
TEST_F(StartUpTest, TheUdaInformationOfRemovedGrantsGoesButForBanksThatARemainingGrantHolds) {
  platform().tcamKeyVersionIs(OlmTcam::TcamKeyVersion(3));
  GrantStatus& published = *theSwitch().grantStatus();
  // 0xc is banks 2 and 3, under the outdated version 2, so this grant is removed. The next one
  // holds bank 3 (0x8) under the current version and remains.
  published.grantIs(TcamGrant({fap(0), db(36)}, 1, "acl", TcamAllocationResult::granted, {},
                              Hardware::Kbp::TcamBankMap(0xc), {}, OlmTcam::TcamKeyVersion(2)));
  published.grantIs(TcamGrant({fap(1), db(37)}, 1, "acl", TcamAllocationResult::granted, {},
                              Hardware::Kbp::TcamBankMap(0x8), {}, OlmTcam::TcamKeyVersion(3)));
  // All three entries are stated for database 36. Bank 2 loses its entry with the removed grant,
  // bank 3 keeps it through the grant of database 37, and bank 5, which the removed grant did not
  // hold, is left alone.
  for (U32 bank : {2, 3, 5}) {
    published.udaInfoIs(KbpTcamUdaInfo(db(36), 1, Hardware::Kbp::TcamBank(bank),
                                       Hardware::Kbp::UdaBank(224 + bank)));
  }
  start();
  std::vector<U32> banks;
  for (auto const& [bank, info] : published.udaInfo()) banks.push_back(bank.value());
  EXPECT_THAT(banks, UnorderedElementsAre(3, 5));
}

TEST_F(StartUpTest, TheBuildPutsAMachineForEachKindOfBankIntoTheResourceDirectory) {
  start();
  std::vector<ResourceType> types;
  // The directory is walked in its own order, which the expectation below fixes as well.
  for (auto const& [type, machine] : agentSm().resourceDir()->sm())
    types.push_back(machine->type());
  EXPECT_THAT(types,
              ElementsAre(ResourceType::aradTcam, ResourceType::kbpTcam, ResourceType::kbpLsn));
}

TEST_F(StartUpTest, AGrantIsDecidedOnceTheAgentIsBuilt) {
  card("slice1", {0, 1});
  commonDbInfo(db(5));
  start();
  request(fap(0), db(5), 2);
  // Two banks on an empty FAP are the lowest two, 0 and 1, hence 0x3.
  EXPECT_EQ(localGrant(fap(0), db(5)).allocation(), AradBankMap(0x3));
}

// The agent keeps its own copy of an invariant database; one that only the common information
// describes is copied from there, here when a card comes after the information.
TEST_F(StartUpTest, AnInvariantDbThatOnlyTheCommonInformationDescribesIsGranted) {
  card("slice1", {0});
  start();
  commonDbInfo(db(23));
  card("slice2", {1});
  run();
  request(fap(1), db(23), 1);
  EXPECT_EQ(localGrant(fap(1), db(23)).errorCode(), TcamAllocationResult::granted);
  EXPECT_EQ(localGrant(fap(1), db(23)).allocation(), AradBankMap(0x1));
}

TEST_F(StartUpTest, AnEmptyBrisklogDisableKeepsTheBinaryTraceOff) {
  start();
  EXPECT_EQ(Brisklog::theTraceFile(), nullptr);
}

TEST_F(StartUpTest, InTheDirectoryOfBrisklogDirTheBinaryTraceIsNamedAfterTheAgentAlone) {
  std::filesystem::path const dir =
      std::filesystem::temp_directory_path() / Mox::concat("agent-blg-", getpid());
  std::filesystem::create_directories(dir);
  // Both variables must be in place before start(), which decides whether and where to trace.
  setenv("BRISKLOGDIR", dir.c_str(), 1);
  unsetenv("BRISKLOG_DISABLE");
  start();
  EXPECT_NE(Brisklog::theTraceFile(), nullptr);
  // The trace is ended before the file is looked for and its directory deleted.
  Brisklog::finalize();
  // The environment belongs to the whole process, so the variable is taken back for the tests that
  // follow.
  unsetenv("BRISKLOGDIR");
  EXPECT_TRUE(std::filesystem::exists(dir / "PeloTcam.blg"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace AgentTest
