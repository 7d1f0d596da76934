/*
 * Checks who hears of a change to a directory, in which order, and what happens when a handler
 * throws, releases objects or alters the list of observers. Each Watch records what it hears in a
 * log shared by the test, and may then run an action that disturbs the delivery in progress. To
 * hear anything, an observer must be both attached to the directory and registered. A delivery
 * works on the observers that were registered when it began.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "mox/Dir.h"
#include "support/Capture.h"
#include "support/Recording.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Records what it hears as "<tag> <name>".
class Watch : public Recording<Mox::Dir::NotifieeConst> {
 public:
  Watch(std::string tag, Calls& calls) : Recording(calls), tag_(std::move(tag)) {}

  // The entry is recorded before the action runs, so it shows up even when the action throws.
  void onEntityPtr(Mox::Name const& name) override { record(tag_ + " " + name); }

 private:
  std::string tag_;
};

class NotificationTest : public testing::Test {
 protected:
  Mox::Ptr<Watch> watch(std::string const& tag, bool weak = false) {
    Mox::Ptr<Watch> const watch = watching<Watch>(dir, tag, calls);
    watch->isWeakReferenceIs(weak);
    return watch;
  }
  // Setting a name to null is enough to notify the observers, so no entity has to be made.
  void change(std::string const& name) { dir->entityPtrIs(name, nullptr); }
  Calls heard() { return std::exchange(calls, {}); }

  Calls calls;
  Mox::Ptr<Mox::Dir> dir = Mox::make<Mox::Dir>("dir");
};

TEST_F(NotificationTest, OnlyAttachedRegisteredObserversHearInTheOrderOfRegistration) {
  // Made without the watching helper, so it is attached but not registered. It misses the first
  // change and then takes its place after b.
  Mox::Ptr<Watch> const a = Mox::make<Watch>("a", calls);
  a->notifierIs(dir);
  Mox::Ptr<Watch> const b = watch("b");
  change("1");
  a->isRegisteredNotifieeIs(true);
  change("2");
  EXPECT_THAT(heard(), ElementsAre("b 1", "b 2", "a 2"));

  a->notifierIs(dir);  // no move
  change("3");
  // Leaving and coming back costs b its place: it hears change 3 before a, but change 4 after it.
  // Setting the same directory again, as a did, keeps the place.
  b->notifierIs(Mox::make<Mox::Dir>("other"));
  b->notifierIs(dir);
  change("4");
  EXPECT_THAT(heard(), ElementsAre("b 3", "a 3", "a 4", "b 4"));

  b->isRegisteredNotifieeIs(false);
  change("5");
  EXPECT_THAT(heard(), ElementsAre("a 5"));
}

TEST_F(NotificationTest, AnObjectThatItCannotWatchDetachesTheObserver) {
  Mox::Ptr<Watch> const a = watch("a");
  EXPECT_EQ(a->name(), "dir");
  // A plain entity is not a directory, so the observer ends up watching nothing instead of keeping
  // the old one.
  a->notifierIs(Mox::make<Mox::Entity>("plain"));
  EXPECT_EQ(a->notifier(), nullptr);
  EXPECT_EQ(a->name(), "");
  change("1");
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(NotificationTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  Mox::Ptr<Watch> const a = watch("a");
  Mox::Ptr<Watch> const b = watch("b");
  a->action = [] { Mox::throwRangeException("boom"); };
  SwallowedExceptions swallowed;
  change("1");
  EXPECT_THAT(heard(), ElementsAre("a 1", "b 1"));
  EXPECT_THAT(swallowed.take(), ElementsAre("exception in a handler of attribute 258: boom"));
}

TEST_F(NotificationTest, AThrowingHandlerGoesToItsOwnObserver) {
  struct Catcher : Watch {
    using Watch::Watch;
    // Overriding this takes the failure to the observer itself and not to the report of swallowed
    // exceptions.
    void onNotificationException(Mox::AttributeId id) override { ids.push_back(id); }
    std::vector<Mox::AttributeId> ids;
  };
  Mox::Ptr<Catcher> const a = watching<Catcher>(dir, "a", calls);
  a->action = [] { throw 1; };  // NOLINT(hicpp-exception-baseclass)
  change("1");
  EXPECT_THAT(a->ids, ElementsAre(Mox::Dir::entityPtrAttr));
}

TEST_F(NotificationTest, AHandlerMayReleaseItsOwnObserver) {
  Mox::Ptr<Watch> a = watch("a");
  Mox::Ptr<Watch> const b = watch("b");
  Mox::WeakPtr<Watch> const weakA(a.get());
  // Drops the only strong reference to the observer whose handler is running. The delivery still
  // goes on to b, and the observer is gone afterwards, as the weak pointer shows.
  a->action = [&a] { a = nullptr; };
  change("1");
  change("2");
  EXPECT_THAT(heard(), ElementsAre("a 1", "b 1", "b 2"));
  EXPECT_EQ(weakA.get(), nullptr);
}

TEST_F(NotificationTest, AHandlerMayReleaseTheEntityWhichLastsUntilTheDeliveryEnds) {
  // Both references are weak, so the test's own pointer is the only one that keeps the directory
  // alive.
  Mox::Ptr<Watch> const a = watch("a", true);
  Mox::Ptr<Watch> const b = watch("b", true);
  Mox::WeakPtr<Mox::Dir> const weakDir(dir.get());
  // b still hears change 1, because the directory lasts until the delivery is over. Only then does
  // each observer record "zero" and lose its notifier.
  a->action = [this] { dir = nullptr; };
  change("1");
  EXPECT_THAT(heard(), ElementsAre("a 1", "b 1", "zero", "zero"));
  EXPECT_EQ(weakDir.get(), nullptr);
  EXPECT_EQ(a->notifier(), nullptr);
  EXPECT_EQ(b->notifier(), nullptr);
}

TEST_F(NotificationTest, ADeliveryReachesTheObserversRegisteredWhenItBegan) {
  Mox::Ptr<Watch> const a = watch("a");
  Mox::Ptr<Watch> const b = watch("b");
  Mox::Ptr<Watch> c;
  a->action = [&] {
    // The action runs again on the second change, where it must not register another observer.
    if (c) return;
    // b still hears change 1, since it was registered when the delivery began, and c misses that
    // change for the same reason. From change 2 on, c hears and b does not.
    b->isRegisteredNotifieeIs(false);
    c = watch("c");
  };
  change("1");
  change("2");
  EXPECT_THAT(heard(), ElementsAre("a 1", "b 1", "a 2", "c 2"));
}

// More observers than a delivery holds without an allocation.
TEST_F(NotificationTest, ManyObserversHearInOrderAndOneReleasedMeanwhileIsPassedOver) {
  std::vector<Mox::Ptr<Watch>> watches;
  for (char tag = 'a'; tag <= 'k'; ++tag) watches.push_back(watch(std::string(1, tag)));
  // Index 9 is the observer j, which is released before its turn, so "j 1" is absent while k still
  // hears.
  watches[0]->action = [&] { watches[9] = nullptr; };
  change("1");
  EXPECT_THAT(heard(),
              ElementsAre("a 1", "b 1", "c 1", "d 1", "e 1", "f 1", "g 1", "h 1", "i 1", "k 1"));
}

TEST_F(NotificationTest, ADestroyedObserverLeavesTheListEvenWhenMarkedForDeletion) {
  Mox::Ptr<Watch> a = watch("a");
  Mox::Ptr<Watch> const b = watch("b");
  a->moxDoZombieReactors(true);
  a = nullptr;
  change("1");
  EXPECT_THAT(heard(), ElementsAre("b 1"));
  // b lets go first, so the next line drops the last reference and the directory is destroyed
  // after its observer a has already gone.
  b->notifierIs(nullptr);
  dir = nullptr;
}

}  // namespace
