#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "agent/TcamManagerSm.h"
#include "bufpin/Bufpin.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamReservationCmds.h"
#include "mox/ActivityLoop.h"
#include "support/Capture.h"
#include "support/Fapmasks.h"
#include "types/AradTcamStatus.h"
#include "types/KbpStatus.h"

namespace {

using namespace Hardware::Pelo;
using namespace Hardware::Pelo::AradTcam;
namespace Kbp = Hardware::Kbp;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Database db5 = static_cast<Database>(5);
constexpr Database db36 = static_cast<Database>(36);
constexpr FapId fap3(3);
TcamReqKey const key3{fap3, db5};
constexpr OlmTcam::TcamKeyVersion current(4);

TcamGrant granted(TcamReqKey const& key, U32 requestId, U16 banks,
                  OlmTcam::TcamKeyVersion version = OlmTcam::TcamKeyVersion::unstated()) {
  return TcamGrant(key, requestId, "acl", TcamAllocationResult::granted, AradBankMap(banks), {}, {},
                   version);
}

TcamGrant failed(TcamReqKey const& key, U32 requestId) {
  return TcamGrant(key, requestId, "acl", TcamAllocationResult::notEnoughBanks, {}, {}, {},
                   OlmTcam::TcamKeyVersion::unstated());
}

// What the programming machine was asked: the key, and the replay's bank maps at that moment.
struct Queued {
  TcamReqKey key;
  AradBankMap initialAlloc;
  AradBankMap initialReset;
};

// Queues one reservation batch, with no command, for every key that it is asked to program, as
// the on-chip machine does. No ring takes them: the test completes them.
class ProgrammingMachine : public ResourceSm {
 public:
  ProgrammingMachine(Mox::Ptr<LocalStatus> const& localStatus,
                     Mox::Ptr<Cmdpipe::CmdRingConfig> const& ring,
                     ResourceType type = ResourceType::aradTcam)
      : ResourceSm(type) {
    localStatusIs(localStatus);
    cmdRingConfigIs(ring);
  }

  void doEnqueueProfileUpdate(TcamReqKey const& key) override {
    if (refuses) throw Mox::Exception("no programming");
    queued.push_back(
        {key, replay().value_or(ReplayBanks()).allocated, replay().value_or(ReplayBanks()).reset});
    cmdRingConfig()->doCmdBatchEnq(tcamReservationCmdsFactory(key, localStatus()->grant(key)));
    cmdRingConfig()->enqVersionInc(1);
  }

  // A download to `faps`, or with banks, the reset of those banks there.
  struct Download {
    Cmdpipe::Fapmask faps;
    BankMap banks;

    bool operator==(Download const&) const = default;
  };
  void doEnqueueTcamProfileDownload(Mox::Ptr<TcamDownloadCmds> const&,
                                    Cmdpipe::Fapmask const& faps) override {
    downloads.push_back({faps, {}});
  }
  void doEnqueueResetBanks(Mox::Ptr<TcamDownloadCmds> const&, BankMap banks,
                           Cmdpipe::Fapmask const& faps) override {
    downloads.push_back({faps, banks});
  }

  // The published grants it was asked to keep the banks of, by request, and the keys let go.
  void doPinBanks(TcamReqKey const& key, TcamGrant const& published) override {
    pins.emplace_back(key, published.requestId());
  }
  void doUnpinBanks(TcamReqKey const& key) override { unpins.push_back(key); }

  std::vector<Queued> queued;
  std::vector<Download> downloads;
  std::vector<std::pair<TcamReqKey, U32>> pins;
  std::vector<TcamReqKey> unpins;
  bool refuses = false;
};

class TcamManagerGrantsTest : public testing::Test {
 protected:
  TcamManagerGrantsTest() {
    localStatus->resourceIs(onChip);
    localStatus->resourceIs(kbpStatus);
    platform->tcamKeyVersionIs(current);
    resourceDir->smIs(machine);
  }

  // The download that every start queues last, for the FAPs with a card that no coprocessor
  // serves, is taken off the ring unrun, and what the machine was asked for it forgotten, unless it
  // is kept. The platform here names no FAP, so there is none unless a test names some.
  void startManager(bool keepStartDownload = false) {
    manager = tcamManagerSmFactory(localStatus, grantStatus, resourceDir, tcamCoprocessor,
                                   cmdRingConfig, cmdRingStatus, interruptData, nullptr, attached,
                                   platform, Mox::activityLoop().clock());
    if (keepStartDownload) return;
    std::vector<Mox::Ptr<Cmdpipe::SchanCmds>> queued;
    while (Mox::Ptr<Cmdpipe::SchanCmds> const batch = cmdRingConfig->cmdBatchDeq()) {
      queued.push_back(batch);
    }
    if (!queued.empty() && Mox::dynamicCast<TcamDownloadCmds>(queued.back())) queued.pop_back();
    // Queued again as the constructor queued them, before the manager heard its inputs.
    manager->hasNotificationActiveIs(false);
    for (auto const& batch : queued) cmdRingConfig->doCmdBatchEnq(batch);
    manager->hasNotificationActiveIs(true);
    machine->downloads.clear();
  }

  // What the allocation machine records.
  void local(TcamGrant const& grant) { localStatus->grantIs(LocalTcamGrant(grant)); }
  void localDel(TcamReqKey const& key) { localStatus->grantDel(key); }

