#pragma once

#include <concepts>
#include <ios>
#include <sstream>
#include <type_traits>

#include "mox/Types.h"

namespace Mox {

// A number to be written in lower-case hexadecimal, without prefix or leading zeros.
struct Hex {
  U64 value;

  friend std::ostream& operator<<(std::ostream& out, Hex number) {
    return out << std::hex << number.value << std::dec;
  }
};

template <class Number>
constexpr Hex hex(Number number) {
  if constexpr (std::integral<Number>) {
    return {static_cast<std::make_unsigned_t<Number>>(number)};
  } else {
    return {number.value()};
  }
}

// The pieces as a stream writes them, except that a U8 is a number and not a character.
template <class... Pieces>
String8 concat(Pieces const&... pieces) {
  std::ostringstream out;
  auto const write = [&out]<class Piece>(Piece const& piece) {
    if constexpr (std::same_as<Piece, U8>) {
      out << unsigned{piece};
    } else {
      out << piece;
    }
  };
  (write(pieces), ...);
  return std::move(out).str();
}

}  // namespace Mox
