#pragma once

// The reflection engine. A type is described once, by a declaration of rows:
//
//   unit.type<LocalStatus, Mox::Entity>("LocalStatus", [](auto& type) {
//     type.stored(263, "numNopRequests", &LocalStatus::numNopRequests,
//                 &LocalStatus::numNopRequestsIs)
//         .function(272, "getDbInfo", &LocalStatus::getDbInfo, {"tcamReqKey"});
//   });
//
// From the rows come the dispatch by attribute number, the names, the walks over collections, the
// list constructor, the forwarding of changes to generic reactors and the registration. A row
// calls the type's ordinary accessors, so a generic write notifies like any other.

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "mox/Entity.h"
#include "mox/GenericIf.h"
#include "mox/MoxType.h"
#include "mox/Reflected.h"
#include "mox/Text.h"

namespace Mox {

// The framework's own descriptors of plain C++ types: bool, U8, U16, U32, U64, int, double,
// String8, a byte pointer, and void* for a function without result.
template <class T>
struct Builtin {
  static MoxType* _fwkType();
};
template <>
MoxType* Builtin<bool>::_fwkType();
template <>
MoxType* Builtin<U8>::_fwkType();
template <>
MoxType* Builtin<U16>::_fwkType();
template <>
MoxType* Builtin<U32>::_fwkType();
template <>
MoxType* Builtin<U64>::_fwkType();
template <>
MoxType* Builtin<S32>::_fwkType();
template <>
MoxType* Builtin<double>::_fwkType();
template <>
MoxType* Builtin<String8>::_fwkType();
template <>
MoxType* Builtin<U8*>::_fwkType();
template <>
MoxType* Builtin<void*>::_fwkType();
// The activity that a framework object runs on, known by name only.
template <>
MoxType* Builtin<ActivityConfig>::_fwkType();

// The descriptor of a C++ type: its own getter, for an enumeration the one that its header
// names through `fwkTypeOf`, else the framework's.
template <class V>
MoxType* typeOf() {
  using T = std::remove_cvref_t<V>;
  if constexpr (requires { T::_fwkType(); }) {
    return T::_fwkType();
  } else if constexpr (requires(T const* value) { fwkTypeOf(value); }) {
    return fwkTypeOf(static_cast<T const*>(nullptr));
  } else {
    return Builtin<T>::_fwkType();
  }
}

enum class Shape { value, enumeration, entity, object };

template <class T>
constexpr Shape shapeOf() {
  if constexpr (std::is_enum_v<T>) {
    return Shape::enumeration;
  } else if constexpr (std::derived_from<T, Entity>) {
    return Shape::entity;
  } else if constexpr (std::derived_from<T, PtrInterface>) {
    return Shape::object;
  } else {
    return Shape::value;
  }
}

template <class T>
struct ObjectPointer : std::false_type {};
template <class X>
  requires std::derived_from<std::remove_const_t<X>, PtrInterface>
struct ObjectPointer<Ptr<X>> : std::true_type {
  using Object = X;
};
template <class X>
  requires std::derived_from<std::remove_const_t<X>, PtrInterface>
struct ObjectPointer<X*> : std::true_type {
  using Object = X;
};

// A result as a generic object: a value as a new copy, an object as its interface, which is
// read-only when asked so or when the pointer is to a read-only object.
template <class V>
Ptr<GenericIf> toGeneric(V const& value, bool isConst) {
  if constexpr (ObjectPointer<V>::value) {
    using X = typename ObjectPointer<V>::Object;
    X* raw = nullptr;
    if constexpr (std::is_pointer_v<V>) {
      raw = value;
    } else {
      raw = value.get();
    }
    auto* const object = const_cast<std::remove_const_t<X>*>(raw);
    return MoxType::genericIf(static_cast<PtrInterface*>(object), isConst || std::is_const_v<X>);
  } else {
    return typeOf<V>()->genericIf(static_cast<void const*>(&value), isConst);
  }
}

// An argument taken from a generic object. A missing value is refused under `name`; a missing
// object is a null pointer. A value of another type is refused by its own interface, under its
// own type's name, or under `name` where the argument is `refusedByName`.
template <class V>
V fromGeneric(GenericIf const* argument, String8 const& name, bool refusedByName = false) {
  if constexpr (ObjectPointer<V>::value) {
    using X = std::remove_const_t<typename ObjectPointer<V>::Object>;
    if (!argument) return nullptr;
    auto* const object = static_cast<PtrInterface*>(argument->voidPtrIs(typeOf<X>()));
    return dynamic_cast<X*>(object);
  } else {
    if (!argument) GenericIf::throwTypeException(name);
    if (refusedByName && argument->type() != typeOf<V>()) GenericIf::throwTypeException(name);
    void const* const held = argument->voidPtrIs(typeOf<V>());
    if (!held) GenericIf::throwTypeException(name);
    return *static_cast<V const*>(held);
  }
}

// Whether an argument that is an object may be missing. One that the object would only trip over
// later, when it is used, is refused under its name before anything is made or called.
enum class NullArgument { passed, refused };

// A parameter of a function or constructor: its name, and the text of its type where that is not
// the qualified name of its descriptor.
struct ParamName {
  ParamName(char const* name) : name(name) {}  // NOLINT(google-explicit-constructor)
  ParamName(char const* name, char const* typeText, NullArgument null = NullArgument::passed)
      : name(name), typeText(typeText), null(null) {}
  String8 name;
  String8 typeText;
  NullArgument null = NullArgument::passed;
};

struct ParamSpec {
  String8 name;
  String8 typeText;
  MoxType* (*type)() = nullptr;
  NullArgument null = NullArgument::passed;
  bool refusedByName = false;  // a value of another type is refused under the parameter's name

  String8 text() const;
};

// What a row tells the registration, and the generic form of its key for notifications.
struct AttrSpec {
  enum class Kind {
    parameter,
    stored,
    derived,
    constant,
    function,
    members,
    entities,
    instantiating,
    map,
    instance,
    enumerator,
    frameworkKey,
    framework
  };
  // How the registration creates the row: in one call, as a keyed collection, or as a function.
  enum class Registration { plain, keyed, function };

  virtual ~AttrSpec() = default;

  bool isCollection() const {
    return kind == Kind::members || kind == Kind::entities || kind == Kind::instantiating ||
           kind == Kind::map;
  }
  // Registered only: the dispatch and the names do not know it.
  bool isRegisteredOnly() const {
    return kind == Kind::enumerator || kind == Kind::frameworkKey || kind == Kind::framework;
  }
  // Its changes reach the generic reactors.
  bool notifies() const { return kind == Kind::stored || isCollection(); }

  // The generic form of a key of this collection, given its address.
  virtual Ptr<GenericIf> keyOf(void const*, bool) const { return nullptr; }

