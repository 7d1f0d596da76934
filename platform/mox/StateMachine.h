#pragma once

#include <vector>

#include "mox/Exception.h"
#include "mox/PtrInterface.h"
#include "mox/Reactor.h"

namespace Mox {

// A counted object that watches inputs, each through a Watched member. It passes the framework's
// two switches on to their reactors, in the order in which the members are declared.
class StateMachine : public PtrInterface {
 public:
  void hasNotificationActiveIs(bool on) override {
    if (on == hasNotificationActive()) return;
    PtrInterface::hasNotificationActiveIs(on);
    passOn(&PtrInterface::hasNotificationActiveIs, on);
  }

  // No handler runs once destruction has begun.
  void zeroReferencesIs(bool zero) override {
    PtrInterface::zeroReferencesIs(zero);
    moxDoZombieReactors(true);
  }

  void moxDoZombieReactors(bool on) override {
    if (on == moxMarkedForDeletion()) return;
    passOn(&PtrInterface::moxDoZombieReactors, on);
    moxMarkedForDeletionIs(on);
  }

 private:
  template <class Input, class InputReactor>
  friend class Watched;

  void passOn(void (PtrInterface::*setting)(bool), bool on) {
    for (Ptr<NotifieeConst> const* const slot : reactors_) {
      if (Ptr<NotifieeConst> const reactor = *slot) (*reactor.*setting)(on);
    }
  }

  std::vector<Ptr<NotifieeConst> const*> reactors_;  // into the Watched members
};

// Builds a machine, whose constructor handles the content of its inputs once, and only then
// switches its notifications on, so that from then on it reacts.
template <class Machine, class... Inputs>
Ptr<Machine> startedMachine(Inputs const&... inputs) {
  Ptr<Machine> const machine = make<Machine>(inputs...);
  machine->hasNotificationActiveIs(true);
  return machine;
}

// A watched input of a state machine: the reactor, if there is one, which holds the input.
// Reading needs only a declaration of the reactor class, so that can live in the machine's .cpp.
template <class Input, class InputReactor>
class Watched {
 public:
  // Runs no handler.
  explicit Watched(StateMachine& machine, Ptr<Input> const& input = nullptr) : machine_(machine) {
    if (input) newReactor(input);
    machine.reactors_.push_back(&reactor_);
  }
  Watched(Watched const&) = delete;
  Watched& operator=(Watched const&) = delete;
  ~Watched() {
    remove();
    std::erase(machine_.reactors_, &reactor_);
  }

  Input* get() const {
    if (!reactor_) return nullptr;
    return static_cast<Input*>(const_cast<PtrInterface*>(reactor_->notifier()));
  }
  Input* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  InputReactor* reactor() const { return static_cast<InputReactor*>(reactor_.get()); }

  // Null drops the reactor. An existing reactor moves to the input and runs its onAttach; a new
  // one does not.
  void set(Ptr<Input> const& input) {
    if (input.get() == get()) return;
    Ptr<StateMachine> const machine = &machine_;
    if (!input) {
      remove();
      return;
    }
    if (!reactor_) newReactor(input);
    Ptr<PtrInterface::NotifieeConst> const reactor = reactor_;
    reactor->notifierIs(input);
    if (reactor == reactor_) reactor->moxDoZombieReactors(machine->moxMarkedForDeletion());
  }

  // The same, but a new reactor runs its onAttach too.
  void setAndHandle(Ptr<Input> const& input) {
    if (input && !reactor_) newReactor(nullptr);
    set(input);
  }

  // A first reactor, on the input, which runs no handler.
  void create(Ptr<Input> const& input) {
    MOX_ASSERT(input && !reactor_);
    newReactor(input);
  }

  // Drops the reactor, which forwards nothing from now on, and returns the former input.
  Ptr<Input> remove() {
    if (!reactor_) return nullptr;
    Ptr<Input> input = get();
    reactor_->moxDoZombieReactors(true);
    reactor()->ownerIs(nullptr);
    reactor_ = nullptr;
    return input;
  }

 private:
  void newReactor(Ptr<Input> const& input) {
    Ptr<InputReactor> const reactor = make<InputReactor>();
    reactor->ownerIs(static_cast<typename InputReactor::Machine*>(&machine_));
    reactor->start(input);
    reactor_ = reactor;
  }

  StateMachine& machine_;
  Ptr<PtrInterface::NotifieeConst> reactor_;
};

}  // namespace Mox
