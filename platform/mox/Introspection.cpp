/*
 * Turns registration calls into text lines for the target and keeps the names of the open scopes
 * on a stack. Each handleNameSpace() or handleType() needs one handleScopeExit(), in nested order,
 * or later exit lines carry the wrong name.
 */
#include "mox/Introspection.h"

#include "mox/Concat.h"

namespace Mox {

Ptr<IntrospectionReactor> IntrospectionReactor::global() {
  static Ptr<IntrospectionReactor> const reactor = make<IntrospectionReactor>();
  return reactor;
}

void IntrospectionReactor::handleNameSpace(char const* component) {
  scopes_.emplace_back(component);
  entryIs(concat("namespace ", component));
}

void IntrospectionReactor::handleType(MoxType const* type, MoxType const* base) {
  scopes_.push_back(type->name());
  entryIs(concat("type ", type->name(), " base ", base ? base->name() : "none"));
}

Ptr<MoxAttr> IntrospectionReactor::defNoninstantiatingAttr(
    MoxType* type, String8 const& name, MoxType const* attrType, MoxType const* keyType,
    MoxAttr::AttrFlags flags, MoxAttr::MoxAttrIntrospectionFlags introspection, AttributeId id) {
  Ptr<MoxAttr> const attr = make<MoxAttr>(name, type, attrType, flags, id);
  attr->keyTypeIs(keyType);
  attr->introspectionFlagsIs(introspection);
  // Queued before it is announced, so that the type already knows the attribute when the line goes
  // out.
  type->attributeQEnq(attr);
  handleAttr(attr.get());
  handleAttrContextExit();
  return attr;
}

void IntrospectionReactor::handleAttr(MoxAttr const* attr) {
  entryIs(concat("attr ", attr->name(), " ", attr->id()));
}

void IntrospectionReactor::handleAttrContextExit() {}

void IntrospectionReactor::handleScopeExit() {
  // The name is read before the pop; an exit with no open scope writes an empty name.
  entryIs(concat("exit ", scopes_.empty() ? String8() : scopes_.back()));
  if (!scopes_.empty()) scopes_.pop_back();
}

void IntrospectionReactor::entryIs(String8 entry) const {
  if (target_) target_->entryIs(std::move(entry));
}

}  // namespace Mox