  AttributeId id = 0;
  String8 name;
  Kind kind = Kind::stored;
  Registration registration = Registration::plain;
  MoxAttr::AttrFlags flags;
  MoxAttr::MoxAttrIntrospectionFlags introspection = 0;
  MoxType* (*type)() = nullptr;
  MoxType* (*keyType)() = nullptr;
  String8 keyName;                // refused under this name when a key is missing
  bool keyRefusedByName = false;  // a key of another type is refused under keyName too
  String8 keyField;               // the element's attribute that is its key
  std::vector<ParamSpec> parameters;
  std::optional<U32> memberSetting;
  bool readOnly = false;  // a collection that reflection may look at but not change
  // A function that takes its object as changeable. A read-only interface refuses to call it as
  // it refuses a write, since the call could change what the interface may only read.
  bool changesObject = false;
};

// One call of the dispatch.
struct RowCall {
  GenericIf::AttributeOp const& op;
  GenericIf const* index;
  GenericIf const* value;
  bool isConst;
  MoxType const* type;
};

template <class T>
class Row : public AttrSpec {
 public:
  virtual Ptr<GenericIf> op(T* object, RowCall const& call) const = 0;
  // Null for a row that is no collection.
  virtual std::unique_ptr<GenericIf::IteratorState> start(T const&, GenericIf const*, bool) const {
    return nullptr;
  }

  // An interface on no object can name and refuse, but not reach the object.
  static T& target(T* object, RowCall const& call) {
    if (!object) GenericIf::throwTypeException(call.type->name());
    return *object;
  }
};

// The descriptor with what its declaration says, apart from the C++ type.
class Described : public MoxType {
 public:
  Described(String8 name, MoxType const* base, Shape shape, std::size_t objectSize);

  Shape shape() const { return shape_; }
  std::size_t objectSize() const { return objectSize_; }
  std::vector<std::unique_ptr<AttrSpec>> const& rows() const { return rows_; }
  std::vector<ParamSpec> const& constructorParams() const { return constructorParams_; }
  bool hasValueAttribute() const { return hasValueAttribute_; }
  std::vector<U64> const& typeFlagBits() const { return typeFlagBits_; }
  bool declaresGenericIfSupport() const { return declaresGenericIfSupport_; }

  // The row of `id` here or in a described base.
  AttrSpec const* rowOf(AttributeId id) const;
  AttrSpec const* ownRow(AttributeId id) const;
  String8 attributeName(AttributeId id) const override;

  // The base as far as it is described; the framework's types are not.
  Described const* describedBase() const { return dynamic_cast<Described const*>(base()); }

 protected:
  template <class T, class Base>
  friend class Describe;
  template <class T>
  friend class DescribeEnumeration;

  std::vector<std::unique_ptr<AttrSpec>> rows_;
  std::vector<ParamSpec> constructorParams_;
  bool hasValueAttribute_ = false;
  bool hasEquality_ = false;
  std::vector<U64> typeFlagBits_;
  bool declaresGenericIfSupport_ = true;

 private:
  Shape shape_;
  std::size_t objectSize_;
};

// The pending slot of one collection: the key last heard, and how many changes wait.
struct PendingSlot {
  Ptr<GenericIf> key;
  U8 count = 0;
};

template <class T>
class TypeOf final : public Described {
 public:
  using Call = RowCall;
  using ListConstructor = std::function<Ptr<GenericIf>(GenericIf::List const&)>;

  TypeOf(String8 name, MoxType const* base);

  // The attribute's operation, here or in a described base; else the framework's.
  Ptr<GenericIf> dispatch(T* object, Call const& call) const;
  std::unique_ptr<GenericIf::IteratorState> start(T const& object, AttributeId id,
                                                  GenericIf const* key, bool keyed) const;
  bool hasEquality() const { return hasEquality_; }

  Ptr<GenericIf> genericIf(void const* value, bool isConst) const override;
  Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const override;
  Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const override;
  Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const override;

 private:
  template <class, class>
  friend class Describe;

  static constexpr std::size_t objectSizeOf() { return sizeof(T); }

  Row<T> const* rowFor(AttributeId id) const {
    AttrSpec const* const row = ownRow(id);
    return row && !row->isRegisteredOnly() ? static_cast<Row<T> const*>(row) : nullptr;
  }

  ListConstructor listConstructor_;
  bool refusesEmptyList_ = false;
  std::function<Ptr<GenericIf>(T*, Call const&)> baseDispatch_;
  std::function<std::unique_ptr<GenericIf::IteratorState>(T const&, AttributeId, GenericIf const*,
                                                          bool)>
      baseStart_;
};

template <class T>
TypeOf<T> const& described() {
  return static_cast<TypeOf<T> const&>(*typeOf<T>());
}

// ---- The interface classes, one per shape ----

template <class T>
class ValueIf : public GenericIf {
 public:
  ValueIf(T value, bool isConst) : GenericIf(isConst), value_(std::move(value)) {}

  static Ptr<GenericIfOf<T>> GenericIf_Is(T const& value, bool isConst) {
    Ptr<GenericIfOf<T>> made = make<GenericIfOf<T>>(value, isConst);
    made->hasNotificationActiveIs(true);
    return made;
  }

  // A typed operation of the interface itself, which its read-only flag does not restrict.
  void valIs(T value) { value_ = std::move(value); }

  MoxType const* type() const override { return typeOf<T>(); }
  void* voidPtrIs(MoxType const* expected) const override {
    if (expected == type()) return static_cast<void*>(const_cast<T*>(&value_));
    throwTypeException(type()->name());
  }
  AttributeId attributeId(String8 const& name) const override;
  Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                             Ptr<GenericIf> const& value) override;
  String8 strRep() const override {
    if constexpr (requires { TextForm<T>::print(value_); }) return valueToStrep(value_);
    return {};
  }
  Ptr<GenericIf> clone() override { return GenericIf_Is(value_, isConst()); }
  AttributeIteratorConst attributeIteratorConst(AttributeId id) const override;
  AttributeIteratorConst attributeIteratorKeyConst(AttributeId id,
                                                   Ptr<GenericIf const> const& key) const override;

 private:
  T value_;
};

// An enumeration answers one attribute, `value`, with a new writable interface of its value.
template <class T>
class EnumIf : public GenericIf {
 public:
  static constexpr AttributeId valueAttr = 1;

  EnumIf(T value, bool isConst) : GenericIf(isConst), value_(value) {}

  void valIs(T value) { value_ = value; }

  MoxType const* type() const override { return typeOf<T>(); }
  void* voidPtrIs(MoxType const* expected) const override {
    if (expected == type()) return const_cast<T*>(&value_);
    throwTypeException(type()->name());
  }
  AttributeId attributeId(String8 const& name) const override {
    return name == "value" ? valueAttr : GenericIf::attributeId(name);
  }
  Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const&,
                             Ptr<GenericIf> const&) override {
    if (op.attributeId != valueAttr) throwUnknownAttrException(type()->name());
    return made(value_, false);
  }
  String8 strRep() const override { return valueToStrep(value_); }
  Ptr<GenericIf> clone() override { return made(value_, isConst()); }

 private:
  static Ptr<GenericIf> made(T value, bool isConst) {
    Ptr<GenericIf> const result = make<GenericIfOf<T>>(value, isConst);
    result->hasNotificationActiveIs(true);
    return result;
  }

  T value_;
};

