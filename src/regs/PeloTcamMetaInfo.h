#pragma once

// How the register descriptors speak: their trace lines, to the facility "PeloTcamMetaInfo", and
// their failures. Both name the operation by its full signature.

#include <optional>
#include <string_view>

#include "regs/Layout.h"

namespace Hardware::Regs {

// One call of a descriptor operation.
struct Call {
  Layout const& layout;
  Op op;
  Field const* field = nullptr;  // for the accessors of a field
};

// The signature as the descriptor declares it, with the framework's type names:
// "void Hardware::IhbTcamAccessProfileTable::_orIs(U8)".
Mox::String8 signature(Call const& call);

// The call's entry line: its signature, the view's chip type and variant, and the field number
// that `getField64` was given. Field accessors and by-number operations write one each, at level
// 8; `setField64` at level 0.
void trace(Call const& call, U8 chipType, U8 variant, std::optional<U32> chipField = {});

// A precondition of the caller is broken: an assertion failure that quotes `condition`.
[[noreturn]] void fail(Call const& call, std::string_view condition);

}  // namespace Hardware::Regs
