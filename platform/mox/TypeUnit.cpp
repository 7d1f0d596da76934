/*
 * Registers a unit's types by replaying their descriptions to the introspection reactor.
 * `registerTypes` first sees to it that the descriptors exist and have their names, then walks the
 * types in order, opening and closing namespaces around them. For each it calls `registerType`,
 * which passes on flags, constructor parameters, copies of the base's attributes and, through
 * `registerRow`, the type's own. `load` makes the descriptors and type nodes, looks up the
 * attributes and ends with `registerTypes`.
 */
#include "mox/TypeUnit.h"

#include <algorithm>
#include <string_view>

namespace Mox {
namespace {

// "Hardware::Pelo::AradTcam::BankMap" lies in Hardware, Pelo, AradTcam.
std::vector<String8> namespaceOf(std::string_view qualifiedName) {
  std::vector<String8> components;
  for (std::size_t end = qualifiedName.find("::"); end != std::string_view::npos;
       end = qualifiedName.find("::")) {
    components.emplace_back(qualifiedName.substr(0, end));
    qualifiedName.remove_prefix(end + 2);
  }
  return components;
}

// A bit that was clear makes the type apply its constraints again.
void typeFlagIs(MoxType& type, U64 bit) {
  if (type.typeFlags().word & bit) return;
  type.typeFlagsIs({type.typeFlags().word | bit});
  type.typeFlagsDoEmbeddedWriteConstraints();
}

}  // namespace

// A text given in the declaration wins; with neither a text nor a descriptor getter the result is
// empty. The plain name stands in for a type that has no qualified name.
String8 ParamSpec::text() const {
  if (!typeText.empty() || !type) return typeText;
  MoxType const* const described = type();
  return described->qualifiedName().empty() ? described->name() : described->qualifiedName();
}

void TypeUnit::registerTypes() {
  if (registered_) return;
  Ptr<IntrospectionReactor> const reactor = IntrospectionReactor::global();
  if (!reactor->active()) return;
  // Set before the descriptors are requested, because `TypeUnit::type` calls `registerTypes`
  // again, and that nested call has to return at once. While introspection is inactive the flag
  // stays clear, so a later call can still register.
  registered_ = true;

  // Every descriptor exists before the first type is described, in the order of the names.
  std::vector<Entry> byName = types_;
  std::ranges::sort(byName, [](Entry const& a, Entry const& b) {
    return std::string_view(a.qualifiedName) < b.qualifiedName;
  });
  for (Entry const& entry : byName) {
    MoxType* const type = entry.type();
    if (type->qualifiedName().empty()) MoxType::typeNodeIs(type, entry.qualifiedName);
  }

  std::vector<String8> open;
  for (Entry const& entry : types_) {
    std::vector<String8> const scope = namespaceOf(entry.qualifiedName);
    if (scope != open) {
      // All open namespaces are closed and the new ones opened from the top, even if they share a
      // prefix: going from Hardware::Pelo to Hardware::Pelo::AradTcam takes two exits and three
      // entries.
      for (std::size_t i = 0; i < open.size(); ++i) reactor->handleScopeExit();
      for (String8 const& component : scope) reactor->handleNameSpace(component.c_str());
      open = scope;
    }
    registerType(*reactor, static_cast<Described&>(*entry.type()));
  }
  for (std::size_t i = 0; i < open.size(); ++i) reactor->handleScopeExit();
}

void TypeUnit::load() {
  for (Entry const& entry : types_) {
    MoxType::typeNodeIs(entry.type(), entry.qualifiedName);
    for (String8 const& name : ownAttributeNames(*entry.type()))
      entry.type()->attrScope().attr(name);
  }
  // Returns at once if a request for a descriptor above has already run the registration.
  registerTypes();
}

std::vector<String8> TypeUnit::ownAttributeNames(MoxType const& type) {
  auto const& described = static_cast<Described const&>(type);
  std::vector<String8> names;
  if (described.shape() == Shape::value) return names;
  for (auto const& row : described.rows()) names.push_back(row->name);
  return names;
}

void TypeUnit::registerType(IntrospectionReactor& reactor, Described& type) {
  MoxType const* const base = type.base();
  reactor.handleType(&type, base);
  type.sizeIs(type.objectSize());
  if (type.shape() == Shape::value || type.shape() == Shape::enumeration) type.isValueIs(true);
  if (type.shape() == Shape::entity) type.isEntityIs(true);
  for (U64 const bit : type.typeFlagBits()) typeFlagIs(type, bit);
  if (type.shape() == Shape::enumeration) typeFlagIs(type, MoxType::embeddedWriteConstraintsFlag);
  if (type.declaresGenericIfSupport()) type.hasGenericIfSupportIs(true);
  for (ParamSpec const& argument : type.constructorParams()) {
    type.constructorArgNameQEnq(argument.name);
    type.constructorArgTypeQEnq(argument.text());
  }
  if (base) {
    // The base's queue is copied as it stands now, so a base in the same unit must come earlier
    // among the types. The queue already holds the copies that the base itself inherited, so there
    // is no need to climb further.
    for (Ptr<MoxAttr> const& inherited : base->attributeQueue()) {
      Ptr<MoxAttr> const copy = inherited->copyFor(&type);
      type.attributeQEnq(copy);
      reactor.handleAttr(copy.get());
      reactor.handleAttrContextExit();
    }
  }
  for (auto const& row : type.rows()) registerRow(reactor, type, *row);
  // Looked up by name, so this has to follow the rows.
  if (type.hasValueAttribute()) type.valAttrIs(type.attrScope().attr("value"));
  reactor.handleScopeExit();
}

void TypeUnit::registerRow(IntrospectionReactor& reactor, Described& type, AttrSpec const& row) {
  MoxType const* const attrType = row.type ? row.type() : nullptr;
  // A plain row is handed over in one call; its parameters, key field and member setting are not
  // read.
  if (row.registration == AttrSpec::Registration::plain) {
    reactor.defNoninstantiatingAttr(&type, row.name, attrType,
                                    row.keyType ? row.keyType() : nullptr, row.flags,
                                    row.introspection, row.id);
    return;
  }
  MoxAttr& scope = type.attrScope();
  scope.attrDel(row.name);
  bool const keyed = row.registration == AttrSpec::Registration::keyed;
  Ptr<MoxAttr const> const keyAttr = keyed ? scope.attr(row.keyField) : nullptr;
  Ptr<MoxAttr> const attr = scope.attrIs(row.name, attrType, keyAttr, nullptr, row.flags, row.id);
  if (keyed) attr->keyTypeIs(row.keyType());
  for (ParamSpec const& parameter : row.parameters) {
    attr->parameterNameQEnq(parameter.name);
    attr->parameterTypeQEnq(parameter.text());
  }
  if (keyed) attr->keyNameIs(row.keyField);
  if (row.memberSetting) attr->memberSettingIs(*row.memberSetting);
  attr->introspectionFlagsIs(row.introspection);
  // Queued and shown to the reactor only after its key, parameters and flags are filled in.
  type.attributeQEnq(attr);
  reactor.handleAttr(attr.get());
  reactor.handleAttrContextExit();
}

}  // namespace Mox