// A counted object that is not an entity: held by a counted pointer, which objIs can move.
template <class T>
class ObjectIf : public GenericIfPtrInterface {
 public:
  ObjectIf(T* object, bool isConst) : GenericIfPtrInterface(isConst), object_(object) {}

  T* obj() const override { return object_.get(); }
  void objIs(T* object) {
    if (object != object_.get()) object_ = object;
  }
  // An object given as one of a base class: the interface stands for it if it is a T, and for
  // no object otherwise, so that it never holds what its type cannot describe.
  template <class B>
    requires(std::derived_from<T, B> && !std::same_as<T, B>)
  void objIs(B* object) {
    objIs(dynamic_cast<T*>(object));
  }

  MoxType const* type() const override { return typeOf<T>(); }
  // Every counted object is a PtrInterface, also one whose described chain of bases ends before it.
  void* voidPtrIs(MoxType const* expected) const override {
    if (type()->isA(expected) || expected == PtrInterface::_fwkType()) {
      return static_cast<PtrInterface*>(object_.get());
    }
    throwTypeException(type()->name());
  }
  AttributeId attributeId(String8 const& name) const override;
  Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                             Ptr<GenericIf> const& value) override;
  Ptr<GenericIf> clone() override {
    Ptr<GenericIf> const copy = make<GenericIfOf<T>>(object_.get(), isConst());
    copy->hasNotificationActiveIs(true);
    return copy;
  }
  AttributeIteratorConst attributeIteratorConst(AttributeId id) const override;
  AttributeIteratorConst attributeIteratorKeyConst(AttributeId id,
                                                   Ptr<GenericIf const> const& key) const override;

 private:
  Ptr<T> object_;
};

// An entity. The interface holds it but never registers on it: its adapter, an ordinary
// observer of the entity, registers in its place and passes every change of a described
// attribute on. The adapter holds the entity weakly and the interface by a back pointer.
template <class T>
class EntityIf : public GenericIfEntity {
 public:
  class GenericIf_Adapter_ final : public T::NotifieeConst {
   public:
    explicit GenericIf_Adapter_(EntityIf* reactor) : reactor_(reactor) {}

    EntityIf* moxReactor() const { return reactor_; }
    void moxReactorIs(EntityIf* reactor) { reactor_ = reactor; }
    PendingSlot& slot(AttributeId id) { return slots_[id]; }

    void onAttributeChanged(AttributeId id, void const* key) override {
      if (reactor_) reactor_->entry(id, key);
    }
    void hasNotificationActiveIs(bool on) override {
      if (on == this->hasNotificationActive()) return;
      T::NotifieeConst::hasNotificationActiveIs(on);
      if (reactor_ && !this->moxMarkedForDeletion()) reactor_->hasNotificationActiveIs(on);
    }
    void onNotificationException(AttributeId id) override {
      if (reactor_) reactor_->PtrInterface::NotifieeConst::onNotificationException(id);
    }
    void onZeroReferences() override {
      if (reactor_) reactor_->PtrInterface::NotifieeConst::onZeroReferences();
      hasNotificationActiveIs(false);
    }

   private:
    EntityIf* reactor_;  // back pointer: the interface owns the adapter and clears it
    std::map<AttributeId, PendingSlot> slots_;
  };

  EntityIf(Ptr<T> const& entity, bool isConst)
      : GenericIfEntity(isConst), adapter_(make<GenericIf_Adapter_>(this)) {
    adapter_->isRegisteredNotifieeIs(true);
    adapter_->notifierIs(entity);
    adapter_->isWeakReferenceIs(true);
    notifierIs(entity);
  }
  ~EntityIf() override {
    isWeakReferenceIs(false);
    adapter_->notifierIs(nullptr);
    adapter_->moxReactorIs(nullptr);
  }

  T* obj() const override { return static_cast<T*>(entity()); }
  GenericIf_Adapter_& adapter() const { return *adapter_; }

  void notifierIs(Ptr<PtrInterface const> const& entity) override {
    adapter_->notifierIs(entity);
    PtrInterface::NotifieeConst::notifierIs(entity);
    isRegisteredNotifieeIs(false);
  }
  void hasNotificationActiveIs(bool on) override {
    if (on == hasNotificationActive()) return;
    GenericIf::hasNotificationActiveIs(on);
    adapter_->hasNotificationActiveIs(on);
  }
  void moxDoZombieReactors(bool zombie) override {
    if (zombie == moxMarkedForDeletion()) return;
    adapter_->moxDoZombieReactors(zombie);
    moxMarkedForDeletionIs(zombie);
  }
  void handleNotification(ActivityConfig* config) override;

  MoxType const* type() const override { return typeOf<T>(); }
  void* voidPtrIs(MoxType const* expected) const override {
    if (type()->isA(expected)) return static_cast<PtrInterface*>(obj());
    throwTypeException(type()->name());
  }
  AttributeId attributeId(String8 const& name) const override;
  Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                             Ptr<GenericIf> const& value) override;
  Ptr<GenericIf> clone() override {
    Ptr<GenericIf> const copy = make<GenericIfOf<T>>(Ptr<T>(obj()), isConst());
    copy->hasNotificationActiveIs(true);
    return copy;
  }
  AttributeIteratorConst attributeIteratorConst(AttributeId id) const override;
  AttributeIteratorConst attributeIteratorKeyConst(AttributeId id,
                                                   Ptr<GenericIf const> const& key) const override;

 private:
  void entry(AttributeId id, void const* key);
  void keyedEntry(AttributeId id, Ptr<GenericIf> const& key);
  void replay(Described const* level, AttributeId code, ActivitySm* sm);
  void deliver(AttrSpec const& row, bool all);

  Ptr<GenericIf_Adapter_> adapter_;
};

template <class T>
struct InterfaceShape {
  using type =
      std::conditional_t<shapeOf<T>() == Shape::value, ValueIf<T>,
                         std::conditional_t<shapeOf<T>() == Shape::enumeration, EnumIf<T>,
                                            std::conditional_t<shapeOf<T>() == Shape::entity,
                                                               EntityIf<T>, ObjectIf<T>>>>;
};

template <class T>
class GenericIfOf final : public InterfaceShape<T>::type {
  using Interface = typename InterfaceShape<T>::type;

 public:
  using Interface::Interface;
};

// ---- Rows ----

template <class V, std::size_t i>
V argumentAt(GenericIf::List const& list, std::vector<ParamSpec> const& params) {
  if (i >= list.size()) GenericIf::throwTypeException(params[i].name);
  V argument = fromGeneric<V>(list[i].get(), params[i].name, params[i].refusedByName);
  if constexpr (ObjectPointer<V>::value) {
    if (!argument && params[i].null == NullArgument::refused) {
      GenericIf::throwTypeException(params[i].name);
    }
  }
  return argument;
}

// Every argument is taken and tested, in order, before anything is called.
template <class... Args, std::size_t... i>
std::tuple<Args...> argumentsOf(GenericIf::List const& list, std::vector<ParamSpec> const& params,
                                String8 const& owner, std::index_sequence<i...>) {
  std::tuple<Args...> arguments{argumentAt<Args, i>(list, params)...};
  if (list.size() > sizeof...(Args)) GenericIf::throwUnknownArgException(owner);
  return arguments;
}