  // The ring reports the oldest queued batch completed, as it reports it.
  void complete() {
    Mox::Ptr<Cmdpipe::SchanCmds> const batch = cmdRingConfig->cmdBatchDeq();
    ASSERT_TRUE(batch);
    auto const record = Mox::make<Cmdpipe::CmdsStatus>(faps({3}));
    record->cmdBatchEnq(batch);
    cmdRingStatus->cmdsCompletedEnq(record);
    cmdRingStatus->completedVersionIs(cmdRingStatus->completedVersion() + 1);
  }
  // The ring reports the oldest queued batches completed, a record of `batches` for each count.
  void complete(std::vector<U32> const& records) {
    for (U32 const batches : records) {
      auto const record = Mox::make<Cmdpipe::CmdsStatus>(faps({3}));
      for (U32 n = 0; n < batches; ++n) record->cmdBatchEnq(cmdRingConfig->cmdBatchDeq());
      cmdRingStatus->cmdsCompletedEnq(record);
    }
    cmdRingStatus->completedVersionIs(cmdRingStatus->completedVersion() + 1);
  }
  // The same, with some of its cmdlets refused.
  void completeRefused(U32 refusals) {
    auto const batch = Mox::dynamicCast<TcamReservationCmds>(cmdRingConfig->cmdBatchDeq());
    ASSERT_TRUE(batch);
    manager->handleReservationCompleted(batch->tcamReqKey(), batch->grant(), refusals, faps({3}));
  }
  void completeAll() {
    while (cmdRingConfig->cmdBatchCount() > 0) complete();
  }

  TcamGrant published(TcamReqKey const& key = key3) const { return grantStatus->grant(key); }

  Mox::Ptr<Status> platform = Mox::make<Status>("pelo");
  Mox::Ptr<GrantStatus> grantStatus = Mox::make<GrantStatus>("grantStatus");
  Mox::Ptr<LocalStatus> localStatus =
      localStatusFactory("localStatus", Mox::make<TcamDbStatusDir>("status"), grantStatus, platform,
                         Mox::make<Mox::Dir>("pmfInfo"));
  Mox::Ptr<AradTcamStatus> onChip = aradTcamStatusFactory();
  Mox::Ptr<Kbp::TcamStatus> kbpStatus = Kbp::tcamStatusFactory();
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig = Mox::make<Cmdpipe::CmdRingConfig>("config");
  Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatus = Mox::make<Cmdpipe::CmdRingStatus>("status");
  Mox::Ptr<ResourceDir> resourceDir = resourceDirFactory();
  Mox::Ptr<ProgrammingMachine> machine = Mox::make<ProgrammingMachine>(localStatus, cmdRingConfig);
  Mox::Ptr<Cmdpipe::CoprocessorStatus> tcamCoprocessor =
      Mox::make<Cmdpipe::CoprocessorStatus>("tcam");
  Mox::Ptr<Cmdpipe::CoprocessorStatus> attached = Mox::make<Cmdpipe::CoprocessorStatus>("attached");
  Mox::Ptr<::Pelo::Interrupts::AgentInterruptData> interruptData =
      Mox::make<::Pelo::Interrupts::AgentInterruptData>("agentInterruptData");
  Mox::Ptr<TcamManagerSm> manager;
};

TEST_F(TcamManagerGrantsTest,
       AGrantIsPublishedWhenItsBatchCompletesAndTheCompletionIsAcknowledged) {
  startManager();
  local(granted(key3, 1, 0x3));
  EXPECT_EQ(published(), TcamGrant());
  complete();
  EXPECT_EQ(published(), granted(key3, 1, 0x3));
  EXPECT_EQ(cmdRingConfig->completedVersionAck(), 1U);
}

TEST_F(TcamManagerGrantsTest, EveryBatchOfEveryRecordIsTakenInTheOrderOfTheRing) {
  TcamReqKey const key4{FapId(4), db5};
  startManager();
  local(granted(key3, 1, 0x3));
  local(granted(key4, 1, 0x4));
  local(granted(key3, 2, 0x7));
  local(granted(key4, 2, 0x8));
  complete({2, 2});
  EXPECT_EQ(published(key3), granted(key3, 2, 0x7));
  EXPECT_EQ(published(key4), granted(key4, 2, 0x8));
  EXPECT_FALSE(cmdRingStatus->cmdsCompletedDeq());
  EXPECT_EQ(cmdRingConfig->completedVersionAck(), 1U);

  cmdRingStatus->completedVersionIs(7);
  EXPECT_EQ(cmdRingConfig->completedVersionAck(), 7U);
}

TEST_F(TcamManagerGrantsTest, TheDataBufferIsZeroedAndEveryMachineHasItsBusAddress) {
  unsetenv("AGENT_PROCESS_NAME");
  U32 const bus = bufpin_alloc_func("PeloTcam-data", 0x4000, "@PeloTcamAgent");
  U8* const host = bufpin_map("PeloTcam-data", 1, 0, 0);
  ASSERT_TRUE(bus != 0 && host);
  std::fill(host, host + 0x4000, U8{0xA5});
  startManager();
  EXPECT_EQ(manager->dataBuf(), host);
  EXPECT_TRUE(std::all_of(host, host + 0x4000, [](U8 byte) { return byte == 0; }));
  EXPECT_EQ(manager->dataDmaAddr(), bus);
  EXPECT_EQ(machine->dataDmaAddr(), bus);
}

TEST_F(TcamManagerGrantsTest, AManagerThatCannotHaveItsDataBufferIsNotMade) {
  unsetenv("AGENT_PROCESS_NAME");
  ASSERT_NE(bufpin_alloc_func("PeloTcam-data", 0x4000, "@PeloTcamAgent"), 0U);
  setenv("AGENT_PROCESS_NAME", "someone else", 1);
  EXPECT_THAT([&] { startManager(); }, testing::ThrowsMessage<Mox::Exception>(testing::StrEq(
                                           "the DMA buffer PeloTcam-data cannot be allocated")));
  EXPECT_FALSE(manager);
  unsetenv("AGENT_PROCESS_NAME");
}

TEST_F(TcamManagerGrantsTest, AReplayThatThrowsLeavesTheBankMapsEmpty) {
  startManager();
  localStatus->grantIs(LocalTcamGrant(granted(key3, 1, 0x3), AradBankMap(0x4)));
  machine->refuses = true;
  EXPECT_THROW(manager->handleTcamGrant(), Mox::Exception);
  EXPECT_FALSE(machine->replay());
}

TEST_F(TcamManagerGrantsTest, AFailureIsPublishedAtOnceWhenNothingIsInFlight) {
  startManager();
  local(failed(key3, 1));
  EXPECT_THAT(machine->queued, IsEmpty());
  EXPECT_EQ(published(), failed(key3, 1));
}

// A restart may decide anew, before the manager exists, that one grant gives banks up and another
// takes them, and the one that gives them up may take others. Published in the other order, the
// two would both hold the banks until the second completes. On FAPs 1 to 4 the giver keeps bank
// 0; on FAPs 5 to 8 it moves to bank 2.
TEST_F(TcamManagerGrantsTest, TheReplayProgramsWhatGivesBanksUpBeforeWhatTakesThem) {
  for (U32 const fap : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U}) {
    bool const moves = fap > 4;
    grantStatus->grantIs(granted({FapId(fap), db5}, 1, 0x3));
    local(granted({FapId(fap), db5}, 2, moves ? 0x4 : 0x1));
    local(granted({FapId(fap), db36}, 1, moves ? 0x3 : 0x2));
  }
  startManager();
  ASSERT_EQ(machine->queued.size(), 16U);
  std::map<TcamReqKey, std::size_t> position;
  for (std::size_t i = 0; i < machine->queued.size(); ++i) position[machine->queued[i].key] = i;
  for (U32 const fap : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U}) {
    EXPECT_LT(position[TcamReqKey(FapId(fap), db5)], position[TcamReqKey(FapId(fap), db36)]) << fap;
  }
}

