/*
 * Checks a state machine that follows a directory through a reactor it owns. The reactor turns
 * notifications into calls of the two handleDir overloads, which write to a list owned by the
 * fixture: a name for one changed entry, "all" for the directory as a whole. The tests move,
 * switch off and release the machine and compare that list.
 */
#include <functional>

#include <gmock/gmock.h>

#include "mox/Dir.h"
#include "mox/StateMachine.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Calls = std::vector<std::string>;

class DirSm : public Mox::StateMachine {
 public:
  class MoxDir;

  DirSm(Mox::Ptr<Mox::Dir const> const& input, Calls& calls);
  ~DirSm() override;

  void handleDir() { calls_.emplace_back("all"); }
  void handleDir(Mox::Name const& name) {
    // The action may drop the last outside reference to this machine, and calls_ is still used
    // afterwards, so the machine has to live until the handler returns.
    if (action) action();
    calls_.push_back(name);
  }

  std::function<void()> action;
  Mox::Watched<Mox::Dir const, MoxDir> dir;

 private:
  Calls& calls_;
};

class DirSm::MoxDir : public Mox::Reactor<DirSm, Mox::Dir::NotifieeConst> {
  void onAttach() override { forward(&DirSm::handleDir); }
  void onEntityPtr(Mox::Name const& name) override { forward(&DirSm::handleDir, name); }
  void onEntityPtrmoxImmediate() override { forward(&DirSm::handleDir); }
};

// dir is declared before calls_ and so is initialised first: no handler may run while the reactor
// attaches to its first input.
DirSm::DirSm(Mox::Ptr<Mox::Dir const> const& input, Calls& calls)
    : dir(*this, input), calls_(calls) {}
DirSm::~DirSm() = default;

class StateMachineTest : public testing::Test {
 protected:
  Calls takeCalls() { return std::exchange(calls, {}); }

  Calls calls;
  Mox::Ptr<Mox::Dir> first = Mox::make<Mox::Dir>("first");
  Mox::Ptr<Mox::Dir> second = Mox::make<Mox::Dir>("second");
  Mox::Ptr<DirSm> sm = Mox::make<DirSm>(first, calls);
};

TEST_F(StateMachineTest, OnlyAMovedReactorHandlesItsNewInputUnlessAskedTo) {
  sm->dir.set(first);
  EXPECT_THAT(takeCalls(), IsEmpty());

  // A move from one input to another is handled as a whole; an input set after remove() or null is
  // not, unless setAndHandle asks for it.
  sm->dir.set(second);
  first->entityPtrIs("old", nullptr);
  second->entityPtrIs("new", nullptr);
  EXPECT_THAT(takeCalls(), ElementsAre("all", "new"));

  EXPECT_EQ(sm->dir.remove(), second);
  second->entityPtrIs("unwatched", nullptr);
  sm->dir.set(first);
  EXPECT_THAT(takeCalls(), IsEmpty());

  sm->dir.set(nullptr);
  sm->dir.setAndHandle(first);
  first->notifyImmediate(Mox::Dir::entityPtrAttr,
                         &Mox::Dir::NotifieeConst::onEntityPtrmoxImmediate);
  EXPECT_THAT(takeCalls(), ElementsAre("all", "all"));
}

TEST_F(StateMachineTest, ASwitchedOffOrMarkedMachineHearsNothingUntilThatIsUndone) {
  sm->hasNotificationActiveIs(false);
  first->entityPtrIs("off", nullptr);
  sm->hasNotificationActiveIs(true);
  first->entityPtrIs("on", nullptr);
  sm->moxDoZombieReactors(true);
  // Moved while marked: no "all" is heard now, and none is delivered late after the revival.
  sm->dir.set(second);
  second->entityPtrIs("marked", nullptr);
  sm->moxDoZombieReactors(false);
  second->entityPtrIs("revived", nullptr);
  EXPECT_THAT(calls, ElementsAre("on", "revived"));
}

TEST_F(StateMachineTest, AHandlerMayReleaseItsOwnMachine) {
  sm->action = [this] { sm = nullptr; };
  first->entityPtrIs("last", nullptr);
  first->entityPtrIs("unheard", nullptr);
  EXPECT_THAT(calls, ElementsAre("last"));
  EXPECT_EQ(first->references(), 1U);
}

}  // namespace
