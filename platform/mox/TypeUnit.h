#pragma once

// A source unit's types: their descriptors, made on first use, and their registration, which
// runs at most once and only while introspection is active. A unit is reached through a function
// that holds it, since a descriptor can be asked for during any library's load.

#include <memory>
#include <vector>

#include "mox/Describe.h"
#include "mox/Introspection.h"

namespace Mox {

class TypeUnit {
 public:
  struct Entry {
    char const* qualifiedName;
    MoxType* (*type)();
  };

  // The types in the order in which they are registered.
  explicit TypeUnit(std::vector<Entry> types) : types_(std::move(types)) {}
  TypeUnit(TypeUnit const&) = delete;
  TypeUnit& operator=(TypeUnit const&) = delete;

  bool registered() const { return registered_; }

  // Describes every type of the unit to introspection, namespace by namespace.
  void registerTypes();

  // The unit's load step: every descriptor, its type node and a look-up of its own attributes by
  // name, then the registration. Before the registration a look-up finds nothing.
  void load();

  // What a type declares itself, in order, the framework's own entries among them: the attributes
  // that the load step looks up. A value's fields are not looked up.
  static std::vector<String8> ownAttributeNames(MoxType const& type);

  // The declaration of a type that reflection knows by name alone.
  struct NameOnly {
    void operator()(auto& /*description*/) const {}
  };

  // The descriptor of T, declared by `declare(Describe<T, Base>&)`; without one, reflection knows
  // the type by name alone. The first request runs the unit's registration, which may make it;
  // otherwise it is made here.
  template <class T, class Base = void, class Declare = NameOnly>
  MoxType* type(char const* name, Declare const& declare = {});

 private:
  static void registerType(IntrospectionReactor& reactor, Described& type);
  static void registerRow(IntrospectionReactor& reactor, Described& type, AttrSpec const& row);

  std::vector<Entry> types_;
  bool registered_ = false;
};

template <class T, class Base, class Declare>
MoxType* TypeUnit::type(char const* name, Declare const& declare) {
  static TypeOf<T>* made = nullptr;
  if (made) return made;
  registerTypes();
  if (made) return made;
  MoxType* base = nullptr;
  if constexpr (!std::is_void_v<Base>) base = typeOf<Base>();
  auto building = std::make_unique<TypeOf<T>>(name, base);
  DescribeOf<T, Base> description(*building);
  declare(description);
  made = building.release();
  made->referencesLeak();
  if (base) base->derivedTypeQEnq(made);
  return made;
}

}  // namespace Mox