// An LSN bank that a KBP bank's UDA banks lie in is held on the FAPs of that bank's grant, as a
// granted LSN bank is. A start withdraws a holder of LSN bank 0 and gives the bank to another key:
// on FAP 3 a KBP grant carves it, on FAP 4 an LSN grant takes it. The withdrawal goes first.
TEST_F(TcamManagerGrantsTest, TheReplayProgramsWhatGivesAnLsnBankUpBeforeWhatCarvesOrTakesIt) {
  auto const lsnGrant = [](FapId fap) {
    return TcamGrant({fap, Database(42)}, 1, "lpm", TcamAllocationResult::granted, {}, {},
                     Kbp::LsnBankMap(0x1), current);
  };
  auto const kbpGrant = [](FapId fap, U8 bank) {
    return TcamGrant({fap, Database(40)}, 1, "fib", TcamAllocationResult::granted, {},
                     Kbp::TcamBankMap::of(bank), {}, current);
  };
  grantStatus->grantIs(lsnGrant(fap3));
  local(kbpGrant(fap3, 0));
  kbpStatus->udaInfoIs({Database(40), 1, Kbp::TcamBank(0), Kbp::UdaBank(0)});
  grantStatus->grantIs(kbpGrant(FapId(4), 1));
  grantStatus->udaInfoIs({Database(40), 1, Kbp::TcamBank(1), Kbp::UdaBank(2)});
  local(lsnGrant(FapId(4)));
  startManager();
  ASSERT_EQ(machine->queued.size(), 4U);
  std::map<TcamReqKey, std::size_t> position;
  for (std::size_t i = 0; i < machine->queued.size(); ++i) position[machine->queued[i].key] = i;
  auto const at = [&](U32 fap, U32 database) { return position[{FapId(fap), Database(database)}]; };
  EXPECT_LT(at(3, 42), at(3, 40));
  EXPECT_LT(at(4, 40), at(4, 42));
}

TEST_F(TcamManagerGrantsTest, TheGrantThatIsPublishedAlreadyIsNotProgrammedAgain) {
  grantStatus->grantIs(granted(key3, 1, 0x3));
  local(granted(key3, 1, 0x3));
  startManager();
  EXPECT_THAT(machine->queued, IsEmpty());
}

