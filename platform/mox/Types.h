#pragma once

#include <cstdint>
#include <string>

using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U32 = std::uint32_t;
using U64 = std::uint64_t;
using S32 = std::int32_t;

namespace Mox {

using String8 = std::string;
using Name = std::string;

// The number by which notifications and reflection know an attribute of a type.
using AttributeId = S32;

}  // namespace Mox
