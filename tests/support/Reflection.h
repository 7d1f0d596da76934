#pragma once

// Short forms of generic calls for tests of reflection.

#include <initializer_list>
#include <string>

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

// What a call raised, as the kind of failure and its text, or "ok".
template <class Call>
std::string failureOf(Call const& call) {
  try {
    call();
  } catch (Mox::ConstException const& e) {
    return std::string("const: ") + e.what();
  } catch (Mox::BadIndexAttrException const& e) {
    return std::string("bad index: ") + e.what();
  } catch (Mox::OpNotSupportedException const& e) {
    return Mox::concat("not supported: ", e.what(), " ", e.op, e.flag ? " true" : "");
  } catch (Mox::TypeException const& e) {
    return std::string("type: ") + e.what();
  } catch (Mox::UnknownArgException const& e) {
    return std::string("unknown argument: ") + e.what();
  } catch (Mox::UnknownAttrException const& e) {
    return std::string("unknown attribute: ") + e.what();
  } catch (Mox::RangeException const& e) {
    return std::string("range: ") + e.what();
  } catch (Mox::NameInUseException const& e) {
    return std::string("name in use: ") + e.what();
  }
  return "ok";
}

}  // namespace ReflectionTest
