#pragma once

// Text forms. Every value prints a form that parses back: numbers in decimal, texts and named
// enumerators between single quotes, records (Record.h) field by field. A text that does not parse
// raises RangeException.

#include <concepts>
#include <limits>
#include <ostream>
#include <string_view>
#include <type_traits>

#include "mox/Concat.h"
#include "mox/Exception.h"
#include "mox/Types.h"

namespace Mox {

using TextPosition = String8::const_iterator;

// Specialised per kind of type, with `print(value)` and `parse(it, end)`.
template <class T>
struct TextForm;

template <class T>
String8 valueToStrep(T const& value) {
  return TextForm<T>::print(value);
}

// Reads one value and leaves `it` just past it. The pointer only selects the type.
template <class T>
T sequenceToValue(TextPosition& it, TextPosition const& end, T* = nullptr) {
  return TextForm<T>::parse(it, end);
}

// Consumes `pattern`, in which a blank stands for any amount of white space, or none.
void needString(TextPosition& it, TextPosition const& end, std::string_view pattern);

// Refuses a text that goes on after `it`.
void needEnd(TextPosition const& it, String8 const& text);

[[noreturn]] void rethrowFromDeserializeAttr(RangeException const& error, std::string_view name);

// Reads the value of an attribute, and names the attribute in a failure.
template <class T>
void deserializeAttr(TextPosition& it, TextPosition const& end, std::string_view name, T& value) {
  try {
    value = sequenceToValue<T>(it, end);
  } catch (RangeException const& error) {
    rethrowFromDeserializeAttr(error, name);
  }
}

// Parses a whole text.
template <class T>
T strepToValue(String8 const& text) {
  TextPosition it = text.begin();
  T value = sequenceToValue<T>(it, text.end());
  needEnd(it, text);
  return value;
}

// Decimal, or hexadecimal after "0x". A number outside the bounds is refused, never cut down.
U64 parseUnsigned(TextPosition& it, TextPosition const& end, U64 max);
std::int64_t parseSigned(TextPosition& it, TextPosition const& end, std::int64_t max);

template <std::integral Integer>
struct TextForm<Integer> {
  static String8 print(Integer value) { return std::to_string(value); }
  static Integer parse(TextPosition& it, TextPosition const& end) {
    constexpr Integer max = std::numeric_limits<Integer>::max();
    if constexpr (std::is_signed_v<Integer>) {
      return static_cast<Integer>(parseSigned(it, end, max));
    } else {
      return static_cast<Integer>(parseUnsigned(it, end, max));
    }
  }
};

// "True" and "False".
template <>
struct TextForm<bool> {
  static String8 print(bool value);
  static bool parse(TextPosition& it, TextPosition const& end);
};

template <>
struct TextForm<double> {
  static String8 print(double value);
  static double parse(TextPosition& it, TextPosition const& end);
};

// A backslash escapes a quote or a backslash; a byte that cannot be printed is written \xNN.
template <>
struct TextForm<String8> {
  static String8 print(String8 const& value);
  static String8 parse(TextPosition& it, TextPosition const& end);
};

}  // namespace Mox
