/*
 * Takes mount groups through their life: mounts are gathered with doMount, doClose seals the
 * group, and its end is reported to the mounter, from the activity loop or inside a synchronous
 * close. The entity manager finds by path what has been mounted, while the store beneath holds the
 * objects themselves, mounted or not. Comparing the two shows what a group made visible. The
 * fixture shares one store, entity manager and mounter, and a test may replace the latter two.
 */
#include <vector>

#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "mox/Dir.h"
#include "pelo/GrantStatus.h"
#include "pelo/Status.h"
#include "support/Capture.h"
#include "velm/EntityManager.h"

namespace {

using Hardware::Pelo::Status;
using Hardware::Pelo::AradTcam::GrantStatus;
using testing::ElementsAre;
using testing::IsEmpty;
using Velm::Mount;
using Velm::MountStatus;

constexpr char statusPath[] = "hardware/pelo/system/status/pelo";
constexpr char requestPath[] = "hardware/pelo/tcam/request";
constexpr char grantPath[] = "hardware/pelo/tcam/grantStatus";
constexpr char pmfInfoPath[] = "hardware/pelo/tcam/pmfInfo";

// Keeps every status in a list, so a second report of the same end would show as an extra element.
class Recorder : public Velm::Mounter {
 public:
  using Mounter::Mounter;

  void doMountsComplete(MountStatus status,
                        Mox::Ptr<Velm::EntityManager> const& entityManager) override {
    statuses.push_back(status);
    reportedBy = entityManager;
  }

  std::vector<MountStatus> statuses;
  Mox::Ptr<Velm::EntityManager> reportedBy;
};

class MountGroupTest : public testing::Test {
 protected:
  MountGroupTest() {
    // The children give the tests something below each mount to look for. Nothing is made at
    // grantPath, which some tests need empty.
    store->entityIs<Mox::Dir>(requestPath)->entityIs<Mox::Dir>("acl");
    store->entityIs<Mox::Dir>(pmfInfoPath)->entityIs<Mox::Dir>("common");
  }

  // A closed group of these mounts, not yet ended.
  Mox::Ptr<Velm::MountGroup> closed(std::vector<Mount> const& mounts) {
    Mox::Ptr<Velm::MountGroup> const group = entityManager->getMountGroup(mounter.get());
    for (Mount const& mount : mounts) group->doMount(mount);
    // The false asks for an end from the loop, so callers can still act before it. They may drop
    // the returned pointer: the group ends all the same.
    group->doClose(false, "test", 0.0);
    return group;
  }

