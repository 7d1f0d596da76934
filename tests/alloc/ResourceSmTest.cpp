#include <gmock/gmock.h>

#include "mox/MoxType.h"
#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

using testing::IsSupersetOf;

class ResourceSmFapDataTest : public AllocFixture {};

// The records are the working copy: a decision leaves in them what it published.
TEST_F(ResourceSmFapDataTest, EachFapHasARecordOfItsFreeBanks) {
  commonDbInfo(db(5), {});
  commonDbInfo(db(6), {});
  start();
  ASSERT_EQ(aradTcam->resourceSmFapData().size(), 96U);
  for (auto const& [fapId, record] : aradTcam->resourceSmFapData()) {
    EXPECT_EQ(record->fapId(), fapId);
    EXPECT_TRUE(fapId.isSupported());
  }
  EXPECT_FALSE(aradTcam->resourceSmFapData(allFaps));

  put(allFaps, db(5), 1);
  put(fap(3), db(6), 2);
  EXPECT_EQ(aradTcam->resourceSmFapData(fap(2))->freeBanks(), BankMap(0xFFFE));
  EXPECT_EQ(aradTcam->resourceSmFapData(fap(3))->freeBanks(), BankMap(0xFFF8));
  EXPECT_EQ(aradTcam->freeBanks(allFaps), BankMap(0xFFF8));
  EXPECT_THAT([&] { aradTcam->freeBanksIs(allFaps, BankMap(0x1)); },
              FailsAssertion("fapId <= FapId().maxSupported()"));

  aradTcam->resourceSmFapDataDel(fap(7));
  EXPECT_EQ(aradTcam->freeBanks(fap(7)), BankMap());
  aradTcam->doBaseInit();
  EXPECT_EQ(aradTcam->resourceSmFapData().size(), 96U);
  EXPECT_EQ(aradTcam->freeBanks(fap(3)), BankMap(0xFFF8));
}

// The result registers hold banks up to the bound; one beyond it is refused and nothing is stored.
TEST_F(ResourceSmFapDataTest, TheResultRegistersKeepWithinTheBound) {
  struct Setter {
    void (ResourceSm::*set)(BankMap);
    BankMap (ResourceSm::*get)() const;
    char const* signature;
  };
  std::vector<Setter> const setters = {
      {&ResourceSm::grantedBanksIs, &ResourceSm::grantedBanks,
       "virtual void Hardware::Pelo::AradTcam::ResourceSm::grantedBanksIs("
       "Hardware::Pelo::AradTcam::BankMap): Assertion `v <= maxBankMap()' failed."},
      {&ResourceSm::releasedBanksIs, &ResourceSm::releasedBanks,
       "virtual void Hardware::Pelo::AradTcam::ResourceSm::releasedBanksIs("
       "Hardware::Pelo::AradTcam::BankMap): Assertion `v <= maxBankMap()' failed."},
  };
  start();
  ResourceSm& machine = *aradTcam;
  for (Setter const& setter : setters) {
    machine.maxBankMapIs(BankMap(0xFF));
    (machine.*setter.set)(BankMap(0xFF));
    EXPECT_EQ((machine.*setter.get)(), BankMap(0xFF));
    EXPECT_THAT([&] { (machine.*setter.set)(BankMap(0x100)); },
                testing::ThrowsMessage<Mox::AssertionFailure>(testing::EndsWith(setter.signature)));
    EXPECT_EQ((machine.*setter.get)(), BankMap(0xFF));

    machine.maxBankMapIs(BankMap());
    (machine.*setter.set)(BankMap());
    EXPECT_THAT([&] { (machine.*setter.set)(BankMap(0x1)); }, FailsAssertion("v <= maxBankMap()"));
    EXPECT_EQ((machine.*setter.get)(), BankMap());
  }
}

class ResourceSmDecisionTest : public AllocFixture {};

// What a decision says, from both the base and the on-chip machine: a shrink, a failure, the two
// refusals for want of information or PDP mode, a first request with a reserved bank, a withdrawal.
TEST_F(ResourceSmDecisionTest, EachStepOfADecisionIsTraced) {
  commonDbInfo(db(5), {});
  commonDbInfo(db(12), {.reservedBank = 0x2000});
  commonDbInfo(Database::dbPdpIp, {});
  start();
  put(fap(0), db(5), 4);
  TraceCapture traces({8});
  put(fap(0), db(5), 2, 0x3);
  put(fap(0), db(5), 16, 0x3);
  put(fap(1), db(6), 1);
  put(fap(1), Database::dbPdpIp, 1);
  put(fap(2), db(12), 1);
  withdraw(fap(2), db(12));
  EXPECT_THAT(
      traces.take(),
      IsSupersetOf({
          "ResourceSm::doTryRequest type=aradTcam db=5 fapId=0",
          "Updated TcamRequest: 5, type: aradTcam, requestId: 2, requestor: acl, numBanks: 2, "
          "inUse bitmap: 0x3, old grant bitmap: 0xf",
          "releasedBanks: 0xc",
          "AradTcamSm::doTryAllocateBanks BanksNeeded: 0 Db:5 FapId:0",
          "AradTcamSm::doTryAllocateBanks Granted bank(s): 0x3 Db:5 on FapId:0",
          "AradTcamSm::doUpdateStatus 5",
          "Bank allocation failed for db:5 type:aradTcam banksNeeded:4",
          "Bank allocation failed for db 6 because dbInfo does not exist",
          "Db 61 not supported as PDP mode is not enabled",
          "New TcamRequest: 12, type: aradTcam, requestId: 6, requestor: acl, numBanks: 1",
          "Found reserved bank(s) 0x2000 for db c on fap 2",
          "AradTcamSm::doTryAllocateBanks Granted bank(s): 0x2000 Db:12 on FapId:2",
          "aradTcam unallocatedBanks:0xffff fapId:2",
      }));
}

