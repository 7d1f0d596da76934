#pragma once

// Reflection: a generic interface object stands for one value or one object, names its attributes
// by number, performs attribute operations on them, walks its collections and hears its changes.
// The type descriptors (MoxType.h) make them; Describe.h generates one class per described type.

#include <functional>
#include <memory>
#include <vector>

#include "mox/Exception.h"
#include "mox/PtrInterface.h"
#include "mox/Types.h"

namespace Mox {

class ActivityLoop;
class Entity;
class MoxType;

// The loop that replays deferred notifications, and the state of one replay.
using ActivityConfig = ActivityLoop;
using ActivitySm = ActivityLoop;

// The reflection failures. The text of each is the name or text that the operation gives.
struct TypeException : Exception {
  using Exception::Exception;
};
struct ConstException : Exception {
  using Exception::Exception;
};
struct BadIndexAttrException : Exception {
  using Exception::Exception;
};
struct OpNotSupportedException : Exception {
  OpNotSupportedException(String8 const& name, S32 op, bool flag)
      : Exception(name), op(op), flag(flag) {}
  S32 op;
  bool flag;
};
struct UnknownArgException : Exception {
  using Exception::Exception;
};
struct UnknownAttrException : Exception {
  using Exception::Exception;
};
struct ConversionException : Exception {
  using Exception::Exception;
};

// Every generic interface is also a reactor: the generic one, whose changes arrive by number.
class GenericIf : public PtrInterface::NotifieeConst {
 public:
  struct AttributeOp {
    using OpId = S32;
    static constexpr OpId read = 0;
    static constexpr OpId count = 1;
    static constexpr OpId modCount = 2;
    static constexpr OpId contains = 3;
    static constexpr OpId equals = 100;
    static constexpr OpId write = 128;
    static constexpr OpId remove = 129;

    AttributeId attributeId = 0;
    OpId opId = read;

    // The changing operations, which a read-only interface refuses.
    bool modifies() const { return opId > 127; }
  };

  // The ordered arguments of a function or constructor; an element may be null.
  using List = std::vector<Ptr<GenericIf const>>;
  class List_;

  // Where a walk over one collection stands. Made by the collection's row.
  class IteratorState {
   public:
    virtual ~IteratorState() = default;
    virtual bool nonNull() const = 0;
    virtual void inc() = 0;
    virtual Ptr<GenericIf> key() const = 0;
    virtual Ptr<GenericIf> obj(bool isConst) const = 0;
    virtual std::unique_ptr<IteratorState> clone() const = 0;
  };

  // A walk: the interface that made it, which it keeps alive with its object, the attribute, and
  // the position. The position is freed with the walk, or earlier by attributeIterator_iterDel.
  struct AttributeIteratorConst {
    Ptr<GenericIf const> adapter;
    AttributeId attributeId = 0;
    std::unique_ptr<IteratorState> state;
  };

  static constexpr AttributeId noAttribute = -1;

  bool isConst() const { return isConst_; }

  virtual MoxType const* type() const = 0;

  // The held value or object, if the interface stands for `expected` or for one of its bases.
  virtual void* voidPtrIs(MoxType const* expected) const;

  // The framework answers no number and no name that a type does not declare.
  virtual String8 attributeString(AttributeId id) const;
  virtual AttributeId attributeId(String8 const& name) const;

  // `index` carries a key, an argument list or an operand; `value` what is written.
  virtual Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                                     Ptr<GenericIf> const& value);

  virtual String8 strRep() const { return {}; }

  virtual AttributeIteratorConst attributeIteratorConst(AttributeId id) const;
  virtual AttributeIteratorConst attributeIteratorKeyConst(AttributeId id,
                                                           Ptr<GenericIf const> const& key) const;
  // An exhausted walk reads null and stays where it is.
  Ptr<GenericIf> attributeIterator_iterObj(AttributeIteratorConst const& it);
  Ptr<GenericIf const> attributeIterator_iterObj(AttributeIteratorConst const& it) const;
  void attributeIterator_iterInc(AttributeIteratorConst& it) const;
  Ptr<GenericIf> attributeIterator_iterKey(AttributeIteratorConst const& it) const;
  std::unique_ptr<IteratorState> attributeIterator_iterClone(
      AttributeIteratorConst const& it) const;
  bool attributeIterator_nonNull(AttributeIteratorConst const& it) const;
  void attributeIterator_iterDel(AttributeIteratorConst& it) const;