  Mox::Ptr<Velm::Store> store = Mox::make<Velm::Store>();
  // Needs the store to be initialised first, so it stays below it, as does the entity manager.
  Mox::Ptr<Status> status = store->entityIs<Status>(statusPath);
  Mox::Ptr<Velm::EntityManager> entityManager = Mox::make<Velm::EntityManager>(store);
  Mox::Ptr<Recorder> mounter = Mox::make<Recorder>("agent");
};

TEST_F(MountGroupTest, AGroupEndsFromTheLoopAndThenWhatItMountedIsFound) {
  Mox::Ptr<Velm::MountGroup> const group = closed({{statusPath, "Hardware::Pelo::Status", "r"},
                                                   {requestPath, "Mox::Dir", "ri"},
                                                   {pmfInfoPath, "Mox::Dir", "r"}});
  EXPECT_THAT(mounter->statuses, IsEmpty());
  EXPECT_EQ(group->mountStatus(), MountStatus::none);
  // The store already holds the status; it is hidden because the group has not ended.
  EXPECT_EQ(entityManager->getEntity(statusPath), nullptr);

  Mox::activityLoop().run();
  EXPECT_THAT(mounter->statuses, ElementsAre(MountStatus::complete));
  EXPECT_EQ(mounter->reportedBy, entityManager);
  EXPECT_EQ(group->mountStatus(), MountStatus::complete);
  EXPECT_EQ(entityManager->getEntity(statusPath), status);
  EXPECT_EQ(entityManager->getEntity(std::string(requestPath) + "/acl"),
            store->entity(std::string(requestPath) + "/acl"));
  // Rules out that the comparison above held merely because both sides were null.
  EXPECT_NE(entityManager->getEntity(std::string(requestPath) + "/acl"), nullptr);

  // Neither a mount's parent nor, without "i", what lies below it.
  EXPECT_EQ(entityManager->getEntity("hardware/pelo/system/status"), nullptr);
  EXPECT_NE(entityManager->getEntity(pmfInfoPath), nullptr);
  EXPECT_EQ(entityManager->getEntity(std::string(pmfInfoPath) + "/common"), nullptr);
}

TEST_F(MountGroupTest, OneRefusedMountFailsTheGroupWhichThenMountsNothing) {
  struct Case {
    Mount refused;
    char const* trace;
  };
  // Two cases fail on the mode and one on the type: the path holds a Status where a Dir is asked
  // for.
  Case const cases[] = {
      {{requestPath, "Mox::Dir", "rw"}, "hardware/pelo/tcam/request refused: no mode 'rw'"},
      {{requestPath, "Mox::Dir", ""}, "hardware/pelo/tcam/request refused: no mode ''"},
      {{statusPath, "Mox::Dir", "r"},
       "hardware/pelo/system/status/pelo refused: it holds a Hardware::Pelo::Status, not a "
       "Mox::Dir"},
  };
  TraceCapture traces({0}, "Velm");
  for (Case const& test : cases) {
    SCOPED_TRACE(test.trace);
    mounter->statuses.clear();
    // The good mount comes first, so a group that mounted as it went along would leave grantPath
    // visible after the refusal.
    closed({{grantPath, "Hardware::Pelo::AradTcam::GrantStatus", "w"}, test.refused});
    Mox::activityLoop().run();
    EXPECT_THAT(mounter->statuses, ElementsAre(MountStatus::failed));
    EXPECT_THAT(traces.take(), ElementsAre(std::string("Mount group 'test': ") + test.trace));
  }
  // Made now so that a null answer means the path was not mounted, not that it is empty.
  store->entityIs<GrantStatus>(grantPath);
  EXPECT_EQ(entityManager->getEntity(grantPath), nullptr);
}

TEST_F(MountGroupTest, APathThatHoldsNothingYetMountsAndWhatAppearsThereIsFound) {
  closed({{grantPath, "Hardware::Pelo::AradTcam::GrantStatus", "w"}});
  Mox::activityLoop().run();
  EXPECT_THAT(mounter->statuses, ElementsAre(MountStatus::complete));
  EXPECT_EQ(entityManager->getEntity(grantPath), nullptr);

  // Mounting covers the path and not an object found at the time, so one made later is visible
  // without another mount.
  Mox::Ptr<GrantStatus> const grantStatus = store->entityIs<GrantStatus>(grantPath);
  EXPECT_EQ(entityManager->getEntity(grantPath), grantStatus);
}

TEST_F(MountGroupTest, AMounterThatGoesBeforeTheEndHearsNothing) {
  Mox::Ptr<Velm::MountGroup> const group = closed({{statusPath, "Hardware::Pelo::Status", "r"}});
  // Drops the fixture's pointer while the end is still waiting in the loop; the group must
  // complete without calling the mounter that is gone.
  mounter = nullptr;
  Mox::activityLoop().run();
  EXPECT_EQ(group->mountStatus(), MountStatus::complete);
}

TEST_F(MountGroupTest, ASynchronousGroupEndsInsideItsCloseAndAGroupClosesOnce) {
  Mox::Ptr<Velm::MountGroup> const group = entityManager->getMountGroup(mounter.get());
  group->doMount({statusPath, "Hardware::Pelo::Status", "r"});
  group->doClose(true, "at once", 0.0);
  EXPECT_THAT(mounter->statuses, ElementsAre(MountStatus::complete));
  EXPECT_EQ(entityManager->getEntity(statusPath), status);

  // A closed group refuses more mounts and a second close by throwing, and keeps its first result.
  EXPECT_THROW(group->doMount({requestPath, "Mox::Dir", "ri"}), Mox::Exception);
  EXPECT_THROW(group->doClose(false, "again", 0.0), Mox::Exception);
  // A synchronous end must leave nothing queued, or the mounter would hear of it twice here.
  Mox::activityLoop().run();
  EXPECT_THAT(mounter->statuses, ElementsAre(MountStatus::complete));
}

// The store outlives an agent: the next one mounts the same objects, as they were left.
TEST_F(MountGroupTest, AnotherEntityManagerOverTheStoreMountsTheSameObjects) {
  Mox::Ptr<GrantStatus> const grantStatus = store->entityIs<GrantStatus>(grantPath);
  Mount const grants{grantPath, "Hardware::Pelo::AradTcam::GrantStatus", "w"};
  closed({grants});
  Mox::activityLoop().run();
  // Leaves one grant in the object as a mark to look for after the change of entity manager. The
  // loop has to run first, since getEntity finds nothing until the group has ended.
  Mox::dynamicCast<GrantStatus>(entityManager->getEntity(grantPath))->grantIs({});

  entityManager = Mox::make<Velm::EntityManager>(store);
  mounter = Mox::make<Recorder>("agent");
  closed({grants});
  Mox::activityLoop().run();
  auto const mounted = Mox::dynamicCast<GrantStatus>(entityManager->getEntity(grantPath));
  EXPECT_EQ(mounted, grantStatus);
  // One grant is the mark left through the first entity manager, so mounting again did not reset
  // the object.
  EXPECT_EQ(mounted->grant().size(), 1U);
}

}  // namespace
