/*
 * Checks how a store turns slash-separated paths into a tree of entities. entityIs creates what is
 * absent, directories on the way included, and returns what is there if the type fits; entity just
 * looks up and answers null when it finds nothing.
 */
#include <gmock/gmock.h>

#include "mox/Dir.h"
#include "pelo/Status.h"
#include "support/Capture.h"
#include "velm/Store.h"

namespace {

using Hardware::Pelo::Status;
using testing::ThrowsMessage;

class StoreTest : public testing::Test {
 protected:
  Mox::Ptr<Velm::Store> store = Mox::make<Velm::Store>();
};

TEST_F(StoreTest, EntityIsMakesWhatIsMissingOnTheWayAndKeepsWhatIsThere) {
  Mox::Ptr<Status> const status = store->entityIs<Status>("hardware/pelo/status");
  EXPECT_EQ(status->name(), "status");
  EXPECT_EQ(store->entityIs<Status>("hardware/pelo/status"), status);
  EXPECT_EQ(store->entity("hardware/pelo/status"), status);

  // This directory was made on the way to the status; asking for it by type returns that one, with
  // its child in place.
  Mox::Ptr<Mox::Dir> const pelo = store->entityIs<Mox::Dir>("hardware/pelo");
  EXPECT_EQ(status->parent(), pelo.get());
  EXPECT_EQ(pelo->entity("status"), status);
  EXPECT_EQ(Mox::dynamicCast<Mox::Dir>(store->entity("hardware"))->entity("pelo"), pelo);
  // The empty path stands for the root directory.
  EXPECT_EQ(Mox::dynamicCast<Mox::Dir>(store->entity(""))->entity("hardware"),
            store->entity("hardware"));

  EXPECT_EQ(store->entity("hardware/missing"), nullptr);
  // A lookup through something that is not a directory gives null, where entityIs throws.
  EXPECT_EQ(store->entity("hardware/pelo/status/below"), nullptr);
}

TEST_F(StoreTest, APathThatHoldsAnotherTypeIsNotReplaced) {
  Mox::Ptr<Status> const status = store->entityIs<Status>("hardware/pelo/status");
  EXPECT_THAT([&] { store->entityIs<Mox::Dir>("hardware/pelo/status"); },
              ThrowsMessage<Mox::NameInUseException>(
                  testing::StrEq("hardware/pelo/status holds a Hardware::Pelo::Status")));
  // The message names the entity that blocks the way, not the path asked for.
  EXPECT_THAT([&] { store->entityIs<Status>("hardware/pelo/status/below/deeper"); },
              ThrowsMessage<Mox::NameInUseException>(
                  testing::StrEq("hardware/pelo/status holds a Hardware::Pelo::Status")));
  // The path quoted stops where the empty name was met, after the first slash.
  EXPECT_THAT([&] { store->entityIs<Status>("hardware//status"); },
              RefusesWith("no name in the path 'hardware/'"));
  EXPECT_EQ(store->entity("hardware/pelo/status"), status);
}

}  // namespace
