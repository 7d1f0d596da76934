/*
 * Gives a reflection interface its default behaviour: attribute operations and walks that a type
 * does not provide end in an exception, and a running walk is forwarded to its position object. It
 * also decides when a change is heard: moxOnAttribute() either lets it through or notes it in
 * pendingCode_ and schedules replay() on the activity loop, which calls handleNotification(). The
 * flag scheduled_ keeps at most one replay waiting.
 */
#include "mox/GenericIf.h"

#include "mox/ActivityLoop.h"
#include "mox/Entity.h"
#include "mox/MoxType.h"

namespace Mox {

void* GenericIf::voidPtrIs(MoxType const*) const { throwTypeException(type()->name()); }

String8 GenericIf::attributeString(AttributeId id) const { return type()->attributeName(id); }

AttributeId GenericIf::attributeId(String8 const&) const { return noAttribute; }

Ptr<GenericIf> GenericIf::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const&,
                                      Ptr<GenericIf> const&) {
  // Checked first, so that a write (128) to a const interface raises ConstException, while a read
  // (0) of it falls through to UnknownAttrException.
  if (op.modifies() && isConst()) throwConstException(constInstanceText);
  throwUnknownAttrException(type()->name());
}

GenericIf::AttributeIteratorConst GenericIf::attributeIteratorConst(AttributeId) const {
  throwUnknownAttrException(type()->name());
}

GenericIf::AttributeIteratorConst GenericIf::attributeIteratorKeyConst(
    AttributeId, Ptr<GenericIf const> const&) const {
  throwUnknownAttrException(type()->name());
}

// A member is as writable as the object that is walked.
Ptr<GenericIf> GenericIf::attributeIterator_iterObj(AttributeIteratorConst const& it) {
  if (!it.state) return nullptr;
  // The interface that made the walk decides, even when the call comes through another one; this
  // one's constness counts only for a walk without an adapter.
  return it.state->obj(it.adapter ? it.adapter->isConst() : isConst());
}

Ptr<GenericIf const> GenericIf::attributeIterator_iterObj(AttributeIteratorConst const& it) const {
  return const_cast<GenericIf*>(this)->attributeIterator_iterObj(it);
}

void GenericIf::attributeIterator_iterInc(AttributeIteratorConst& it) const {
  if (it.state) it.state->inc();
}

Ptr<GenericIf> GenericIf::attributeIterator_iterKey(AttributeIteratorConst const& it) const {
  return it.state ? it.state->key() : nullptr;
}

std::unique_ptr<GenericIf::IteratorState> GenericIf::attributeIterator_iterClone(
    AttributeIteratorConst const& it) const {
  return it.state ? it.state->clone() : nullptr;
}

bool GenericIf::attributeIterator_nonNull(AttributeIteratorConst const& it) const {
  return it.state && it.state->nonNull();
}

// Leaves the walk exhausted: the other walk functions test for a null state and then read null or
// do nothing. The adapter stays held until the walk itself goes.
void GenericIf::attributeIterator_iterDel(AttributeIteratorConst& it) const { it.state.reset(); }

void GenericIf::onAttribute(AttributeId id) { hear(id, nullptr); }

void GenericIf::onAttribute(AttributeId id, Ptr<GenericIf const> const& key) { hear(id, key); }

// The listener may replace or clear itself, which frees the closure that runs: a copy runs
// instead.
void GenericIf::hear(AttributeId id, Ptr<GenericIf const> const& key) const {
  if (!listener_) return;
  Listener const listener = listener_;
  listener(id, key);
}

bool GenericIf::moxOnAttribute(AttributeId id, U8* pending) {
  // While the replay runs, changes go straight to delivery; otherwise what it delivers would be
  // put off again.
  if (replaying_) return false;
  if (!deferred_ && pendingCode_ == 0) return false;
  // Zero means that nothing waits. Changes of 5, 5 and 7 leave the code at 5, 5 and -1; once it is
  // -2 it stays, since that already covers every attribute.
  if (pendingCode_ == 0) {
    pendingCode_ = id;
  } else if (pendingCode_ != id && pendingCode_ != allPending) {
    pendingCode_ = severalPending;
  }
  if (pending && *pending < 255) ++*pending;
  if (!scheduled_) {
    scheduled_ = true;
    // The closure's Ptr keeps this object alive until the loop has run the replay.
    activityLoop().defer([self = Ptr<GenericIf>(this)] { self->replay(); });
  }
  return true;
}

void GenericIf::replay() {
  // Cleared before the handler runs, so that hasNotificationActiveIs() called from it can schedule
  // another replay, and so that a throwing handler does not block later ones.
  scheduled_ = false;
  replaying_ = true;
  try {
    handleNotification(&activityLoop());
  } catch (...) {
    replaying_ = false;
    throw;
  }
  replaying_ = false;
}

ActivitySm* GenericIf::actsm() { return &activityLoop(); }

void GenericIf::hasNotificationActiveIs(bool on) {
  if (on == hasNotificationActive()) return;
  PtrInterface::NotifieeConst::hasNotificationActiveIs(on);
  if (on && deferred_) {
    pendingCode_ = allPending;
    if (!scheduled_) {
      scheduled_ = true;
      activityLoop().defer([self = Ptr<GenericIf>(this)] { self->replay(); });
    }
  }
}

void GenericIf::throwTypeException(String8 const& name) { throw TypeException(name); }

void GenericIf::throwConstException(String8 const& text) { throw ConstException(text); }

void GenericIf::throwBadIndexAttrException(String8 const& name) {
  throw BadIndexAttrException(name);
}

void GenericIf::throwOpNotSupportedException(String8 const& name, AttributeOp::OpId op, bool flag) {
  throw OpNotSupportedException(name, op, flag);
}

void GenericIf::throwUnknownArgException(String8 const& name) { throw UnknownArgException(name); }

void GenericIf::throwUnknownAttrException(String8 const& name) { throw UnknownAttrException(name); }

MoxType const* GenericIf::List_::type() const {
  static MoxType* const listType = [] {
    auto* const made = new MoxType("Mox::GenericIf::List_", nullptr, nullptr, {});
    made->referencesLeak();
    return made;
  }();
  return listType;
}

void* GenericIf::List_::voidPtrIs(MoxType const* expected) const {
  if (expected == type()) return const_cast<List*>(&list_);
  throwTypeException(type()->name());
}

GenericIf::List const& argumentList(GenericIf const* index) {
  // A null index fails the cast too and so raises TypeException. The reference returned points
  // into index and lives no longer than it.
  auto const* const list = dynamic_cast<GenericIf::List_ const*>(index);
  if (!list) GenericIf::throwTypeException("Mox::GenericIf::List_");
  return list->list();
}

String8 GenericIfEntity::attributeString(AttributeId id) const {
  return entity() ? entity()->attributeString(id) : GenericIf::attributeString(id);
}

Entity* GenericIfEntity::entity() const {
  return static_cast<Entity*>(const_cast<PtrInterface*>(notifier()));
}

}  // namespace Mox