template <class... Args>
std::tuple<Args...> argumentsOf(GenericIf::List const& list, std::vector<ParamSpec> const& params,
                                String8 const& owner) {
  return argumentsOf<Args...>(list, params, owner, std::index_sequence_for<Args...>());
}

template <class T, class V>
class ScalarRow final : public Row<T> {
 public:
  std::function<V(T const&)> get;
  std::function<void(T&, V const&)> set;  // empty: read-only here

  Ptr<GenericIf> op(T* object, RowCall const& call) const override {
    if (call.index) GenericIf::throwBadIndexAttrException(this->name);
    if (call.op.opId == GenericIf::AttributeOp::read) {
      return toGeneric(get(this->target(object, call)), call.isConst);
    }
    if (call.op.opId == GenericIf::AttributeOp::write && set) {
      V const value = fromGeneric<V>(call.value, this->name);
      set(this->target(object, call), value);
      return nullptr;
    }
    GenericIf::throwOpNotSupportedException(this->name, call.op.opId, false);
  }
};

template <class T, class R, class... Args>
class FunctionRow final : public Row<T> {
 public:
  std::function<R(T&, Args const&...)> call;

  Ptr<GenericIf> op(T* object, RowCall const& request) const override {
    if (this->changesObject && request.isConst) {
      GenericIf::throwConstException(GenericIf::constInstanceText);
    }
    if (request.op.opId != GenericIf::AttributeOp::read) {
      GenericIf::throwOpNotSupportedException(this->name, request.op.opId, false);
    }
    auto const arguments =
        argumentsOf<Args...>(argumentList(request.index), this->parameters, this->name);
    T& target = this->target(object, request);
    auto const invoke = [&](Args const&... each) { return call(target, each...); };
    if constexpr (std::is_void_v<R>) {
      std::apply(invoke, arguments);
      return nullptr;
    } else {
      return toGeneric(std::apply(invoke, arguments), request.isConst);
    }
  }
};

// One object that the owner makes from the arguments of a write and holds: read, made, removed.
template <class T, class V>
class InstanceRow final : public Row<T> {
 public:
  std::function<V(T const&)> get;
  std::function<Ptr<GenericIf>(T&, GenericIf::List const&, bool isConst)> make;
  std::function<V(T&)> remove;

  Ptr<GenericIf> op(T* object, RowCall const& call) const override {
    using Op = GenericIf::AttributeOp;
    if (call.index) GenericIf::throwBadIndexAttrException(this->name);
    switch (call.op.opId) {
      case Op::read: return toGeneric(get(this->target(object, call)), call.isConst);
      case Op::write: {
        GenericIf::List const& arguments = argumentList(call.value);
        return make(this->target(object, call), arguments, call.isConst);
      }
      case Op::remove: return toGeneric(remove(this->target(object, call)), call.isConst);
      default: GenericIf::throwOpNotSupportedException(this->name, call.op.opId, false);
    }
  }
};

// A walk over the live collection. It keeps the collection's owner alive, also when it was
// cloned and outlives the walk that it was cloned from. A member reads as it is now, and once it
// has been removed as the walk last saw it.
template <class C>
class CollectionWalk final : public GenericIf::IteratorState {
 public:
  CollectionWalk(C const& collection, typename C::IteratorConst at, Ptr<PtrInterface const> owner)
      : owner_(std::move(owner)), collection_(&collection), at_(std::move(at)) {}

  bool nonNull() const override { return static_cast<bool>(at_); }
  void inc() override {
    if (!at_) return;
    seen_.reset();
    ++at_;
  }
  Ptr<GenericIf> key() const override { return at_ ? toGeneric(at_.key(), true) : nullptr; }
  Ptr<GenericIf> obj(bool isConst) const override {
    if (!at_) return nullptr;
    if (auto const* const live = collection_->find(at_.key())) seen_ = *live;
    return toGeneric(seen_ ? *seen_ : at_.value(), isConst);
  }
  std::unique_ptr<GenericIf::IteratorState> clone() const override {
    auto copy = std::make_unique<CollectionWalk>(*collection_, at_, owner_);
    copy->seen_ = seen_;
    return copy;
  }

 private:
  Ptr<PtrInterface const> owner_;  // null for a collection inside a value
  C const* collection_;            // kept alive by the owner
  typename C::IteratorConst at_;
  mutable std::optional<typename C::mapped_type> seen_;  // the current member as last read
};

template <class T, class C>
class CollectionRow final : public Row<T> {
 public:
  using Key = typename C::key_type;
  using Value = typename C::mapped_type;

  C const& (T::*all)() const = nullptr;
  std::function<Ptr<GenericIf>(T*, RowCall const&)> write;
  std::function<Value(T&, Key const&)> remove;

  Ptr<GenericIf> keyOf(void const* key, bool isConst) const override {
    return toGeneric(*static_cast<Key const*>(key), isConst);
  }

  Ptr<GenericIf> op(T* object, RowCall const& call) const override {
    using Op = GenericIf::AttributeOp;
    switch (call.op.opId) {
      case Op::read: {
        Key const key = fromGeneric<Key>(call.index, this->keyName, this->keyRefusedByName);
        return toGeneric(members(object, call).get(key), call.isConst);
      }
      case Op::count:
        return toGeneric(static_cast<U32>(members(object, call).size()), call.isConst);
      case Op::modCount: return toGeneric(members(object, call).changeStamp(), call.isConst);
      case Op::contains: {
        Key const key = fromGeneric<Key>(call.index, this->keyName, this->keyRefusedByName);
        return toGeneric(members(object, call).contains(key), call.isConst);
      }
      case Op::write:
        if (this->readOnly) break;
        return write(object, call);
      case Op::remove: {
        if (this->readOnly) break;
        Key const key = fromGeneric<Key>(call.index, this->keyName, this->keyRefusedByName);
        return toGeneric(remove(this->target(object, call), key), call.isConst);
      }
      default: break;
    }
    GenericIf::throwOpNotSupportedException(this->name, call.op.opId, false);
  }

  std::unique_ptr<GenericIf::IteratorState> start(T const& object, GenericIf const* key,
                                                  bool keyed) const override {
    C const& collection = (object.*all)();
    Ptr<PtrInterface const> owner;
    if constexpr (std::derived_from<T, PtrInterface>) owner = &object;
    if (!keyed) return std::make_unique<CollectionWalk<C>>(collection, collection.begin(), owner);
    if (!key) GenericIf::throwTypeException(this->keyName);
    return std::make_unique<CollectionWalk<C>>(
        collection,
        collection.iteratorAt(fromGeneric<Key>(key, this->keyName, this->keyRefusedByName)), owner);
  }

 private:
  C const& members(T* object, RowCall const& call) const {
    return (this->target(object, call).*all)();
  }
};

// Registration only: enumerators and the framework's key.
template <class T>
class RegisteredRow final : public Row<T> {
 public:
  Ptr<GenericIf> op(T*, RowCall const&) const override { return nullptr; }
};

// A member function of T that takes `Args`, each by value or by const reference. It can be
// named by an overloaded name: the overload that fits is taken.
template <class T, class R, class... Args>
struct Method {
  std::function<R(T&, Args const&...)> call;

