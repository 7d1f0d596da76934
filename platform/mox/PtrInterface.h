#pragma once

#include <array>
#include <concepts>
#include <span>
#include <type_traits>
#include <vector>

#include "mox/Ptr.h"
#include "mox/Types.h"

namespace Mox {

class MoxType;

// The base of every counted object. An object starts with one reference, which Mox::make hands to
// the caller; so a constructor may pass `this` around freely. Everything runs on one thread.
class PtrInterface {
 public:
  class NotifieeConst;

  PtrInterface(PtrInterface const&) = delete;
  PtrInterface& operator=(PtrInterface const&) = delete;

  // While notification is off, the object and its reactors hear of no change.
  virtual void hasNotificationActiveIs(bool on) { hasNotificationActive_ = on; }
  bool hasNotificationActive() const { return hasNotificationActive_; }

  // Runs when the last reference goes, before the destructor, and tells the weak observers.
  virtual void zeroReferencesIs(bool);

  virtual ~PtrInterface();

  // Marks the object and its reactors for deletion, after which they forward nothing.
  virtual void moxDoZombieReactors(bool on) { moxMarkedForDeletionIs(on); }
  bool moxMarkedForDeletion() const { return markedForDeletion_; }
  void moxMarkedForDeletionIs(bool marked) { markedForDeletion_ = marked; }

  // The descriptor of the object's most derived described type.
  static MoxType* _fwkType();
  virtual MoxType* fwkType() const { return _fwkType(); }

  U32 references() const { return references_; }
  // Makes the object permanent: it is never freed.
  void referencesLeak() const { ++references_; }
  void referencesInc() const { ++references_; }
  void referencesDec() const;

  // Reports a whole collection at once, through its observers' "moxImmediate" handler.
  template <class Observer>
  void notifyImmediate(AttributeId id, void (Observer::*handler)()) const;

 protected:
  PtrInterface() = default;

  // Delivery: the handler runs on every observer of its class that is registered at this moment,
  // in the order of registration; an observer of another class hears nothing, by name or number.
  // A handler may change or release anything, and what it throws goes to its own observer's
  // onNotificationException, never to the caller.
  template <class Observer>
  void notify(AttributeId id, void (Observer::*handler)()) const;
  template <class Observer, class Key>
  void notify(AttributeId id, void (Observer::*handler)(Key),
              std::remove_cvref_t<Key> const& key) const;

  // Stores a single-valued attribute, and notifies if that changed it.
  template <class Value, class Observer>
  void update(Value& attribute, Value const& value, AttributeId id, void (Observer::*handler)()) {
    if (attribute == value) return;
    attribute = value;
    notify(id, handler);
  }

  // The same for a counter, which wraps. Returns the sum.
  template <std::unsigned_integral Count, class Observer>
  Count increase(Count& counter, Count step, AttributeId id, void (Observer::*handler)()) {
    Count const sum = counter + step;
    update(counter, sum, id, handler);
    return sum;
  }

 private:
  template <class Key, class Value, class Order>
  friend class Collection;

  class Snapshot;

  template <class Observer>
  static Observer* hearing(NotifieeConst& observer);
  template <class Call>
  void deliver(AttributeId id, Call const& call) const;
  void lastReferenceGone() const;

  mutable U32 references_ = 1;
  bool hasNotificationActive_ = true;
  bool markedForDeletion_ = false;
  // Every attached observer, registered or not, so that weak ones can be cut loose at the end.
  mutable NotifieeConst* firstObserver_ = nullptr;
};

// The base of every observer. It receives handlers while it is both attached to a notifier and
// registered. It keeps the notifier alive unless it is weak; the notifier never keeps it alive.
//
// Observer classes form a tree that follows the tree of the types they watch, and each class that
// declares handlers is one level of it: this class is level 0, an entity's observer level 1, the
// observer of a type derived from an entity one level further. When it is attached, an observer
// records the deepest level of its class whose type the notifier is, so that a delivery knows
// which handlers it hears without asking its class again. So the observer of a derived type must
// derive from its base type's observer, as every one here does: one that skipped it would sit at
// the base's level and be handed the base's handlers as its own.
class PtrInterface::NotifieeConst : public PtrInterface {
 public:
  static constexpr unsigned observerLevel = 0;

  NotifieeConst() = default;

  // Switching off unregisters; switching on registers again only if that did unregister it.
  void hasNotificationActiveIs(bool on) override;
  ~NotifieeConst() override;
  void moxDoZombieReactors(bool on) override;

  // An object of a type that this observer cannot watch counts as none.
  virtual void notifierIs(Ptr<PtrInterface const> const& notifier);
  PtrInterface const* notifier() const { return notifier_; }

  // Registering puts the observer last in the order of delivery.
  void isRegisteredNotifieeIs(bool registered);
  bool isRegisteredNotifiee() const { return registered_; }

