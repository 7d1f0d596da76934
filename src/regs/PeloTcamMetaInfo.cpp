/*
 * Builds the text that names a descriptor operation in trace lines and assertion failures. No
 * signature is stored whole: each is put together from the layout's name and either the field's
 * name and value size or a row of a table for the operations that belong to no single field.
 * Traces and failures share that builder, so both name the same call alike.
 */
#include "regs/PeloTcamMetaInfo.h"

#include <iterator>
#include <utility>

#include "mox/Concat.h"
#include "mox/Exception.h"
#include "mox/Trace.h"

namespace Hardware::Regs {
namespace {

constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcamMetaInfo", "PeloTcamMetaInfo">;
constexpr char const* source = "PeloTcamMetaInfo";

constexpr unsigned accessLevel = 8;
constexpr unsigned setField64Level = 0;

// The declarations of the operations that are not accessors of a field, from fieldWidth on.
struct Declaration {
  char const* result;  // null for getAllFields, whose type depends on the descriptor
  char const* name;
  char const* rest;
};
// The rows must stand in the order of Op, from fieldWidth to getSchanAddress, because a row is
// found by subtracting indices. The assertion below checks their number only: two swapped rows
// would still compile, and each operation would be reported as the other.
constexpr Declaration declarations[] = {
    {"virtual U16", "fieldWidth", "(U32) const"},
    {"virtual U16", "fieldOffset", "(U32) const"},
    {"virtual U64", "getField64", "(U32) const"},
    {"virtual void", "setField64", "(U32, U64)"},
    {nullptr, "getAllFields", "() const"},
    {"static U32", "entries", "(U32, U8)"},
    {"static U16", "width", "(U32, U8)"},
    {"static U32", "index_min", "(U32, U8)"},
    {"static U32", "arrayElements", "(U32, U8)"},
    {"static U16", "tableWidth", "(U32, U8)"},
    {"static U16", "regWidth", "(U32, U8)"},
    {"static bool", "getSchanAddress", "(U32, U8, U32&, U8&, U8&, U16, U32, U16)"},
};

constexpr std::size_t indexOf(Op op) { return static_cast<std::size_t>(op); }
static_assert(std::size(declarations) ==
              indexOf(Op::getSchanAddress) - indexOf(Op::fieldWidth) + 1);

// Relies on Op listing the field accessors before fieldWidth. For whatever stands before it,
// call.field is dereferenced, so it must not be null there.
bool isAccessor(Op op) { return op < Op::fieldWidth; }

Declaration const& declarationOf(Op op) {
  return declarations[indexOf(op) - indexOf(Op::fieldWidth)];
}

std::string_view typeName(std::size_t bytes) {
  // getAllFields passes whole words: 1 word is 4 bytes and gives "U32", 2 words give "U64", and 3
  // or 4 words (12 or 16 bytes) both end in the default.
  switch (bytes) {
    case 1: return "U8";
    case 2: return "U16";
    case 4: return "U32";
    case 8: return "U64";
    default: return "Raw128";
  }
}

// The name that the framework gets beside the line.
Mox::String8 shortName(Call const& call) {
  if (isAccessor(call.op)) return Mox::String8(accessorName(call.op, call.field->name).view());
  return declarationOf(call.op).name;
}

}  // namespace

Mox::String8 signature(Call const& call) {
  std::string_view const in = call.layout.name;
  if (isAccessor(call.op)) {
    std::string_view const value = typeName(call.field->valueBytes());
    Mox::String8 const name = shortName(call);
    switch (call.op) {
      case Op::setter: return Mox::concat("void ", in, "::", name, '(', value, ')');
      case Op::getter: return Mox::concat(value, ' ', in, "::", name, "() const");
      case Op::valid: return Mox::concat("bool ", in, "::", name, "() const");
      default: return Mox::concat("U16 ", in, "::", name, "() const");
    }
  }
  Declaration const& declaration = declarationOf(call.op);
  std::string_view const result =
      declaration.result ? declaration.result : typeName(4 * call.layout.allFieldsWords());
  return Mox::concat(result, ' ', in, "::", declaration.name, declaration.rest);
}

void trace(Call const& call, U8 chipType, U8 variant, std::optional<U32> chipField) {
  unsigned const level = call.op == Op::setField64 ? setField64Level : accessLevel;
  // Returning here spares a disabled level the cost of building the strings.
  if (!_defaultTraceHandle().enabled(level)) return;
  Mox::String8 text = Mox::concat(signature(call), " chipType: ", chipType, " variant: ", variant);
  // Tests whether a number was given, not its value, so field number 0 is printed too.
  if (chipField) text += Mox::concat(" chipField: ", *chipField);
  Mox::traceHelper(_defaultTraceHandle(), level, shortName(call), std::move(text));
}

void fail(Call const& call, std::string_view condition) {
  Mox::assertionFailed(condition, source, signature(call));
}

}  // namespace Hardware::Regs