// A restored grant is a repeat by its identity: request, owner and key version. Its KBP banks do
// not count; an outcome that a forced evaluation changed, or on-chip banks, do.
TEST_F(TcamManagerGrantsTest, ARepeatIsTheSameRequestOwnerAndVersionWithTheSameOutcome) {
  TcamGrant const local3 = granted(key3, 1, 0x3);
  struct Case {
    char const* what;
    TcamGrant published;
    bool programmed;
  };
  Case const cases[] = {
      {"other KBP banks",
       TcamGrant(key3, 1, "acl", TcamAllocationResult::granted, AradBankMap(0x3),
                 Kbp::TcamBankMap(0x4), {}, OlmTcam::TcamKeyVersion::unstated()),
       false},
      {"another owner",
       TcamGrant(key3, 1, "qos", TcamAllocationResult::granted, AradBankMap(0x3), {}, {},
                 OlmTcam::TcamKeyVersion::unstated()),
       true},
      {"another key version", granted(key3, 1, 0x3, current), true},
      {"refused before", failed(key3, 1), true},
      {"other on-chip banks", granted(key3, 1, 0xC), true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    grantStatus->grantIs(c.published);
    local(local3);
    machine->queued.clear();
    startManager();
    EXPECT_EQ(machine->queued.size(), c.programmed ? 1U : 0U);
    completeAll();
    localDel(key3);
    completeAll();
  }
}

TEST_F(TcamManagerGrantsTest, AGrantPublishedAsFailedForWantOfInformationIsProgrammedAgain) {
  grantStatus->grantIs(TcamGrant(key3, 1, "acl", TcamAllocationResult::noDbInfo, {}, {}, {},
                                 OlmTcam::TcamKeyVersion::unstated()));
  local(granted(key3, 1, 0x3));
  startManager();
  ASSERT_EQ(machine->queued.size(), 1U);
  completeAll();
  EXPECT_EQ(published(), granted(key3, 1, 0x3));
}

TEST_F(TcamManagerGrantsTest, ARequestWithdrawnBeforeItsBatchCompletesLeavesNothingPublished) {
  startManager();
  local(granted(key3, 1, 0x3));
  localDel(key3);
  EXPECT_EQ(machine->queued.size(), 2U);
  completeAll();
  EXPECT_THAT(grantStatus->grant(), IsEmpty());
}

TEST_F(TcamManagerGrantsTest, ARequestWithdrawnAndSentAgainEndsPublishedAsItsLatestGrant) {
  startManager();
  local(granted(key3, 1, 0x3));
  localDel(key3);
  local(granted(key3, 1, 0xC));
  EXPECT_EQ(machine->queued.size(), 3U);
  completeAll();
  EXPECT_EQ(published(), granted(key3, 1, 0xC));
}

// The chips hold a grant once the batches that carried it have run, though a newer one is in
// flight: it is published, so that the banks it gave up, which another key may take, are never
// published twice.
TEST_F(TcamManagerGrantsTest, AGrantIsPublishedOnceItsBatchesRanThoughANewerOneIsInFlight) {
  TraceCapture traces({8});
  startManager();
  local(granted(key3, 1, 0x7));
  local(granted(key3, 2, 0x1));
  local(granted(key3, 3, 0x3));
  complete();
  EXPECT_EQ(published(), granted(key3, 1, 0x7));
  EXPECT_THAT(traces.take(), testing::Contains("Db 5 fapId 3 request 1 superceded by 3!"));
  complete();
  EXPECT_EQ(published(), granted(key3, 2, 0x1));
  complete();
  EXPECT_EQ(published(), granted(key3, 3, 0x3));
}

TEST_F(TcamManagerGrantsTest, AFailureWaitsForTheBatchesInFlightOfItsKey) {
  startManager();
  local(granted(key3, 1, 0x3));
  local(failed(key3, 2));
  EXPECT_EQ(published(), TcamGrant());
  complete();
  EXPECT_EQ(published(), failed(key3, 2));
}

TEST_F(TcamManagerGrantsTest, AFailureOvertakenBeforeTheLastBatchIsNeverPublished) {
  startManager();
  local(granted(key3, 1, 0x3));
  local(failed(key3, 2));
  local(granted(key3, 3, 0x1));
  complete();
  EXPECT_EQ(published(), granted(key3, 1, 0x3));
  complete();
  EXPECT_EQ(published(), granted(key3, 3, 0x1));
}

// A grant that two machines program, as a KBP grant has its on-chip and its KBP batch, waits for
// both, and is not published when the ring refused a command of either; nor is its withdrawal,
// until the withdrawal's programming runs. The programming of a refused grant is queued again
// once.
TEST_F(TcamManagerGrantsTest, AGrantOfTwoBatchesIsPublishedByTheSecondAndOnlyIfNeitherWasRefused) {
  resourceDir->smIs(
      Mox::make<ProgrammingMachine>(localStatus, cmdRingConfig, ResourceType::kbpTcam));
  startManager();
  local(granted(key3, 1, 0x3));
  complete();
  EXPECT_EQ(published(), TcamGrant());
  complete();
  EXPECT_EQ(published(), granted(key3, 1, 0x3));

  // A refusal has the grant programmed again once; the second time it waits.
  local(granted(key3, 2, 0x7));
  completeRefused(0);
  completeRefused(32);
  EXPECT_EQ(published(), granted(key3, 1, 0x3));
  EXPECT_THAT(machine->pins, ElementsAre(std::pair{key3, 1U}));
  complete();
  complete();
  EXPECT_EQ(published(), granted(key3, 2, 0x7));
  EXPECT_THAT(machine->unpins, ElementsAre(key3));
  // Refused again, the request is answered with a failure that shows the published banks.
  local(granted(key3, 3, 0x1));
  completeRefused(32);
  completeRefused(0);
  completeRefused(0);
  completeRefused(32);
  EXPECT_EQ(published(), TcamGrant(key3, 3, "acl", TcamAllocationResult::noDbInfo, AradBankMap(0x7),
                                   {}, {}, OlmTcam::TcamKeyVersion::unstated()));
  EXPECT_FALSE(manager->programmingInFlight().outstanding(key3));

  localDel(key3);
  completeRefused(1);
  completeRefused(0);
  EXPECT_EQ(published().requestId(), 3U);
  completeAll();
  EXPECT_THAT(grantStatus->grant(), IsEmpty());
}

// The newer grant's batches were queued before the refusal of the older one's, which may have
// carried the reset of banks that another key has taken since: the key is unsettled as for its
// current grant, and the newer grant is published once its programming, queued again after the
// refusal, has run.
TEST_F(TcamManagerGrantsTest, AGrantQueuedBehindARefusedOneWaitsForItsProgrammingQueuedAgain) {
  resourceDir->smIs(
      Mox::make<ProgrammingMachine>(localStatus, cmdRingConfig, ResourceType::kbpTcam));
  startManager();
  local(granted(key3, 1, 0x3));
  completeAll();
  local(granted(key3, 2, 0x7));
  local(granted(key3, 3, 0xf));
  completeRefused(32);
  completeRefused(0);
  EXPECT_THAT(machine->pins, ElementsAre(std::pair{key3, 1U}));
  complete();
  complete();
  EXPECT_EQ(published(), granted(key3, 1, 0x3));
  EXPECT_EQ(cmdRingConfig->cmdBatchCount(), 2U);
  completeAll();
  EXPECT_EQ(published(), granted(key3, 3, 0xf));
  EXPECT_THAT(machine->unpins, ElementsAre(key3));
}

// A withdrawal, a grant, and a withdrawal again: the refusal of the first is not taken for one of
// the last, which was queued before it was known.
TEST_F(TcamManagerGrantsTest, AWithdrawalRefusedBeforeAnotherOfItsKeyLeavesTheKeyUnsettled) {
  startManager();
  local(granted(key3, 1, 0x3));
  completeAll();
  localDel(key3);
  local(granted(key3, 2, 0x7));
  localDel(key3);
  completeRefused(1);
  EXPECT_THAT(machine->pins, ElementsAre(std::pair{key3, 1U}));
  complete();
  complete();
  EXPECT_EQ(published(), granted(key3, 2, 0x7));
  completeAll();
  EXPECT_THAT(grantStatus->grant(), IsEmpty());
  EXPECT_THAT(machine->unpins, ElementsAre(key3));
}

// A download programs a FAP without a grant of its own with the all-FAP grant, under the FAP's
// key: behind a withdrawal of that key, such a batch leaves the withdrawal to be published.
TEST_F(TcamManagerGrantsTest, ABatchOfAnotherKeysGrantLeavesTheKeysOwnLatestGrantToBePublished) {
  startManager();
  TcamReqKey const allFapKey{FapId::allFap(), db5};
  local(granted(key3, 1, 0x3));
  completeAll();
  localDel(key3);
  cmdRingConfig->doCmdBatchEnq(tcamReservationCmdsFactory(key3, granted(allFapKey, 4, 0x1)));
  completeAll();
  EXPECT_THAT(grantStatus->grant(), IsEmpty());
}

// The chips of a refused withdrawal hold its key's former grant: it stays published until the
// withdrawal's programming, queued again, runs.
TEST_F(TcamManagerGrantsTest, ABatchThatTheRingRefusedPublishesNothingNotEvenAWithdrawal) {
  startManager();
  local(granted(key3, 1, 0x3));
  completeRefused(1);
  EXPECT_EQ(published(), TcamGrant());
  ASSERT_TRUE(manager->programmingInFlight().outstanding(key3));
  completeRefused(1);
  EXPECT_FALSE(manager->programmingInFlight().outstanding(key3));

  grantStatus->grantIs(granted(key3, 1, 0x3));
  localDel(key3);
  completeRefused(2);
  EXPECT_EQ(published(), granted(key3, 1, 0x3));
  complete();
  EXPECT_THAT(grantStatus->grant(), IsEmpty());
}

TEST_F(TcamManagerGrantsTest, ABatchWithTheGrantOfAnotherKeyPublishesNothing) {
  startManager();
  TcamReqKey const allFapKey{FapId::allFap(), db5};
  manager->handleReservationCompleted(key3, granted(allFapKey, 1, 0x3), 0, faps({3}));
  EXPECT_THAT(grantStatus->grant(), IsEmpty());
}

// Only what a start restores is withdrawn: neither a grant of another key version nor one of a
// FAP that does not exist, which no FAP's chips hold and no machine could program, is reset.
TEST_F(TcamManagerGrantsTest, TheStartWithdrawsPublishedGrantsThatLostTheirLocalOnes) {
  TcamReqKey const kept{FapId(4), db5};
  TcamReqKey const gone{fap3, db5};
  TcamReqKey const otherVersion{FapId(6), db5};
  TcamReqKey const noFap{FapId(200), db5};
  local(granted(kept, 1, 0x1));
  grantStatus->grantIs(granted(kept, 1, 0x1));
  grantStatus->grantIs(granted(gone, 2, 0x6, current));
  grantStatus->grantIs(granted(otherVersion, 3, 0x8, OlmTcam::TcamKeyVersion(2)));
  grantStatus->grantIs(granted(noFap, 4, 0x10, current));
  startManager();
  ASSERT_EQ(machine->queued.size(), 1U);
  EXPECT_EQ(machine->queued[0].key, gone);
  EXPECT_EQ(machine->queued[0].initialAlloc, AradBankMap(0x1));
  EXPECT_EQ(machine->queued[0].initialReset, AradBankMap(0x6));
  EXPECT_FALSE(machine->replay());
  completeAll();
  EXPECT_EQ(grantStatus->grant(gone), TcamGrant());
  EXPECT_EQ(grantStatus->grant(otherVersion).requestId(), 3U);
  EXPECT_EQ(grantStatus->grant(noFap).requestId(), 4U);
}

TEST_F(TcamManagerGrantsTest, UdaInformationIsPublishedOnlyWhereTheAgentHasIt) {
  TcamReqKey const kbpKey{fap3, db36};
  kbpStatus->udaInfoIs({db36, 1, Kbp::TcamBank(0), Kbp::UdaBank(224)});
  startManager();
  manager->doUpdateGrant(kbpKey, TcamGrant(kbpKey, 1, "acl", TcamAllocationResult::granted, {},
                                           Kbp::TcamBankMap(0x3), {}, current));
  EXPECT_THAT(grantStatus->udaInfo(),
              ElementsAre(std::pair{Kbp::TcamBank(0),
                                    KbpTcamUdaInfo(db36, 1, Kbp::TcamBank(0), Kbp::UdaBank(224))}));
}

TEST_F(TcamManagerGrantsTest, ARestoredGrantWhoseUdaInformationWasNeverPublishedIsProgrammed) {
  TcamReqKey const kbpKey{fap3, db36};
  TcamGrant const grant(kbpKey, 1, "acl", TcamAllocationResult::granted, {}, Kbp::TcamBankMap(0x1),
                        {}, current);
  KbpTcamUdaInfo const info(db36, 1, Kbp::TcamBank(0), Kbp::UdaBank(224));
  grantStatus->grantIs(grant);
  local(grant);
  kbpStatus->udaInfoIs(info);
  startManager();
  ASSERT_EQ(machine->queued.size(), 1U);
  completeAll();
  EXPECT_THAT(grantStatus->udaInfo(), ElementsAre(std::pair{Kbp::TcamBank(0), info}));

  // Published with its information, the same grant is a repeat.
  machine->queued.clear();
  manager->handleTcamGrant();
  EXPECT_THAT(machine->queued, IsEmpty());
}

TEST_F(TcamManagerGrantsTest, AWithdrawalSparesTheUdaInformationOfBanksThatAnotherGrantHolds) {
  TcamReqKey const fap3Key{fap3, db36};
  TcamReqKey const fap4Key{FapId(4), db36};
  KbpTcamUdaInfo const bank0(db36, 1, Kbp::TcamBank(0), Kbp::UdaBank(224));
  KbpTcamUdaInfo const bank1(db36, 2, Kbp::TcamBank(1), Kbp::UdaBank(226));
  grantStatus->udaInfoIs(bank0);
  grantStatus->udaInfoIs(bank1);
  grantStatus->grantIs(TcamGrant(fap3Key, 1, "acl", TcamAllocationResult::granted, {},
                                 Kbp::TcamBankMap(0x1), {}, current));
  grantStatus->grantIs(TcamGrant(fap4Key, 2, "acl", TcamAllocationResult::granted, {},
                                 Kbp::TcamBankMap(0x2), {}, current));
  startManager();
  manager->doUpdateGrant(
      fap3Key, TcamGrant(fap3Key, 0, "", TcamAllocationResult::granted, {}, {}, {}, current));
  EXPECT_THAT(grantStatus->udaInfo(), ElementsAre(std::pair{Kbp::TcamBank(1), bank1}));
}

// Database 37's record of bank 0 stayed while database 36's grant held that bank number: once
// that grant gives the bank up and no grant holds it, the record goes too.
TEST_F(TcamManagerGrantsTest, ARecordLeftBehindAnotherDatabasesGrantGoesWithThatGrantsBank) {
  TcamReqKey const fap3Key{fap3, db36};
  grantStatus->udaInfoIs(KbpTcamUdaInfo(Database(37), 1, Kbp::TcamBank(0), Kbp::UdaBank(224)));
  grantStatus->grantIs(TcamGrant(fap3Key, 1, "acl", TcamAllocationResult::granted, {},
                                 Kbp::TcamBankMap(0x1), {}, current));
  startManager();
  manager->doUpdateGrant(fap3Key, TcamGrant(fap3Key, 2, "acl", TcamAllocationResult::granted, {},
                                            Kbp::TcamBankMap(0x2), {}, current));
  EXPECT_THAT(grantStatus->udaInfo(), IsEmpty());
}

TEST_F(TcamManagerGrantsTest, AnotherLocalStatusIsReplayedAndTheFormerOneIsHeardNoMore) {
  startManager();
  auto const other = localStatusFactory("other", Mox::make<TcamDbStatusDir>("status"), grantStatus,
                                        platform, Mox::make<Mox::Dir>("pmfInfo"));
  other->grantIs(LocalTcamGrant(granted(key3, 1, 0x1)));
  manager->localStatusIs(other);
  EXPECT_EQ(machine->queued.size(), 1U);
  local(granted({FapId(4), db5}, 1, 0x1));
  EXPECT_EQ(machine->queued.size(), 1U);
}

TEST_F(TcamManagerGrantsTest, AMachineMarkedForDeletionHearsOfNoChange) {
  startManager();
  manager->moxDoZombieReactors(true);
  local(granted(key3, 1, 0x3));
  EXPECT_THAT(machine->queued, IsEmpty());
  manager->moxDoZombieReactors(false);
  local(granted(key3, 2, 0x3));
  EXPECT_EQ(machine->queued.size(), 1U);
}

// A download serves only the records it was made for: a coprocessor still attached with that
// record. One whose FAPs, generation or identifier changed since waits for its own download; the
// record published before stays.
TEST_F(TcamManagerGrantsTest, ADownloadRecordsOnlyTheNamedCoprocessorsThatStillHaveItsRecord) {
  Cmdpipe::Coprocessor const madeFor(1, 7, faps({3}));
  attached->coprocessorIs("same", madeFor);
  attached->coprocessorIs("moved", Cmdpipe::Coprocessor(1, 7, faps({3, 4})));
  attached->coprocessorIs("newer", Cmdpipe::Coprocessor(1, 8, faps({3})));
  attached->coprocessorIs("other", Cmdpipe::Coprocessor(2, 7, faps({3})));
  startManager();
  Cmdpipe::Coprocessor const before(1, 7, faps({4}));
  tcamCoprocessor->coprocessorIs("moved", before);
  auto const batch = tcamDownloadCmdsFactory();
  for (char const* name : {"same", "moved", "newer", "other", "gone"}) {
    batch->copNameIs(name, true);
    batch->coprocessorIs(name, madeFor);
  }
  manager->handleDownloadCompleted(*batch, faps({3}));
  EXPECT_EQ(tcamCoprocessor->coprocessor("same"), madeFor);
  EXPECT_EQ(tcamCoprocessor->coprocessor("moved"), before);
  EXPECT_EQ(tcamCoprocessor->coprocessor().size(), 2U);
}

// A download that may have run in part serves no coprocessor: a restart's record, published since
// the generation's first download, is published no more. The download is queued again once for
// each record, of any generation, 0 included, until one runs without refusal.
TEST_F(TcamManagerGrantsTest, ARefusedDownloadUnpublishesItsCoprocessorAndIsQueuedAgainOnce) {
  Cmdpipe::Coprocessor cop(1, 0, faps({3}));
  attached->coprocessorIs("cop0", cop);
  startManager();
  tcamCoprocessor->coprocessorIs("cop0", cop);
  auto const refused = [&] {
    auto const batch = tcamDownloadCmdsFactory();
    batch->copNameIs("cop0", true);
    batch->coprocessorIs("cop0", cop);
    batch->partRefusalsInc(1);
    manager->handleDownloadCompleted(*batch, faps({3}));
  };
  refused();
  EXPECT_TRUE(tcamCoprocessor->coprocessor().empty());
  EXPECT_EQ(manager->coprocessorsInDownload()->coprocessor("cop0"), cop);
  manager->coprocessorsInDownload()->coprocessorDel("cop0");
  refused();
  EXPECT_EQ(manager->coprocessorsInDownload()->coprocessor("cop0"), Cmdpipe::Coprocessor());
  // A download that runs without refusal has the next refusal queued again.
  auto const ran = tcamDownloadCmdsFactory();
  ran->copNameIs("cop0", true);
  ran->coprocessorIs("cop0", cop);
  manager->handleDownloadCompleted(*ran, faps({3}));
  EXPECT_EQ(tcamCoprocessor->coprocessor("cop0"), cop);
  refused();
  EXPECT_EQ(manager->coprocessorsInDownload()->coprocessor("cop0"), cop);
  manager->coprocessorsInDownload()->coprocessorDel("cop0");
  refused();
  // New FAPs under the same identifier and generation have a download of their own, which the
  // change queues, and which a refusal queues again once more. A refused download of the former
  // FAPs queues nothing of its own.
  Cmdpipe::Coprocessor const moved(1, 0, faps({3, 5}));
  attached->coprocessorIs("cop0", moved);
  EXPECT_EQ(manager->coprocessorsInDownload()->coprocessor("cop0"), moved);
  manager->coprocessorsInDownload()->coprocessorDel("cop0");
  refused();
  EXPECT_EQ(manager->coprocessorsInDownload()->coprocessor("cop0"), Cmdpipe::Coprocessor());
  cop = moved;
  refused();
  EXPECT_EQ(manager->coprocessorsInDownload()->coprocessor("cop0"), moved);
}

TEST_F(TcamManagerGrantsTest, ADownloadTickResetsTheFreeBanksOfEachFapAfterTheProfiles) {
  using Download = ProgrammingMachine::Download;
  for (auto const& [fap, free] : {std::pair<U16, U32>{3, 0xFFF0}, {5, 0xFF00}}) {
    onChip->fapResourceStatusIs(fapAradTcamStatusFactory(FapId(fap)));
    onChip->unallocatedBanksOnFapIs(FapId(fap), BankMap(free));
  }
  attached->coprocessorIs("cop0", Cmdpipe::Coprocessor(1, 1, faps({3, 5})));
  startManager();
  manager->handleClock();
  EXPECT_THAT(machine->downloads,
              ElementsAre(Download{faps({3, 5}), {}}, Download{faps({3}), BankMap(0xFFF0)},
                          Download{faps({5}), BankMap(0xFF00)}));
  auto const batch = Mox::dynamicCast<TcamDownloadCmds>(cmdRingConfig->cmdBatchDeq());
  ASSERT_TRUE(batch);
  EXPECT_TRUE(batch->copName("cop0"));
  EXPECT_EQ(batch->coprocessor("cop0"), Cmdpipe::Coprocessor(1, 1, faps({3, 5})));
  EXPECT_EQ(batch->cmdCount(), 2U);  // a query-failure read of each FAP
  EXPECT_THAT(manager->coprocessorsInDownload()->coprocessor(), IsEmpty());
}

// A coprocessor's download waits for its timer, and a grant decided before it may take a free
// bank whose reset a refused withdrawal cut short by a stop still owed: the start's own download,
// queued before any such grant, resets the free banks of every FAP with a card.
TEST_F(TcamManagerGrantsTest, TheStartResetsTheFreeBanksOfTheFapsThatACoprocessorServesToo) {
  using Download = ProgrammingMachine::Download;
  for (auto const& [fap, free] : {std::pair<U16, U32>{3, 0xFFF0}, {5, 0xFF00}}) {
    platform->fapIs(FapId(fap), Mox::concat("slice1/", fap), FapType::banks16,
                    Hardware::ChipType::model5);
    onChip->fapResourceStatusIs(fapAradTcamStatusFactory(FapId(fap)));
    onChip->unallocatedBanksOnFapIs(FapId(fap), BankMap(free));
  }
  attached->coprocessorIs("cop0", Cmdpipe::Coprocessor(1, 1, faps({3})));
  startManager(true);
  EXPECT_THAT(machine->downloads,
              ElementsAre(Download{faps({5}), {}}, Download{faps({3}), BankMap(0xFFF0)},
                          Download{faps({5}), BankMap(0xFF00)}));
}

// A completion that comes once the local status is gone publishes what the ring carried out; the
// grants are then neither programmed nor withdrawn.
TEST_F(TcamManagerGrantsTest, WithoutALocalStatusACompletionStillPublishesAndNothingIsWithdrawn) {
  startManager();
  local(granted(key3, 1, 0x3));
  complete();
  local(granted(key3, 2, 0x7));
  EXPECT_EQ(manager->localStatusDel(), localStatus);
  complete();
  EXPECT_EQ(published(), granted(key3, 2, 0x7));
  manager->handleTcamGrant(key3);
  manager->handleTcamGrant();
  manager->handleInitialized();
  EXPECT_EQ(machine->queued.size(), 2U);
  EXPECT_EQ(published(), granted(key3, 2, 0x7));
}

// A coprocessor that appears while there is no clock waits for its download; the next clock runs
// it as it attaches. Without a local status the download resets no bank.
TEST_F(TcamManagerGrantsTest, ADownloadWaitsForAClockAndWithoutALocalStatusResetsNoBank) {
  using Download = ProgrammingMachine::Download;
  onChip->fapResourceStatusIs(fapAradTcamStatusFactory(fap3));
  startManager();
  Mox::Ptr<Mox::Clock const> const clock = manager->clockDel();
  attached->coprocessorIs("cop0", Cmdpipe::Coprocessor(1, 1, faps({3})));
  Mox::activityLoop().runFor(1.0);
  EXPECT_EQ(manager->downloadTime(), Mox::never);
  EXPECT_THAT(machine->downloads, IsEmpty());
  manager->localStatusDel();
  manager->clockIs(clock);
  EXPECT_THAT(machine->downloads, ElementsAre(Download{faps({3}), {}}));
  EXPECT_THAT(manager->coprocessorsInDownload()->coprocessor(), IsEmpty());
}

// Each watched input by name: a step that gives it something to tell, its remover and reader, a
// change of it, and whether that change reached the manager.
class TcamManagerInputTest : public TcamManagerGrantsTest,
                             public testing::WithParamInterface<std::string> {
 protected:
  struct Input {
    Mox::Ptr<Mox::PtrInterface const> watched;
    std::function<void()> prepare;
    std::function<Mox::Ptr<Mox::PtrInterface const>()> remove;
    std::function<Mox::PtrInterface const*()> read;
    std::function<void()> change;
    std::function<bool()> heard;
  };

  Input input(std::string const& name) {
    Cmdpipe::Coprocessor const cop0(1, 1, faps({3}));
    auto const nothing = [] {};
    auto const downloaded = [this] { return !machine->downloads.empty(); };
    std::map<std::string, Input> const inputs{
        {"localStatus",
         {localStatus, nothing, [this] { return manager->localStatusDel(); },
          [this] { return manager->localStatus(); }, [this] { local(granted(key3, 1, 0x3)); },
          [this] { return !machine->queued.empty(); }}},
        {"cmdRingStatus",
         {cmdRingStatus, [this] { local(granted(key3, 1, 0x3)); },
          [this] { return manager->cmdRingStatusDel(); },
          [this] { return manager->cmdRingStatus(); }, [this] { complete(); },
          [this] { return published().requestId() != 0; }}},
        {"agentInterruptData",
         {interruptData, nothing, [this] { return manager->agentInterruptDataDel(); },
          [this] { return manager->agentInterruptData(); },
          [this] {
            interruptData->interruptLastReportedTimeIs(
                {"slice1/3", ::Pelo::Interrupts::PeloInterruptId(10419)}, 5.0);
          },
          downloaded}},
        {"attachedCoprocessor",
         {attached, nothing, [this] { return manager->attachedCoprocessorDel(); },
          [this] { return manager->attachedCoprocessor(); },
          [this, cop0] { attached->coprocessorIs("cop0", cop0); },
          [this] { return !manager->coprocessorsInDownload()->coprocessor().empty(); }}},
        {"clock",
         {Mox::activityLoop().clock(), [this, cop0] { attached->coprocessorIs("cop0", cop0); },
          [this] { return manager->clockDel(); }, [this] { return manager->clock(); },
          [] { Mox::activityLoop().runFor(1.0); }, downloaded}},
    };
    return inputs.at(name);
  }
};

TEST_P(TcamManagerInputTest, ARemovedInputIsHandedBackOnceAndHeardNoMore) {
  Input const watched = input(GetParam());
  startManager();
  watched.prepare();
  EXPECT_EQ(watched.remove(), watched.watched);
  EXPECT_FALSE(watched.read());
  EXPECT_FALSE(watched.remove());
  watched.change();
  EXPECT_FALSE(watched.heard());
}

INSTANTIATE_TEST_SUITE_P(Inputs, TcamManagerInputTest,
                         testing::Values("localStatus", "cmdRingStatus", "agentInterruptData",
                                         "attachedCoprocessor", "clock"),
                         [](auto const& info) { return info.param; });

}  // namespace