  virtual Ptr<GenericIf> clone() = 0;
  Ptr<GenericIf const> clone() const { return const_cast<GenericIf*>(this)->clone(); }

  // Generic notification. A client hears through its listener what arrives here.
  using Listener = std::function<void(AttributeId, Ptr<GenericIf const> const& key)>;
  void listenerIs(Listener listener) { listener_ = std::move(listener); }
  virtual void onAttribute(AttributeId id);
  virtual void onAttribute(AttributeId id, Ptr<GenericIf const> const& key);

  // A deferred reactor takes changes for later and replays them from the activity loop; it goes
  // on deferring while a change waits, so that the order holds when deferral is switched off.
  void deferredIs(bool deferred) { deferred_ = deferred; }
  bool deferred() const { return deferred_; }

  // Asked before every delivery: true when the change was taken for later, counted in `pending`
  // (at most 255), and recorded in the pending code: the attribute, -1 for several, -2 for all.
  bool moxOnAttribute(AttributeId id, U8* pending);
  AttributeId pendingCode() const { return pendingCode_; }
  void pendingCodeIs(AttributeId code) { pendingCode_ = code; }
  static constexpr AttributeId severalPending = -1;
  static constexpr AttributeId allPending = -2;

  // The replay. The framework's own handling has nothing left to deliver.
  virtual void handleNotification(ActivityConfig*) {}
  ActivitySm* actsm();
  void redispatch(ActivitySm*) {}

  // A deferred reactor switched on again may have missed changes: it replays all.
  void hasNotificationActiveIs(bool on) override;

  // Each raises its exception with the given name or text.
  [[noreturn]] static void throwTypeException(String8 const& name);
  [[noreturn]] static void throwConstException(String8 const& text);
  [[noreturn]] static void throwBadIndexAttrException(String8 const& name);
  [[noreturn]] static void throwOpNotSupportedException(String8 const& name, AttributeOp::OpId op,
                                                        bool flag);
  [[noreturn]] static void throwUnknownArgException(String8 const& name);
  [[noreturn]] static void throwUnknownAttrException(String8 const& name);

  static constexpr char const* constInstanceText = "attempting to modify a const instance";

 protected:
  explicit GenericIf(bool isConst) : isConst_(isConst) {}

 private:
  void hear(AttributeId id, Ptr<GenericIf const> const& key) const;
  void replay();

  bool isConst_;
  bool deferred_ = false;
  bool replaying_ = false;
  bool scheduled_ = false;
  AttributeId pendingCode_ = 0;
  Listener listener_;
};

// The argument list as a generic object.
class GenericIf::List_ final : public GenericIf {
 public:
  explicit List_(List list) : GenericIf(true), list_(std::move(list)) {}

  static Ptr<List_> of(List list) { return make<List_>(std::move(list)); }

  List const& list() const { return list_; }

  MoxType const* type() const override;
  void* voidPtrIs(MoxType const* expected) const override;
  Ptr<GenericIf> clone() override { return make<List_>(list_); }

 private:
  List list_;
};

// The list in `index`, which a call and a constructor require.
GenericIf::List const& argumentList(GenericIf const* index);

// The base of the interfaces of counted objects that are not entities.
class GenericIfPtrInterface : public GenericIf {
 public:
  virtual PtrInterface* obj() const = 0;

 protected:
  using GenericIf::GenericIf;
};

// The base of the interfaces of entities. It knows its entity as its notifier, which it holds,
// but it never registers there: its adapter hears the entity and passes the changes on.
class GenericIfEntity : public GenericIfPtrInterface {
 public:
  String8 attributeString(AttributeId id) const override;

 protected:
  using GenericIfPtrInterface::GenericIfPtrInterface;

  Entity* entity() const;
};

}  // namespace Mox
