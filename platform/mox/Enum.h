#pragma once

// Text forms of enumerations. One whose enumerators are all known is closed: it declares
//   constexpr auto enumNames(E) { return Mox::EnumNames{"E", std::array{"first", "second"}}; }
// beside itself and prints by name. Any other is open, can hold any number and prints as that.
// A namespace gives its enumerations the stream form with `using Mox::operator<<`.

#include <array>
#include <cstddef>
#include <type_traits>

#include "mox/Text.h"

namespace Mox {

template <std::size_t size>
struct EnumNames {
  char const* type;
  std::array<char const*, size> enumerators;  // of the values 0, 1, 2 and so on
};

template <std::size_t size>
EnumNames(char const*, std::array<char const*, size>) -> EnumNames<size>;

template <class E>
concept Enum = std::is_enum_v<E>;

template <class E>
concept ClosedEnum = Enum<E> && requires(E value) { enumNames(value); };

template <Enum E>
constexpr std::underlying_type_t<E> numberOf(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}

template <ClosedEnum E>
String8 stringValue(E value) {
  constexpr auto names = enumNames(E());
  auto const number = static_cast<U32>(value);
  if (number < names.enumerators.size()) return names.enumerators[number];
  return concat(names.type, '(', static_cast<S32>(number), ')');
}

// The enumerator of a number or of an exact name, else RangeException with the type's name.
template <ClosedEnum E>
E enumInstance(U32 number) {
  constexpr auto names = enumNames(E());
  if (number >= names.enumerators.size()) throwRangeException(names.type);
  return static_cast<E>(number);
}

template <ClosedEnum E>
E enumInstance(String8 const& name) {
  constexpr auto names = enumNames(E());
  U32 number = 0;
  while (number < names.enumerators.size() && name != names.enumerators[number]) ++number;
  return enumInstance<E>(number);
}

template <Enum E>
struct TextForm<E> {
  static String8 print(E value) {
    if constexpr (ClosedEnum<E>) {
      return valueToStrep(stringValue(value));
    } else {
      return valueToStrep(numberOf(value));
    }
  }
  static E parse(TextPosition& it, TextPosition const& end) {
    if constexpr (ClosedEnum<E>) {
      return enumInstance<E>(sequenceToValue<String8>(it, end));
    } else {
      return static_cast<E>(sequenceToValue<std::underlying_type_t<E>>(it, end));
    }
  }
};

// Unscoped enumerations of other libraries convert to numbers, and keep their own stream form.
template <Enum E>
  requires(!std::is_convertible_v<E, int>)
std::ostream& operator<<(std::ostream& out, E value) {
  if constexpr (ClosedEnum<E>) {
    return out << stringValue(value);
  } else {
    return out << valueToStrep(value);
  }
}

}  // namespace Mox