  Method(R (T::*method)(Args const&...))  // NOLINT(google-explicit-constructor)
      : call([method](T& object, Args const&... args) { return (object.*method)(args...); }) {}
  Method(R (T::*method)(Args...))  // NOLINT(google-explicit-constructor)
    requires(!std::is_same_v<void(Args const&...), void(Args...)>)
      : call([method](T& object, Args const&... args) { return (object.*method)(args...); }) {}
  // Where the type has no such member function.
  template <class F>
    requires std::is_invocable_r_v<R, F, T&, Args const&...>
  Method(F f) : call(std::move(f)) {}  // NOLINT(google-explicit-constructor)
};

// One overload of a member function, named by its parameter types, for a row that takes it.
template <class... Args, class T, class R>
constexpr auto overloadOf(R (T::*method)(Args...)) {
  return method;
}

// A value type's constructor, as a function that a list constructor can call.
template <class T, class... Args>
T valueOf(Args... args) {
  return T(std::move(args)...);
}

template <class T, class G>
using ResultOf = std::decay_t<std::invoke_result_t<G, T const&>>;

// The declaration of one type. Each call adds a row; flags() and introspection() change the
// last one where it differs from the default of its kind.
template <class T, class Base = void>
class Describe {
  using Kind = AttrSpec::Kind;
  using Registration = AttrSpec::Registration;

