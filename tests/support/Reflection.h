#pragma once

// Short forms of generic calls for tests of reflection.

#include <initializer_list>

#include "mox/Describe.h"

namespace ReflectionTest {

using Op = Mox::GenericIf::AttributeOp;

// A generic copy of a value, writable unless asked otherwise.
template <class V>
Mox::Ptr<Mox::GenericIf> generic(V const& value, bool isConst = false) {
  return Mox::toGeneric(value, isConst);
}

// The value that a generic object holds, as a V. A template of the pointer, so that it wins over
// Mox::valueOf, which argument-dependent look-up brings in too.
template <class V, class G>
V valueOf(Mox::Ptr<G> const& object) {
  return *static_cast<V const*>(object->voidPtrIs(Mox::typeOf<V>()));
}

inline Mox::Ptr<Mox::GenericIf> list(
    std::initializer_list<Mox::Ptr<Mox::GenericIf const>> elements) {
  return Mox::GenericIf::List_::of(Mox::GenericIf::List(elements));
}

// Operation `op` on attribute `id`.
inline Mox::Ptr<Mox::GenericIf> call(Mox::Ptr<Mox::GenericIf> const& object, Mox::AttributeId id,
                                     Op::OpId op, Mox::Ptr<Mox::GenericIf const> const& index = {},
                                     Mox::Ptr<Mox::GenericIf> const& value = {}) {
  return object->attributeOp({id, op}, index, value);
}

// The generic interface of an object, by its own type.
template <class T>
Mox::Ptr<Mox::GenericIf> genericOf(Mox::Ptr<T> const& object, bool isConst = false) {
  return Mox::MoxType::genericIf(const_cast<std::remove_const_t<T>*>(object.get()), isConst);
}

}  // namespace ReflectionTest
