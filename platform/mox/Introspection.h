#pragma once

// Type registration. A source unit describes its types to the global introspection reactor, which
// records them in their descriptors and tells its target what it was told. Registration happens
// only while the reactor is attached to an active target, which it is from the start.

#include <vector>

#include "mox/MoxType.h"
#include "mox/PtrInterface.h"

namespace Mox {

// What introspection keeps: a line for each namespace, type, attribute and scope exit that the
// registrations announce, in their order.
class Introspection : public PtrInterface {
 public:
  bool active() const { return active_; }
  void activeIs(bool active) { active_ = active; }

  std::vector<String8> const& journal() const { return journal_; }
  void entryIs(String8 entry) { journal_.push_back(std::move(entry)); }

 private:
  bool active_ = true;
  std::vector<String8> journal_;
};

class IntrospectionReactor : public PtrInterface {
 public:
  static Ptr<IntrospectionReactor> global();

  Ptr<Introspection> const& target() const { return target_; }
  void targetIs(Ptr<Introspection> target) { target_ = std::move(target); }
  bool active() const { return target_ && target_->active(); }

  void handleNameSpace(char const* component);
  void handleType(MoxType const* type, MoxType const* base);
  // Creates the attribute in the type's scope and queue, and announces it.
  Ptr<MoxAttr> defNoninstantiatingAttr(MoxType* type, String8 const& name, MoxType const* attrType,
                                       MoxType const* keyType, MoxAttr::AttrFlags flags,
                                       MoxAttr::MoxAttrIntrospectionFlags introspection,
                                       AttributeId id);
  void handleAttr(MoxAttr const* attr);
  void handleAttrContextExit();
  // Closes the innermost open type or namespace.
  void handleScopeExit();

 private:
  void entryIs(String8 entry) const;

  Ptr<Introspection> target_ = make<Introspection>();
  std::vector<String8> scopes_;
};

}  // namespace Mox