 public:
  explicit Describe(TypeOf<T>& type) : type_(type) {
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::derived_from<T, Base>);
      inheritFrom<Base>();
    }
  }

  // Constructor arguments as registered, with their type texts.
  Describe& constructor(std::initializer_list<ParamName> arguments) {
    for (ParamName const& argument : arguments) {
      type_.constructorParams_.push_back(
          {argument.name, argument.typeText, nullptr, argument.null});
    }
    return *this;
  }

  // Builds from a generic list, one element per constructor argument; an object argument must
  // name an object. A value type's empty list gives its default value, unless it refuses one.
  template <class R, class... Args>
  Describe& listConstructor(R (*factory)(Args...)) {
    MOX_ASSERT(type_.constructorParams_.size() == sizeof...(Args));
    type_.listConstructor_ = [factory, &type = type_](GenericIf::List const& list) {
      if constexpr (shapeOf<T>() == Shape::value) {
        if (list.empty() && !type.refusesEmptyList_) return toGeneric(T(), false);
      }
      auto const arguments =
          argumentsOf<std::decay_t<Args>...>(list, type.constructorParams_, type.name());
      return toGeneric(std::apply(factory, arguments), false);
    };
    return *this;
  }

  // A value type whose list constructor refuses an empty list for want of its first argument,
  // as an entity type's does, where its default value stands for no value.
  Describe& emptyListRefused() {
    type_.refusesEmptyList_ = true;
    return *this;
  }

  // A bit of the type flags that the registration sets, in the order declared.
  Describe& typeFlag(U64 bit) {
    type_.typeFlagBits_.push_back(bit);
    return *this;
  }

  // The registration leaves the type's generic-interface support undeclared, as introspection
  // clients of a type that relies on its base's declaration expect. Its interface works all the
  // same.
  Describe& genericIfSupportUndeclared() {
    type_.declaresGenericIfSupport_ = false;
    return *this;
  }

  // The value attribute of a single-value type.
  Describe& valueAttribute() {
    type_.hasValueAttribute_ = true;
    return *this;
  }

  // Code 100 on attribute 0 compares the held value with the operand.
  Describe& equality() {
    type_.hasEquality_ = true;
    return *this;
  }

  template <class G>
  Describe& parameter(AttributeId id, char const* name, G getter) {
    return scalar(id, name, Kind::parameter, getter, nullptr, {0x220109, 0x40000400}, 2);
  }
  // Read-only here when no setter is given.
  template <class G>
  Describe& stored(AttributeId id, char const* name, G getter) {
    return scalar(id, name, Kind::stored, getter, nullptr, {0x220143, 0x400}, 2);
  }
  template <class G>
  Describe& stored(AttributeId id, char const* name, G getter,
                   std::type_identity_t<Method<T, void, ResultOf<T, G>>> const& setter) {
    return scalar(id, name, Kind::stored, getter, setter.call, {0x220143, 0x400}, 2);
  }
  template <class G>
  Describe& derived(AttributeId id, char const* name, G getter) {
    return scalar(id, name, Kind::derived, getter, nullptr, {0x220001, 0x400}, 0);
  }
  template <class G>
    requires std::invocable<G const&, T const&>
  Describe& constant(AttributeId id, char const* name, G getter) {
    return scalar(id, name, Kind::constant, getter, nullptr, {0x220001, 0x40000410}, 0);
  }
  // A constant given by its value, such as a static member of the type.
  template <class V>
    requires(!std::invocable<V const&, T const&>)
  Describe& constant(AttributeId id, char const* name, V value) {
    return constant(id, name, [value](T const&) { return value; });
  }

  // A function changes its object unless it is a const member, or a callable that takes the
  // object as const.
  template <class Owner, class R, class... Args>
    requires std::derived_from<T, Owner>
  Describe& function(AttributeId id, char const* name, R (Owner::*method)(Args...),
                     std::initializer_list<ParamName> params = {}) {
    return functionRow<R, std::decay_t<Args>...>(
        id, name, params, Effect::changesObject,
        [method](T& object, std::decay_t<Args> const&... args) {
          return (object.*method)(args...);
        });
  }
  template <class Owner, class R, class... Args>
    requires std::derived_from<T, Owner>
  Describe& function(AttributeId id, char const* name, R (Owner::*method)(Args...) const,
                     std::initializer_list<ParamName> params = {}) {
    return functionRow<R, std::decay_t<Args>...>(
        id, name, params, Effect::readsObject,
        [method](T& object, std::decay_t<Args> const&... args) {
          return (object.*method)(args...);
        });
  }

  // A function that the type offers in another form than its reflection does, as a callable
  // `R(T&, Args...)` or `R(T const&, Args...)`: a wrapper with the arguments that a generic
  // caller can give.
  template <class F>
    requires std::is_class_v<F>
  Describe& function(AttributeId id, char const* name, F const& f,
                     std::initializer_list<ParamName> params = {}) {
    return callable(id, name, f, params, &F::operator());
  }

  // A collection of values that carry their key in `keyField`.
  template <class C>
  Describe& members(AttributeId id, char const* name, C const& (T::*all)() const,
                    Method<T, void, typename C::mapped_type> const& put,
                    Method<T, typename C::mapped_type, typename C::key_type> const& remove,
                    char const* keyField) {
    auto& row = collection(id, name, Kind::members, all, remove, keyField);
    row.write = [put, name = row.name](T* object, RowCall const& call) {
      if (call.index) GenericIf::throwBadIndexAttrException(name);
      auto const value = fromGeneric<typename C::mapped_type>(call.value, name);
      put.call(Row<T>::target(object, call), value);
      return Ptr<GenericIf>();
    };
    return *this;
  }

  // A collection of entities that the caller makes; a missing one reaches the setter as null.
  template <class C>
  Describe& entities(AttributeId id, char const* name, C const& (T::*all)() const,
                     Method<T, void, typename C::mapped_type> const& put,
                     Method<T, typename C::mapped_type, typename C::key_type> const& remove,
                     char const* keyField) {
    auto& row = collection(id, name, Kind::entities, all, remove, keyField);
    row.flags = {0x9a20143, 0x400};
    row.write = [put, name = row.name](T* object, RowCall const& call) {
      if (call.index) GenericIf::throwBadIndexAttrException(name);
      auto const entity = fromGeneric<typename C::mapped_type>(call.value, name);
      put.call(Row<T>::target(object, call), entity);
      return Ptr<GenericIf>();
    };
    return *this;
  }

  // A collection that makes its entities from the constructor arguments in `elementArgs`.
  template <class C, class... Args>
  Describe& instantiating(AttributeId id, char const* name, C const& (T::*all)() const,
                          typename C::mapped_type (T::*put)(Args...),
                          Method<T, typename C::mapped_type, typename C::key_type> const& remove,
                          char const* keyField, std::initializer_list<ParamName> elementArgs) {
    auto& row = collection(id, name, Kind::instantiating, all, remove, keyField);
    row.flags = {0x9a20143, 0x10000400};
    row.memberSetting = 0;
    row.parameters = paramsOf<std::decay_t<Args>...>(elementArgs);
    row.write = [put, &row](T* object, RowCall const& call) {
      if (call.index) GenericIf::throwBadIndexAttrException(row.name);
      auto const arguments =
          argumentsOf<std::decay_t<Args>...>(argumentList(call.value), row.parameters, row.name);
      T& owner = Row<T>::target(object, call);
      auto const made = std::apply(
          [&](std::decay_t<Args> const&... each) { return (owner.*put)(each...); }, arguments);
      return toGeneric(made, call.isConst);
    };
    return *this;
  }

  // A map whose values do not carry the key: a write takes the key in the index.
  template <class C>
  Describe& map(AttributeId id, char const* name, C const& (T::*all)() const,
                Method<T, void, typename C::key_type, typename C::mapped_type> const& put,
                Method<T, typename C::mapped_type, typename C::key_type> const& remove) {
    auto& row = collection(id, name, Kind::map, all, remove, nullptr);
    row.registration = Registration::plain;
    row.introspection = 2;
    row.write = [put, &row](T* object, RowCall const& call) {
      auto const key =
          fromGeneric<typename C::key_type>(call.index, row.keyName, row.keyRefusedByName);
      auto const value = fromGeneric<typename C::mapped_type>(call.value, row.name);
      put.call(Row<T>::target(object, call), key, value);
      return Ptr<GenericIf>();
    };
    return *this;
  }

  // One object that the owner makes with `make` from `args` (a write carries them as a list, all
  // taken before `make` runs), holds, and gives up with `remove`.
  template <class G, class R, class... Args>
  Describe& instance(AttributeId id, char const* name, G getter, R (T::*make)(Args...),
                     Method<T, ResultOf<T, G>> const& remove,
                     std::initializer_list<ParamName> args = {}) {
    using V = ResultOf<T, G>;
    auto& row = add<InstanceRow<T, V>>(id, name, Kind::instance, {0x8220103, 0x10000400}, 2);
    row.registration = Registration::function;
    row.type = &typeOf<typename ObjectOrValue<V>::type>;
    row.parameters = paramsOf<std::decay_t<Args>...>(args);
    row.get = [getter](T const& object) -> V { return std::invoke(getter, object); };
    row.make = [make, &row](T& object, GenericIf::List const& list, bool isConst) {
      auto const arguments = argumentsOf<std::decay_t<Args>...>(list, row.parameters, row.name);
      auto const made = std::apply(
          [&](std::decay_t<Args> const&... each) { return (object.*make)(each...); }, arguments);
      return toGeneric(made, isConst);
    };
    row.remove = remove.call;
    return *this;
  }

  template <class Key>
  Describe& frameworkKey(char const* name = "fwkKey") {
    return registeredOnly(0, name, Kind::frameworkKey, &typeOf<Key>, {0x200001, 0x400});
  }

  // The framework's own members of a state machine, which it answers itself: the activity it runs
  // on, and its two switches. Registered with number 0; the dispatch does not know them.
  Describe& frameworkActivity() {
    return registeredOnly(0, "moxFwkActivity", Kind::framework, &Builtin<ActivityConfig>::_fwkType,
                          {0x8000001, 0x400});
  }
  Describe& frameworkSwitches() {
    frameworkFunction("hasNotificationActiveIs", {"hasNotificationActiveIs", "bool"});
    return frameworkFunction("moxDoZombieReactors", {"on", "bool"});
  }

  // Reflection may look into the last collection but neither write nor remove a member.
  Describe& readOnly() {
    MOX_ASSERT(last().isCollection());
    last().readOnly = true;
    return *this;
  }

  // The last row refuses a key that is missing or of another type under its own name.
  Describe& keysRefusedByName() {
    last().keyName = last().name;
    last().keyRefusedByName = true;
    return *this;
  }
  // The constructor's arguments of another type are refused under their names.
  Describe& argumentsRefusedByName() {
    for (ParamSpec& parameter : type_.constructorParams_) parameter.refusedByName = true;
    return *this;
  }
  Describe& flags(U32 low, U32 high) {
    last().flags = {low, high};
    return *this;
  }
  Describe& introspection(MoxAttr::MoxAttrIntrospectionFlags flags) {
    last().introspection = flags;
    return *this;
  }
  // Registered in one call, like a stored attribute.
  Describe& plain() {
    last().registration = Registration::plain;
    return *this;
  }

 private:
  AttrSpec& last() {
    MOX_ASSERT(!type_.rows_.empty());
    return *type_.rows_.back();
  }

  template <class Row>
  Row& add(AttributeId id, char const* name, Kind kind, MoxAttr::AttrFlags flags,
           MoxAttr::MoxAttrIntrospectionFlags introspection) {
    auto row = std::make_unique<Row>();
    row->id = id;
    row->name = name;
    row->kind = kind;
    row->flags = flags;
    row->introspection = introspection;
    Row& added = *row;
    type_.rows_.push_back(std::move(row));
    return added;
  }

  template <class G, class Set>
  Describe& scalar(AttributeId id, char const* name, Kind kind, G getter, Set const& setter,
                   MoxAttr::AttrFlags flags, MoxAttr::MoxAttrIntrospectionFlags introspection) {
    using V = ResultOf<T, G>;
    auto& row = add<ScalarRow<T, V>>(id, name, kind, flags, introspection);
    row.type = &typeOf<typename ObjectOrValue<V>::type>;
    row.get = [getter](T const& object) -> V { return std::invoke(getter, object); };
    if constexpr (!std::is_null_pointer_v<Set>) row.set = setter;
    return *this;
  }

  enum class Effect { readsObject, changesObject };

  template <class R, class... Args, class Call>
  Describe& functionRow(AttributeId id, char const* name, std::initializer_list<ParamName> params,
                        Effect effect, Call const& call) {
    auto& row = add<FunctionRow<T, R, Args...>>(id, name, Kind::function, {0x20001, 0x400}, 8);
    row.registration = Registration::function;
    row.changesObject = effect == Effect::changesObject;
    if constexpr (std::is_void_v<R>) {
      row.type = &Builtin<void*>::_fwkType;
    } else {
      row.type = &typeOf<typename ObjectOrValue<R>::type>;
    }
    row.parameters = paramsOf<Args...>(params);
    row.call = call;
    return *this;
  }

  template <class F, class Object, class R, class... Args>
    requires std::same_as<std::remove_const_t<Object>, T>
  Describe& callable(AttributeId id, char const* name, F const& f,
                     std::initializer_list<ParamName> params, R (F::*)(Object&, Args...) const) {
    Effect const effect = std::is_const_v<Object> ? Effect::readsObject : Effect::changesObject;
    return functionRow<R, std::decay_t<Args>...>(
        id, name, params, effect,
        [f](T& object, std::decay_t<Args> const&... args) { return f(object, args...); });
  }

  template <class C, class Remove>
  CollectionRow<T, C>& collection(AttributeId id, char const* name, Kind kind,
                                  C const& (T::*all)() const, Remove const& remove,
                                  char const* keyField) {
    auto& row = add<CollectionRow<T, C>>(id, name, kind, {0x1a20143, 0x400}, 0x22);
    row.registration = Registration::keyed;
    row.type = &typeOf<typename ObjectOrValue<typename C::mapped_type>::type>;
    row.keyType = &typeOf<typename C::key_type>;
    row.keyField = keyField ? keyField : "";
    row.keyName = keyField ? keyField : "mox_index";
    row.all = all;
    row.remove = remove.call;
    return row;
  }

  Describe& registeredOnly(AttributeId id, char const* name, Kind kind, MoxType* (*type)(),
                           MoxAttr::AttrFlags flags) {
    auto& row = add<RegisteredRow<T>>(id, name, kind, flags, 0);
    row.type = type;
    return *this;
  }

  Describe& frameworkFunction(char const* name, ParamName const& parameter) {
    auto& row = add<RegisteredRow<T>>(0, name, Kind::framework, {0x1, 0x400}, 8);
    row.registration = Registration::function;
    row.type = &Builtin<void*>::_fwkType;
    row.parameters.push_back({parameter.name, parameter.typeText});
    return *this;
  }

  template <class... Args>
  static std::vector<ParamSpec> paramsOf(std::initializer_list<ParamName> names) {
    MOX_ASSERT(names.size() == sizeof...(Args));
    std::vector<ParamSpec> params;
    MoxType* (*const types[])() = {&typeOf<typename ObjectOrValue<Args>::type>..., nullptr};
    std::size_t i = 0;
    for (ParamName const& name : names) {
      params.push_back({name.name, name.typeText, types[i++], name.null});
    }
    return params;
  }

  template <class B>
  void inheritFrom() {
    type_.baseDispatch_ = [](T* object, RowCall const& call) {
      return described<B>().dispatch(object, call);
    };
    type_.baseStart_ = [](T const& object, AttributeId id, GenericIf const* key, bool keyed) {
      return described<B>().start(object, id, key, keyed);
    };
  }

  template <class V>
  struct ObjectOrValue {
    using type = V;
  };
  template <class V>
    requires ObjectPointer<V>::value
  struct ObjectOrValue<V> {
    using type = std::remove_const_t<typename ObjectPointer<V>::Object>;
  };

  TypeOf<T>& type_;
};

