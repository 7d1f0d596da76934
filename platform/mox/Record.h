#pragma once

// The text form of a value type with named fields:
//   Value('Qualified::Type', ** {'first': 1, 'second': 'text'})
// Fields parse in any order; the last of repeated ones counts, and missing ones keep their default.
// A record declares its qualified `typeName` and a static `fields()`, a tuple of Field.

#include <string_view>
#include <tuple>

#include "mox/Text.h"

namespace Mox {

template <class Owner, class Value>
struct Field {
  std::string_view name;
  Value Owner::* member;
};

template <class Owner, class Value>
Field(char const*, Value Owner::*) -> Field<Owner, Value>;

template <class T>
concept Record = requires {
  T::typeName;
  T::fields();
};

template <Record T>
struct TextForm<T> {
  static String8 print(T const& record) {
    String8 entries;
    forEachField([&](auto const& field) {
      entries += concat(entries.empty() ? "'" : ", '", field.name,
                        "': ", valueToStrep(record.*field.member));
    });
    return concat("Value('", T::typeName, "', ** {", entries, "})");
  }

  static T parse(TextPosition& it, TextPosition const& end) {
    T record;
    needString(it, end, concat(" Value ( '", T::typeName, "' , ** {"));
    for (bool first = true; hasEntry(it, end); first = false) {
      if (!first) needString(it, end, ", ");
      parseEntry(it, end, record);
    }
    needString(it, end, "} ) ");
    return record;
  }

 private:
  static void forEachField(auto const& visit) {
    std::apply([&](auto const&... field) { (visit(field), ...); }, T::fields());
  }

  static std::string_view shortName() {
    std::string_view const qualified = T::typeName;
    return qualified.substr(qualified.rfind(':') + 1);
  }

  static bool hasEntry(TextPosition& it, TextPosition const& end) {
    needString(it, end, " ");
    if (it == end) throwRangeException(concat("premature end of value type ", shortName()));
    return *it != '}';
  }

  static void parseEntry(TextPosition& it, TextPosition const& end, T& record) {
    auto const name = sequenceToValue<String8>(it, end);
    needString(it, end, " : ");
    bool known = false;
    forEachField([&](auto const& field) {
      if (field.name != name) return;
      deserializeAttr(it, end, name, record.*field.member);
      known = true;
    });
    if (!known) throwRangeException(concat(shortName(), " has no such attribute: ", name));
  }
};

// A namespace gives its records the stream form with `using Mox::operator<<`.
template <Record T>
std::ostream& operator<<(std::ostream& out, T const& record) {
  return out << valueToStrep(record);
}

}  // namespace Mox
