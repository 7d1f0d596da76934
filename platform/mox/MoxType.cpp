/*
 * Describes types at run time: a descriptor holds its base, attributes and constructor arguments,
 * and a registry finds descriptors by qualified name. Attributes are kept twice, in an ordered
 * queue and by name in the type's scope, and attributeQEnq() keeps the two in step. The default
 * conversions to a generic interface throw. objectNamed() resolves a path at the start of a text
 * to an entity.
 */
#include "mox/MoxType.h"

#include <cctype>

#include "mox/Concat.h"
#include "mox/Dir.h"
#include "mox/Exception.h"

namespace Mox {

MoxAttr::MoxAttr(String8 name, MoxType const* owner, MoxType const* type, AttrFlags flags,
                 AttributeId id)
    : name_(std::move(name)), owner_(owner), type_(type), flags_(flags), id_(id) {}

void MoxAttr::parameterTypeQEnq(String8 typeName) {
  if (parameters_.empty() || !parameters_.back().second.empty()) parameters_.emplace_back();
  parameters_.back().second = std::move(typeName);
}

// Gives the description another owner. The key attribute is shared, and the copy starts without
// members.
Ptr<MoxAttr> MoxAttr::copyFor(MoxType const* owner) const {
  Ptr<MoxAttr> const copy = make<MoxAttr>(name_, owner, type_, flags_, id_);
  copy->keyType_ = keyType_;
  copy->keyAttr_ = keyAttr_;
  copy->keyName_ = keyName_;
  copy->introspectionFlags_ = introspectionFlags_;
  copy->parameters_ = parameters_;
  copy->memberSetting_ = memberSetting_;
  return copy;
}

Ptr<MoxAttr> MoxAttr::attr(String8 const& name) const {
  auto const member = members_.find(name);
  return member == members_.end() ? nullptr : member->second;
}

Ptr<MoxAttr> MoxAttr::attrIs(String8 const& name, MoxType const* type,
                             Ptr<MoxAttr const> const& keyAttr, Ptr<MoxAttr const> const&,
                             AttrFlags flags, AttributeId id) {
  Ptr<MoxAttr> const made = make<MoxAttr>(name, owner_, type, flags, id);
  made->keyAttr_ = keyAttr;
  memberIs(made);
  return made;
}

void MoxAttr::attrDel(String8 const& name) { members_.erase(name); }

void MoxAttr::memberIs(Ptr<MoxAttr> const& member) { members_[member->name()] = member; }

MoxType::MoxType(String8 name, MoxType const*, MoxType const* base, MoxTypeFlags flags)
    : name_(std::move(name)),
      base_(base),
      typeFlags_(flags),
      attrScope_(make<MoxAttr>(name_, this, this, MoxAttr::AttrFlags{}, 0)) {}

bool MoxType::isA(MoxType const* expected) const {
  // Starts at this type, so a type is itself; a null expected gives false, as the walk stops
  // before comparing it.
  for (MoxType const* type = this; type; type = type->base_) {
    if (type == expected) return true;
  }
  return false;
}

namespace {

// Built on first use, so that types can register during static initialisation in any order. It
// holds plain pointers: a registered type must stay alive while it can be looked up.
std::map<String8, MoxType*>& typeNodes() {
  static std::map<String8, MoxType*> nodes;
  return nodes;
}

}  // namespace

void MoxType::typeNodeIs(MoxType* type, String8 const& qualifiedName) {
  type->qualifiedName_ = qualifiedName;
  typeNodes()[qualifiedName] = type;
}

MoxType* MoxType::typeNode(String8 const& qualifiedName) {
  auto const node = typeNodes().find(qualifiedName);
  return node == typeNodes().end() ? nullptr : node->second;
}

void MoxType::constructorArgNameQEnq(String8 name) {
  constructorArgs_.emplace_back(std::move(name), String8());
}

void MoxType::constructorArgTypeQEnq(String8 typeName) {
  // A type completes the last pair if that still lacks one, else it starts a pair without a name:
  // the name "a" followed by types "U32" and "bool" gives ("a", "U32") and ("", "bool").
  if (constructorArgs_.empty() || !constructorArgs_.back().second.empty()) {
    constructorArgs_.emplace_back();
  }
  constructorArgs_.back().second = std::move(typeName);
}

// An attribute of the same name leaves the queue: the later description wins.
void MoxType::attributeQEnq(Ptr<MoxAttr> const& attr) {
  // With a and b queued, a new a gives b, a: it moves to the end, while memberIs() replaces the
  // old one in the scope.
  std::erase_if(attributeQueue_,
                [&](Ptr<MoxAttr> const& queued) { return queued->name() == attr->name(); });
  attributeQueue_.push_back(attr);
  attrScope_->memberIs(attr);
}

String8 MoxType::attributeName(AttributeId) const { return {}; }

Ptr<GenericIf> MoxType::genericIf(void const*, bool) const { noConversion("a value"); }

Ptr<GenericIf> MoxType::genericIf(GenericIf const*, bool) const { noConversion("a list"); }

Ptr<GenericIf> MoxType::genericIf(String8 const&, bool) const { noConversion("a text"); }

Ptr<GenericIf> MoxType::genericIf_(PtrInterface*, bool) const { noConversion("an object"); }

Ptr<GenericIf> MoxType::genericIf(PtrInterface* object, bool isConst) {
  return object ? object->fwkType()->genericIf_(object, isConst) : nullptr;
}

void MoxType::noConversion(char const* from) const {
  throw NoImplementationException(concat("no conversion of ", from, " to ", name_));
}

NamedObject objectNamed(String8 const& text) {
  Ptr<Entity> found = root();
  std::size_t at = 0;
  while (at < text.size() && text[at] == '/') {
    // With "/a/b rest", the first turn looks up "a" and stops at 2, the second "b" and stops at 4,
    // where the blank ends the path.
    std::size_t const end = text.find_first_of("/ \t\n", at + 1);
    std::size_t const stop = end == String8::npos ? text.size() : end;
    // Once found is null it stays null, but the scan goes on, so the position returned still
    // covers the whole path.
    Ptr<Dir const> const dir = found ? dynamicCast<Dir const>(Ptr<Entity const>(found)) : nullptr;
    found = dir ? dir->entity(text.substr(at + 1, stop - at - 1)) : nullptr;
    at = stop;
  }
  // A text without a leading slash names nothing; without this test it would yield the root.
  return {at == 0 ? nullptr : found, at};
}

void cannotConvert(String8 const& text, String8 const& typeName) {
  throw ConversionException(concat("cannot convert '", text, "' to ", typeName));
}

}  // namespace Mox