// The declaration of an enumeration: its enumerators, registered with their values.
template <class T>
class DescribeEnumeration {
 public:
  explicit DescribeEnumeration(TypeOf<T>& type) : type_(type) {}

  // A bit of the type flags that the registration sets before the one of every enumeration.
  DescribeEnumeration& typeFlag(U64 bit) {
    type_.typeFlagBits_.push_back(bit);
    return *this;
  }

  DescribeEnumeration& valueAttribute() {
    type_.hasValueAttribute_ = true;
    return *this;
  }

  DescribeEnumeration& enumerator(char const* name, T value) {
    auto row = std::make_unique<RegisteredRow<T>>();
    row->id = static_cast<AttributeId>(value);
    row->name = name;
    row->kind = AttrSpec::Kind::enumerator;
    row->flags = {0x20001, 0x40200400};
    row->type = &typeOf<T>;
    type_.rows_.push_back(std::move(row));
    return *this;
  }

 private:
  TypeOf<T>& type_;
};

template <class T, class Base>
using DescribeOf = std::conditional_t<std::is_enum_v<T>, DescribeEnumeration<T>, Describe<T, Base>>;

// ---- TypeOf ----

// An enumeration comes with the one attribute that the framework gives it, `value`.
template <class T>
TypeOf<T>::TypeOf(String8 name, MoxType const* base)
    : Described(std::move(name), base, shapeOf<T>(), objectSizeOf()) {
  if constexpr (shapeOf<T>() == Shape::enumeration) {
    attrScope().memberIs(
        make<MoxAttr>("value", this, this, MoxAttr::AttrFlags{}, EnumIf<T>::valueAttr));
  }
}

template <class T>
Ptr<GenericIf> TypeOf<T>::dispatch(T* object, Call const& call) const {
  if (Row<T> const* const row = rowFor(call.op.attributeId)) return row->op(object, call);
  if (baseDispatch_) return baseDispatch_(object, call);
  GenericIf::throwUnknownAttrException(call.type->name());
}

template <class T>
std::unique_ptr<GenericIf::IteratorState> TypeOf<T>::start(T const& object, AttributeId id,
                                                           GenericIf const* key, bool keyed) const {
  if (Row<T> const* const row = rowFor(id); row && row->isCollection()) {
    return row->start(object, key, keyed);
  }
  if (baseStart_) return baseStart_(object, id, key, keyed);
  GenericIf::throwUnknownAttrException(name());
}

template <class T>
Ptr<GenericIf> TypeOf<T>::genericIf(void const* value, bool isConst) const {
  if constexpr (shapeOf<T>() == Shape::value || shapeOf<T>() == Shape::enumeration) {
    Ptr<GenericIf> const made =
        make<GenericIfOf<T>>(value ? *static_cast<T const*>(value) : T(), isConst);
    made->hasNotificationActiveIs(true);
    return made;
  } else {
    return MoxType::genericIf(value, isConst);
  }
}

template <class T>
Ptr<GenericIf> TypeOf<T>::genericIf(GenericIf const* arguments, bool isConst) const {
  if (!listConstructor_) return MoxType::genericIf(arguments, isConst);
  return listConstructor_(argumentList(arguments));
}

// A value parses from its whole text; an entity's text names an existing one.
template <class T>
Ptr<GenericIf> TypeOf<T>::genericIf(String8 const& text, bool isConst) const {
  if constexpr (shapeOf<T>() == Shape::value || shapeOf<T>() == Shape::enumeration) {
    if constexpr (requires(TextPosition& it) { TextForm<T>::parse(it, it); }) {
      T const value = strepToValue<T>(text);
      return genericIf(static_cast<void const*>(&value), isConst);
    } else {
      return MoxType::genericIf(text, isConst);
    }
  } else {
    NamedObject const named = objectNamed(text);
    auto* const object = dynamic_cast<T*>(named.object.get());
    if (named.object && !object) cannotConvert(text, name());
    needEnd(text.begin() + static_cast<std::ptrdiff_t>(named.end), text);
    return genericIf_(object, isConst);
  }
}

