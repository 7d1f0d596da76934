// The framework's own descriptors: the plain C++ types, PtrInterface, Entity and Dir. They have
// no attributes of their own; the described types below them do.

#include "mox/Clock.h"
#include "mox/Describe.h"
#include "mox/Dir.h"

namespace Mox {
namespace {

template <class T>
MoxType* frameworkType(char const* name, char const* qualifiedName, MoxType* base) {
  auto* const made = new TypeOf<T>(name, base);
  made->referencesLeak();
  MoxType::typeNodeIs(made, qualifiedName);
  if (base) base->derivedTypeQEnq(made);
  return made;
}

}  // namespace

template <>
MoxType* Builtin<bool>::_fwkType() {
  static MoxType* const type = frameworkType<bool>("bool", "bool", nullptr);
  return type;
}

template <>
MoxType* Builtin<U8>::_fwkType() {
  static MoxType* const type = frameworkType<U8>("U8", "U8", nullptr);
  return type;
}

template <>
MoxType* Builtin<U16>::_fwkType() {
  static MoxType* const type = frameworkType<U16>("U16", "U16", nullptr);
  return type;
}

template <>
MoxType* Builtin<U32>::_fwkType() {
  static MoxType* const type = frameworkType<U32>("U32", "U32", nullptr);
  return type;
}

template <>
MoxType* Builtin<U64>::_fwkType() {
  static MoxType* const type = frameworkType<U64>("U64", "U64", nullptr);
  return type;
}

template <>
MoxType* Builtin<S32>::_fwkType() {
  static MoxType* const type = frameworkType<S32>("int", "int", nullptr);
  return type;
}

template <>
MoxType* Builtin<double>::_fwkType() {
  static MoxType* const type = frameworkType<double>("double", "double", nullptr);
  return type;
}

template <>
MoxType* Builtin<String8>::_fwkType() {
  static MoxType* const type = frameworkType<String8>("String8", "Mox::String8", nullptr);
  return type;
}

template <>
MoxType* Builtin<U8*>::_fwkType() {
  static MoxType* const type = frameworkType<U8*>("U8*", "U8*", nullptr);
  return type;
}

template <>
MoxType* Builtin<void*>::_fwkType() {
  static MoxType* const type = frameworkType<void*>("void*", "void*", nullptr);
  return type;
}

// No generic object stands for the loop: the type only names what a framework member holds.
template <>
MoxType* Builtin<ActivityConfig>::_fwkType() {
  static MoxType* const type = [] {
    auto* const made = new MoxType("ActivityConfig", nullptr, nullptr, {});
    made->referencesLeak();
    MoxType::typeNodeIs(made, "Mox::ActivityConfig");
    return made;
  }();
  return type;
}

MoxType* PtrInterface::_fwkType() {
  static MoxType* const type =
      frameworkType<PtrInterface>("PtrInterface", "Mox::PtrInterface", nullptr);
  return type;
}

MoxType* Clock::_fwkType() {
  static MoxType* const type =
      frameworkType<Clock>("Clock", "Mox::Clock", PtrInterface::_fwkType());
  return type;
}

MoxType* Entity::_fwkType() {
  static MoxType* const type =
      frameworkType<Entity>("Entity", "Mox::Entity", PtrInterface::_fwkType());
  return type;
}

MoxType* Dir::_fwkType() {
  static MoxType* const type = frameworkType<Dir>("Dir", "Mox::Dir", Entity::_fwkType());
  return type;
}

Ptr<Dir> const& root() {
  static Ptr<Dir> const dir = make<Dir>("");
  return dir;
}

String8 Entity::attributeString(AttributeId id) const { return fwkType()->attributeName(id); }

Described::Described(String8 name, MoxType const* base, Shape shape, std::size_t objectSize)
    : MoxType(std::move(name), nullptr, base, {}), shape_(shape), objectSize_(objectSize) {}

AttrSpec const* Described::ownRow(AttributeId id) const {
  for (auto const& row : rows_) {
    if (row->id == id && !row->isRegisteredOnly()) return row.get();
  }
  return nullptr;
}

AttrSpec const* Described::rowOf(AttributeId id) const {
  if (AttrSpec const* const row = ownRow(id)) return row;
  Described const* const base = describedBase();
  return base ? base->rowOf(id) : nullptr;
}

String8 Described::attributeName(AttributeId id) const {
  if (AttrSpec const* const row = ownRow(id)) return row->name;
  return base() ? base()->attributeName(id) : String8();
}

AttributeId registeredAttributeId(MoxType const& type, String8 const& name) {
  Ptr<MoxAttr> const attr = type.attrScope().attr(name);
  return attr ? attr->id() : GenericIf::noAttribute;
}

}  // namespace Mox
