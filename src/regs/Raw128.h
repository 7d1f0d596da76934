#pragma once

#include <array>
#include <ostream>
#include <utility>

#include "mox/Types.h"

namespace Hardware {

// A value of 128 bits as four words; word k holds bits 32k to 32k + 31.
struct Raw128 {
  std::array<U32, 4> words{};

  bool operator==(Raw128 const&) const = default;

  friend std::ostream& operator<<(std::ostream& out, Raw128 const& value) {
    char const* separator = "";
    out << std::hex << '{';
    for (U32 const word : value.words) out << std::exchange(separator, ", ") << "0x" << word;
    return out << '}' << std::dec;
  }
};

}  // namespace Hardware