template <class T>
Ptr<GenericIf> TypeOf<T>::genericIf_(PtrInterface* object, bool isConst) const {
  if constexpr (shapeOf<T>() == Shape::entity) {
    Ptr<GenericIf> const made = make<GenericIfOf<T>>(Ptr<T>(dynamic_cast<T*>(object)), isConst);
    made->hasNotificationActiveIs(true);
    return made;
  } else if constexpr (shapeOf<T>() == Shape::object) {
    Ptr<GenericIf> const made = make<GenericIfOf<T>>(dynamic_cast<T*>(object), isConst);
    made->hasNotificationActiveIs(true);
    return made;
  } else {
    return MoxType::genericIf_(object, isConst);
  }
}

// ---- The interfaces' operations ----

// A walk over collection `id` of the object that `self` stands for, from its first member or from
// `key`. An interface on no object has nothing to walk.
template <class T>
GenericIf::AttributeIteratorConst walkOf(GenericIf const& self, T const* object, AttributeId id,
                                         GenericIf const* key, bool keyed) {
  if (!object) GenericIf::throwTypeException(self.type()->name());
  return {&self, id, described<T>().start(*object, id, key, keyed)};
}

// The registered attributes, the inherited copies among them; then the framework's answer.
AttributeId registeredAttributeId(MoxType const& type, String8 const& name);

template <class T>
AttributeId ValueIf<T>::attributeId(String8 const& name) const {
  AttributeId const id = registeredAttributeId(*type(), name);
  return id != noAttribute ? id : GenericIf::attributeId(name);
}

template <class T>
Ptr<GenericIf> ValueIf<T>::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                                       Ptr<GenericIf> const& value) {
  if (op.modifies() && isConst()) throwConstException(constInstanceText);
  TypeOf<T> const& description = described<T>();
  if constexpr (std::equality_comparable<T>) {
    if (op.attributeId == 0 && op.opId == AttributeOp::equals && description.hasEquality()) {
      return toGeneric(value_ == fromGeneric<T>(index.get(), "moxOpArg"), isConst());
    }
  }
  return description.dispatch(&value_, {op, index.get(), value.get(), isConst(), type()});
}

template <class T>
GenericIf::AttributeIteratorConst ValueIf<T>::attributeIteratorConst(AttributeId id) const {
  return walkOf(*this, &value_, id, nullptr, false);
}

template <class T>
GenericIf::AttributeIteratorConst ValueIf<T>::attributeIteratorKeyConst(
    AttributeId id, Ptr<GenericIf const> const& key) const {
  return walkOf(*this, &value_, id, key.get(), true);
}

template <class T>
AttributeId ObjectIf<T>::attributeId(String8 const& name) const {
  AttributeId const id = registeredAttributeId(*type(), name);
  return id != noAttribute ? id : GenericIfPtrInterface::attributeId(name);
}

template <class T>
Ptr<GenericIf> ObjectIf<T>::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                                        Ptr<GenericIf> const& value) {
  if (op.modifies() && isConst()) throwConstException(constInstanceText);
  return described<T>().dispatch(obj(), {op, index.get(), value.get(), isConst(), type()});
}

template <class T>
GenericIf::AttributeIteratorConst ObjectIf<T>::attributeIteratorConst(AttributeId id) const {
  return walkOf(*this, obj(), id, nullptr, false);
}

template <class T>
GenericIf::AttributeIteratorConst ObjectIf<T>::attributeIteratorKeyConst(
    AttributeId id, Ptr<GenericIf const> const& key) const {
  return walkOf(*this, obj(), id, key.get(), true);
}

template <class T>
AttributeId EntityIf<T>::attributeId(String8 const& name) const {
  AttributeId const id = registeredAttributeId(*type(), name);
  return id != noAttribute ? id : GenericIfEntity::attributeId(name);
}

template <class T>
Ptr<GenericIf> EntityIf<T>::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                                        Ptr<GenericIf> const& value) {
  if (op.modifies() && isConst()) throwConstException(constInstanceText);
  Ptr<T> const holder = obj();  // a handler may release the entity meanwhile
  return described<T>().dispatch(holder.get(), {op, index.get(), value.get(), isConst(), type()});
}

template <class T>
GenericIf::AttributeIteratorConst EntityIf<T>::attributeIteratorConst(AttributeId id) const {
  return walkOf(*this, obj(), id, nullptr, false);
}

template <class T>
GenericIf::AttributeIteratorConst EntityIf<T>::attributeIteratorKeyConst(
    AttributeId id, Ptr<GenericIf const> const& key) const {
  return walkOf(*this, obj(), id, key.get(), true);
}

// A change heard by the adapter: delivered at once, or taken for later.
template <class T>
void EntityIf<T>::entry(AttributeId id, void const* key) {
  AttrSpec const* const row = described<T>().rowOf(id);
  if (!row || !row->notifies()) return;
  if (!key) {
    if (moxOnAttribute(id, nullptr)) return;
    actsm();
    onAttribute(id);
    return;
  }
  keyedEntry(id, row->keyOf(key, isConst()));
}

template <class T>
void EntityIf<T>::keyedEntry(AttributeId id, Ptr<GenericIf> const& key) {
  PendingSlot& slot = adapter_->slot(id);
  slot.key = key;
  if (moxOnAttribute(id, &slot.count)) return;
  actsm();
  onAttribute(id, key);
}

// The replay of what waited. Each level delivers its own attributes in declaration order after
// its base's, with one redispatch between two deliveries.
template <class T>
void EntityIf<T>::handleNotification(ActivityConfig*) {
  AttributeId const code = pendingCode();
  pendingCodeIs(0);
  replay(&described<T>(), code, actsm());
}

template <class T>
void EntityIf<T>::replay(Described const* level, AttributeId code, ActivitySm* sm) {
  if (!level) return;
  if (AttrSpec const* const row = level->ownRow(code); row && row->notifies()) {
    if (row->isCollection()) {
      deliver(*row, false);
    } else {
      entry(code, nullptr);
    }
    return;
  }
  replay(level->describedBase(), code, sm);
  if (code != severalPending && code != allPending) return;
  for (auto const& row : level->rows()) {
    if (!row->notifies()) continue;
    redispatch(sm);
    if (row->isCollection()) {
      deliver(*row, code == allPending);
    } else {
      entry(row->id, nullptr);
    }
  }
}

template <class T>
void EntityIf<T>::deliver(AttrSpec const& row, bool all) {
  PendingSlot& slot = adapter_->slot(row.id);
  U8 const pending = std::exchange(slot.count, 0);
  if (all || pending >= 2) {
    onAttribute(row.id);
  } else if (pending == 1) {
    Ptr<GenericIf> const key = slot.key;
    keyedEntry(row.id, key);
  }
}

}  // namespace Mox
