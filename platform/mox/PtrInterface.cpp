/*
 * Keeps an intrusive, singly linked list of observers on each object and runs the end of an
 * object's life through it. An observer is linked while it has a notifier, even if unregistered; a
 * delivery works on a snapshot of the registered ones. When the last reference goes, observers are
 * told first, and the destructor then detaches those still linked.
 */
#include "mox/PtrInterface.h"

#include "mox/Concat.h"
#include "mox/Exception.h"

namespace Mox {
namespace {

constexpr AttributeId zeroReferencesAttr = 5;

}  // namespace

void PtrInterface::zeroReferencesIs(bool) {
  notifyImmediate(zeroReferencesAttr, &NotifieeConst::onZeroReferences);
}

PtrInterface::~PtrInterface() {
  // unlink() moves firstObserver_ on, which ends the loop, and needs notifier_ still set.
  while (NotifieeConst* const observer = firstObserver_) {
    observer->unlink();
    observer->notifier_ = nullptr;
  }
}

// The count stays at 1 to the end, so references taken and dropped on the way are harmless. One
// that an observer takes and keeps saves the object.
void PtrInterface::lastReferenceGone() const {
  const_cast<PtrInterface*>(this)->zeroReferencesIs(true);
  if (references_ > 1) {
    --references_;
  } else {
    delete this;
  }
}

PtrInterface::Snapshot::Snapshot(NotifieeConst* first) {
  for (NotifieeConst* observer = first; observer; observer = observer->nextObserver_) {
    if (observer->registered_) ++size_;
  }
  // With 8 registered observers the inline array serves; a ninth moves them all to the vector.
  if (size_ > inlineObservers) {
    spilled_.resize(size_);
    observers_ = spilled_.data();
  }
  Ptr<NotifieeConst>* slot = observers_;
  for (NotifieeConst* observer = first; observer; observer = observer->nextObserver_) {
    if (observer->registered_) *slot++ = observer;
  }
}

void PtrInterface::NotifieeConst::hasNotificationActiveIs(bool on) {
  // A repeated switch-off must stop here, or it would overwrite wasRegistered_ with false.
  if (on == hasNotificationActive()) return;
  PtrInterface::hasNotificationActiveIs(on);
  if (!on) {
    wasRegistered_ = registered_;
    isRegisteredNotifieeIs(false);
  } else if (wasRegistered_) {
    isRegisteredNotifieeIs(true);
  }
}

PtrInterface::NotifieeConst::~NotifieeConst() { unlink(); }

void PtrInterface::NotifieeConst::moxDoZombieReactors(bool on) {
  if (on == moxMarkedForDeletion()) return;
  if (notifier_) hasNotificationActiveIs(!on);
  moxMarkedForDeletionIs(on);
}

void PtrInterface::NotifieeConst::notifierIs(Ptr<PtrInterface const> const& notifier) {
  PtrInterface const* const next = notifier && canWatch(*notifier) ? notifier.get() : nullptr;
  if (next == notifier_) return;
  // Unlinking walks the former notifier's list, so it precedes the assignment. The held reference
  // changes last, since dropping it may destroy the former notifier.
  unlink();
  notifier_ = next;
  levelHeard_ = next ? levelWatching(*next) : observerLevel;
  link();
  heldNotifier_ = weak_ ? nullptr : next;
}

void PtrInterface::NotifieeConst::isRegisteredNotifieeIs(bool registered) {
  if (registered == registered_) return;
  registered_ = registered;
  // Relinking moves the observer to the tail; unregistering leaves it linked, so the notifier's
  // destructor can still clear its pointer.
  if (registered) {
    unlink();
    link();
  }
}

void PtrInterface::NotifieeConst::isWeakReferenceIs(bool weak) {
  weak_ = weak;
  heldNotifier_ = weak ? nullptr : notifier_;
}

void PtrInterface::NotifieeConst::onNotificationException(AttributeId id) {
  reportSwallowedException(concat("a handler of attribute ", id));
}

void PtrInterface::NotifieeConst::link() {
  if (!notifier_) return;
  NotifieeConst** slot = &notifier_->firstObserver_;
  while (*slot) slot = &(*slot)->nextObserver_;
  *slot = this;
}

void PtrInterface::NotifieeConst::unlink() {
  // A non-null notifier_ means this observer is in that list exactly once; the search has no other
  // stop.
  if (!notifier_) return;
  NotifieeConst** slot = &notifier_->firstObserver_;
  while (*slot != this) slot = &(*slot)->nextObserver_;
  *slot = std::exchange(nextObserver_, nullptr);
}

}  // namespace Mox
