/*
 * Checks a directory that keeps one resource machine per type: the order in which it is walked,
 * what a notifiee hears when a machine is put in, and the refusal of a null one. The fixture joins
 * a fresh directory to a recording notifiee, so a test puts machines in and then reads the
 * recorded types. A separate test calls a machine directly to pin down the exception its base
 * throws for an operation the kind leaves out.
 */
#include <gmock/gmock.h>

#include "alloc/ResourceDir.h"
#include "support/Capture.h"

namespace {

using Hardware::Pelo::AradTcam::ResourceDir;
using Hardware::Pelo::AradTcam::ResourceSm;
using Hardware::Pelo::AradTcam::ResourceType;
using Hardware::Pelo::AradTcam::TcamGrant;
using Hardware::Pelo::AradTcam::TcamRequest;
using testing::ElementsAre;

// A machine of a kind that implements none of the resource operations.
class BareSm : public ResourceSm {
 public:
  explicit BareSm(ResourceType type) : ResourceSm(type) {}
};

class Changes : public ResourceDir::NotifieeConst {
 public:
  void onSm(ResourceType type) override { types.push_back(type); }
  std::vector<ResourceType> types;
};

class ResourceDirTest : public testing::Test {
 protected:
  ResourceDirTest() {
    changes->notifierIs(dir);
    changes->isRegisteredNotifieeIs(true);
  }

  Mox::Ptr<ResourceDir> dir = Hardware::Pelo::AradTcam::resourceDirFactory();
  Mox::Ptr<Changes> changes = Mox::make<Changes>();
};

TEST_F(ResourceDirTest, MachinesAreWalkedInTheOrderOfTheirTypes) {
  // The types go in out of order, aradTcam last, so a walk in the order of insertion would fail.
  for (ResourceType const type : {ResourceType::kbpLsn, ResourceType::kbpTcam, ResourceType::kbpUda,
                                  ResourceType::aradTcam}) {
    dir->smIs(Mox::make<BareSm>(type));
  }
  std::vector<ResourceType> walked;
  for (auto const& [type, machine] : dir->sm()) walked.push_back(machine->type());
  EXPECT_THAT(walked, ElementsAre(ResourceType::aradTcam, ResourceType::kbpUda,
                                  ResourceType::kbpTcam, ResourceType::kbpLsn));
}

TEST_F(ResourceDirTest, AMachinePutInAgainNotifiesOnceAndAnotherOfItsTypeReplacesIt) {
  auto const first = Mox::make<BareSm>(ResourceType::kbpTcam);
  dir->smIs(first);
  // The directory already holds this very machine, so nothing is recorded; the two entries
  // expected below come from the first put and from the other machine of that type.
  dir->smIs(first);
  dir->smIs(Mox::make<BareSm>(ResourceType::kbpTcam));
  EXPECT_THAT(changes->types, ElementsAre(ResourceType::kbpTcam, ResourceType::kbpTcam));
  // The local handle is the last reference: the directory let go of the machine it replaced.
  EXPECT_EQ(first->references(), 1U);
  EXPECT_THAT([&] { dir->smIs(nullptr); },
              RefusesWith("null _sm parameter to mutator for "
                          "Hardware::Pelo::AradTcam::ResourceDir::sm not allowed\""));
}

TEST(ResourceSmTest, TheBaseImplementsNoResourceOperation) {
  auto const machine = Mox::make<BareSm>(ResourceType::kbpTcam);
  auto const refuses = [](std::string const& operation) {
    return testing::ThrowsMessage<Mox::NoImplementationException>(
        operation + " must be implemented in the derived class");
  };
  EXPECT_THAT([&] { machine->requestInUse(TcamRequest()); }, refuses("requestInUse"));
  EXPECT_THAT([&] { machine->grantNumBanks(TcamGrant()); }, refuses("grantNumBanks"));
  EXPECT_THAT([&] { machine->doTryAllocateBanks({}, 1); }, refuses("doTryAllocateBanks"));
}

}  // namespace