// Bookkeeping that went wrong: a grant recorded without its banks taken from the free ones, and a
// request that reaches a decision for a database that shares another's banks. Each is reported in
// the words that operators know the broken condition by.
TEST_F(ResourceSmDecisionTest, ABrokenInvariantIsReportedInTheWordsOperatorsKnow) {
  commonDbInfo(db(5), {});
  commonDbInfo(db(6), {.primaryDb = db(5)});
  start();
  allocationSm->localConfigDel();
  recorded(fap(0), db(5), 0x3);
  localConfig->requestIs(LocalTcamRequest(
      TcamRequest({fap(0), db(5)}, 9, {}, 0, {}, 0, {}, 0, OlmTcam::TcamKeyVersion()), "acl"));
  localConfig->requestIs(LocalTcamRequest(
      TcamRequest({fap(0), db(6)}, 9, {}, 1, {}, 0, {}, 0, OlmTcam::TcamKeyVersion()), "acl"));
  EXPECT_THAT([&] { aradTcam->doTryRequest({fap(0), db(5)}); },
              FailsAssertion("( freeBanks( fapIter.key().value() ) & releasedBanks() ) == 0"));
  EXPECT_THAT([&] { aradTcam->doTryRequest({fap(0), db(6)}); },
              FailsAssertion("dbInfo->primaryDb() == AradTcam::dbNone()"));
}

// The decisions set the result registers through the setters, which a derived machine may replace.
TEST_F(ResourceSmDecisionTest, TheResultRegistersAreSetThroughTheirSetters) {
  struct Recording : AradTcamSm {
    using AradTcamSm::AradTcamSm;
    void grantedBanksIs(BankMap v) override {
      seen.push_back(Mox::concat("granted ", Mox::hex(v)));
      AradTcamSm::grantedBanksIs(v);
    }
    void releasedBanksIs(BankMap v) override {
      seen.push_back(Mox::concat("released ", Mox::hex(v)));
      AradTcamSm::releasedBanksIs(v);
    }
    std::vector<std::string> seen;
  };
  commonDbInfo(db(5), {});
  start();
  put(fap(0), db(5), 2);
  auto const machine = Mox::make<Recording>(
      ResourceInputs{localConfig, localStatus, pmfInfo, platform, cmdRingConfig});
  machine->doDeleteRequest({fap(0), db(5)});
  EXPECT_THAT(machine->seen, testing::ElementsAre("released 3"));
}

class ResourceSmInputsTest : public AllocFixture {};

// The creator's machine is the base itself: switched on, bound to nothing, and with none of the
// kind-dependent operations.
TEST_F(ResourceSmInputsTest, TheCreatorMakesABareBaseMachineSwitchedOn) {
  Mox::Ptr<ResourceSm> const machine = ResourceSm::ResourceSmIs(ResourceType::kbpLsn);
  EXPECT_EQ(machine->references(), 1U);
  EXPECT_TRUE(machine->hasNotificationActive());
  EXPECT_EQ(machine->type(), ResourceType::kbpLsn);
  EXPECT_EQ(machine->fwkType()->name(), "ResourceSm");
  EXPECT_FALSE(machine->localConfig());
  EXPECT_FALSE(machine->hwPeloStatus());
  EXPECT_FALSE(machine->localStatus());
  EXPECT_EQ(machine->maxBankMap(), BankMap());
  EXPECT_THAT(machine->resourceSmFapData(), testing::IsEmpty());
  EXPECT_THAT([&] { machine->requestNumBanks(TcamRequest()); },
              testing::ThrowsMessage<Mox::NoImplementationException>(
                  "requestNumBanks must be implemented in the derived class"));
}

// A removed input is handed back once and let go of; the next decision refuses for want of the
// platform status, before it changes anything.
TEST_F(ResourceSmInputsTest, ARemovedInputIsReturnedOnceAndTheMachineLetsGoOfIt) {
  commonDbInfo(db(5), {});
  start();
  put(fap(1), db(5), 2);
  U32 const configHolders = localConfig->references();
  U32 const platformHolders = platform->references();
  U32 const batches = cmdRingConfig->cmdBatchCount();
  EXPECT_EQ(aradTcam->localConfigDel(), localConfig);
  EXPECT_EQ(aradTcam->hwPeloStatusDel(), platform);
  EXPECT_FALSE(aradTcam->localConfig());
  EXPECT_FALSE(aradTcam->hwPeloStatus());
  EXPECT_FALSE(aradTcam->localConfigDel());
  EXPECT_FALSE(aradTcam->hwPeloStatusDel());
  EXPECT_EQ(localConfig->references(), configHolders - 1);
  EXPECT_EQ(platform->references(), platformHolders - 1);

  EXPECT_THAT([&] { aradTcam->doTryRequest({fap(1), db(5)}); },
              RefusesWith("AradTcamSm: no hwPeloStatus"));
  EXPECT_THAT([&] { aradTcam->doEnqueueProfileUpdate({fap(1), db(5)}); },
              RefusesWith("AradTcamSm: no hwPeloStatus"));
  EXPECT_EQ(freeBanks(fap(1)), 0xFFFCU);
  EXPECT_EQ(allocation(fap(1), db(5)), 0x3U);
  EXPECT_EQ(cmdRingConfig->cmdBatchCount(), batches);
}

}  // namespace
}  // namespace AllocTest