  // A weak observer's notifier becomes null when that object is destroyed.
  void isWeakReferenceIs(bool weak);

  // Runs inside the catch block of a handler that threw. Logs the exception.
  virtual void onNotificationException(AttributeId id);
  virtual void onZeroReferences() {}

  // Follows the named handler of every change, for observers that know attributes only by number.
  // `key` points at a value of the collection's key type; it is null for a single value.
  virtual void onAttributeChanged(AttributeId /*id*/, void const* /*key*/) {}

 protected:
  virtual bool canWatch(PtrInterface const&) const { return true; }
  // The deepest level of this observer's class whose watched type `object` is.
  virtual unsigned levelWatching(PtrInterface const& /*object*/) const { return observerLevel; }

 private:
  friend class PtrInterface;

  void link();
  void unlink();

  PtrInterface const* notifier_ = nullptr;
  unsigned levelHeard_ = observerLevel;   // of the notifier, while attached
  Ptr<PtrInterface const> heldNotifier_;  // null while weak
  NotifieeConst* nextObserver_ = nullptr;
  bool registered_ = false;
  bool wasRegistered_ = false;
  bool weak_ = false;
};

inline void PtrInterface::referencesDec() const {
  if (references_ > 1) {
    --references_;
  } else {
    lastReferenceGone();
  }
}

// The observers registered when a delivery starts, each held until its turn. A notifier has few,
// and those fit without an allocation.
class PtrInterface::Snapshot {
 public:
  explicit Snapshot(NotifieeConst* first);
  Snapshot(Snapshot const&) = delete;
  Snapshot& operator=(Snapshot const&) = delete;

  std::span<Ptr<NotifieeConst>> observers() { return {observers_, size_}; }

 private:
  static constexpr std::size_t inlineObservers = 8;

  std::array<Ptr<NotifieeConst>, inlineObservers> inline_;
  std::vector<Ptr<NotifieeConst>> spilled_;
  Ptr<NotifieeConst>* observers_ = inline_.data();
  std::size_t size_ = 0;
};

// A handler declared at some level of the observer tree reaches the observers that share that
// level with the notifier: their class derives from the handler's.
template <class Observer>
Observer* PtrInterface::hearing(NotifieeConst& observer) {
  if constexpr (!std::same_as<Observer, NotifieeConst>) {
    static_assert(
        std::same_as<std::remove_const_t<typename Observer::Notifier>, typename Observer::Observed>,
        "a class that declares handlers declares its level of the observer tree");
  }
  if (observer.levelHeard_ < Observer::observerLevel) return nullptr;
  return static_cast<Observer*>(&observer);
}

template <class Call>
void PtrInterface::deliver(AttributeId id, Call const& call) const {
  Ptr<PtrInterface const> const self = this;
  Snapshot snapshot(firstObserver_);
  for (Ptr<NotifieeConst>& entry : snapshot.observers()) {
    Ptr<NotifieeConst> const observer = std::move(entry);
    bool const releasedMeanwhile = observer->references() == 1;
    if (releasedMeanwhile) continue;
    try {
      call(*observer);
    } catch (...) {
      observer->onNotificationException(id);
    }
  }
}

template <class Observer>
void PtrInterface::notifyImmediate(AttributeId id, void (Observer::*handler)()) const {
  if (!firstObserver_) return;
  deliver(id, [handler](NotifieeConst& observer) {
    if (auto* const typed = hearing<Observer>(observer)) (typed->*handler)();
  });
}

template <class Observer>
void PtrInterface::notify(AttributeId id, void (Observer::*handler)()) const {
  if (!firstObserver_) return;
  deliver(id, [id, handler](NotifieeConst& observer) {
    auto* const typed = hearing<Observer>(observer);
    if (!typed) return;
    (typed->*handler)();
    typed->onAttributeChanged(id, nullptr);
  });
}

template <class Observer, class Key>
void PtrInterface::notify(AttributeId id, void (Observer::*handler)(Key),
                          std::remove_cvref_t<Key> const& key) const {
  if (!firstObserver_) return;
  // The key is copied: it may lie in a member that a handler removes.
  deliver(id, [id, handler, key](NotifieeConst& observer) {
    auto* const typed = hearing<Observer>(observer);
    if (!typed) return;
    (typed->*handler)(key);
    typed->onAttributeChanged(id, &key);
  });
}

// A pointer that keeps nothing alive, and reads null once its object is destroyed.
template <class T>
class WeakPtr {
 public:
  explicit WeakPtr(T* object = nullptr) {
    watch_.isWeakReferenceIs(true);
    reset(object);
  }

  void reset(T* object) { watch_.notifierIs(object); }
  T* get() const { return static_cast<T*>(const_cast<PtrInterface*>(watch_.notifier())); }

 private:
  PtrInterface::NotifieeConst watch_;
};

}  // namespace Mox
