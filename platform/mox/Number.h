#pragma once

#include <compare>
#include <concepts>
#include <limits>

#include "mox/Text.h"

namespace Mox {

// The base of a value type that is one unsigned number, kept apart from other numbers by its type.
// `Derived` may hide `limit` and `rangeError` to refuse larger numbers than `Rep` does.
template <class Derived, std::unsigned_integral Rep, Rep initial = 0>
class Number {
 public:
  using Representation = Rep;

  static constexpr Rep limit = std::numeric_limits<Rep>::max();
  static constexpr char const* rangeError = "number out of range";

  constexpr Number() = default;
  constexpr explicit Number(U32 value) : value_(static_cast<Rep>(value)) {
    if (value > Derived::limit) throwRangeException(Derived::rangeError);
  }
  Number(TextPosition& it, TextPosition const& end) : Number(parseValue(it, end)) {}

  constexpr Rep value() const { return value_; }
  constexpr U32 hash() const { return value_; }

  friend constexpr bool operator==(Derived a, Derived b) { return a.value() == b.value(); }
  friend constexpr auto operator<=>(Derived a, Derived b) { return a.value() <=> b.value(); }
  friend std::ostream& operator<<(std::ostream& out, Derived number) {
    return out << U32{number.value()};
  }

 private:
  static U32 parseValue(TextPosition& it, TextPosition const& end) {
    U32 value = 0;
    deserializeAttr(it, end, "value", value);
    return value;
  }

  Rep value_ = initial;
};

template <class T>
concept NumberType = requires { typename T::Representation; };

template <NumberType T>
struct TextForm<T> {
  static String8 print(T number) { return valueToStrep(number.value()); }
  static T parse(TextPosition& it, TextPosition const& end) { return T(it, end); }
};

}  // namespace Mox
