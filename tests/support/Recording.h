#pragma once

// Observers that write down what they hear, so that a test reads as the story of its notifications.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mox/Ptr.h"
#include "mox/PtrInterface.h"

using Calls = std::vector<std::string>;

// `Base` is an entity's observer class. A derived class overrides the handlers that a test follows
// and records a line in each; after every line the action runs, and may change or release anything.
template <class Base>
class Recording : public Base {
 public:
  explicit Recording(Calls& calls) : calls_(calls) {}

  void onZeroReferences() override { note("zero"); }

  std::function<void()> action;

 protected:
  void record(std::string line) {
    note(std::move(line));
    if (action) action();
  }
  // Without the action: for handlers that must not throw, or that report on others.
  void note(std::string line) { calls_.push_back(std::move(line)); }

 private:
  Calls& calls_;
};

// A new `Watch`, attached to `notifier` and registered.
template <class Watch, class... Args>
Mox::Ptr<Watch> watching(Mox::Ptr<Mox::PtrInterface const> const& notifier, Args&&... args) {
  Mox::Ptr<Watch> const watch = Mox::make<Watch>(std::forward<Args>(args)...);
  watch->notifierIs(notifier);
  watch->isRegisteredNotifieeIs(true);
  return watch;
}
