#pragma once

#include <concepts>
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

  template <class Call>
  void deliver(AttributeId id, Call const& call) const;
  std::vector<Ptr<NotifieeConst>> registeredObservers() const;
  void lastReferenceGone() const;

  mutable U32 references_ = 1;
  bool hasNotificationActive_ = true;
  bool markedForDeletion_ = false;
  // Every attached observer, registered or not, so that weak ones can be cut loose at the end.
  mutable NotifieeConst* firstObserver_ = nullptr;
};

// The base of every observer. It receives handlers while it is both attached to a notifier and
// registered. It keeps the notifier alive unless it is weak; the notifier never keeps it alive.
class PtrInterface::NotifieeConst : public PtrInterface {
 public:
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

 private:
  friend class PtrInterface;

  void link();
  void unlink();

  PtrInterface const* notifier_ = nullptr;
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

template <class Call>
void PtrInterface::deliver(AttributeId id, Call const& call) const {
  Ptr<PtrInterface const> const self = this;
  for (Ptr<NotifieeConst>& entry : registeredObservers()) {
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
    if (auto* const typed = dynamic_cast<Observer*>(&observer)) (typed->*handler)();
  });
}

template <class Observer>
void PtrInterface::notify(AttributeId id, void (Observer::*handler)()) const {
  if (!firstObserver_) return;
  deliver(id, [id, handler](NotifieeConst& observer) {
    auto* const typed = dynamic_cast<Observer*>(&observer);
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
    auto* const typed = dynamic_cast<Observer*>(&observer);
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
