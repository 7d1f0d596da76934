#pragma once

#include <type_traits>

#include "mox/PtrInterface.h"

namespace Mox {

// The observer through which a state machine watches one input. A derived class overrides the
// handlers that matter and forwards them; one that only holds its input needs no derived class.
template <class Owner, class Base>
class Reactor : public Base {
 public:
  using Machine = Owner;
  using Input = typename Base::Notifier;

  // Null detaches the reactor from its machine.
  void ownerIs(Owner* owner) { owner_ = owner; }

  // Watches a first input, without running onAttach.
  void start(Ptr<Input> const& input) {
    Base::notifierIs(input);
    this->isRegisteredNotifieeIs(true);
  }

  void notifierIs(Ptr<PtrInterface const> const& notifier) override {
    Ptr<Input const> const input = dynamicCast<Input const>(notifier);
    if (input.get() == this->notifier()) return;
    Base::notifierIs(input);
    if (input) onAttach();
    this->isRegisteredNotifieeIs(true);
  }

 protected:
  // The reactor was pointed at another input, whose content the machine has not seen.
  virtual void onAttach() {}

  // Calls the machine, which stays alive meanwhile. A detached or marked reactor calls nothing.
  void forward(void (Owner::*handler)()) {
    if (Ptr<Owner> const owner = liveOwner()) (*owner.*handler)();
  }
  template <class Key>
  void forward(void (Owner::*handler)(Key), std::remove_cvref_t<Key> const& key) {
    if (Ptr<Owner> const owner = liveOwner()) (*owner.*handler)(key);
  }

 private:
  Owner* liveOwner() const { return this->moxMarkedForDeletion() ? nullptr : owner_; }

  Owner* owner_ = nullptr;  // back pointer: the machine owns the reactor, and clears it
};

}  // namespace Mox
