/*
 * Prints and parses the text forms of numbers, booleans and strings. The parsers take the position
 * by reference and move it past what they consume; on text that does not fit they throw, and the
 * position may then be part of the way on. `accept` leaves the position alone on a mismatch, so
 * alternatives can be tried in turn. Numbers go through `parseNumber`, after the caller has dealt
 * with blanks and any 0x.
 */
#include "mox/Text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <memory>

namespace Mox {
namespace {

constexpr int decimal = 10;
constexpr int hexadecimal = 16;

std::string_view rest(TextPosition const& it, TextPosition const& end) { return {it, end}; }

void skipSpace(TextPosition& it, TextPosition const& end) {
  while (it != end && std::isspace(static_cast<U8>(*it))) ++it;
}

// Consumes `word` if the text goes on with it.
bool accept(TextPosition& it, TextPosition const& end, std::string_view word) {
  if (!rest(it, end).starts_with(word)) return false;
  it += std::ssize(word);
  return true;
}

[[noreturn]] void throwExpected(std::string_view what, TextPosition const& it,
                                TextPosition const& end) {
  throwRangeException(concat("expected ", what, " at \"", rest(it, end), '"'));
}

// std::from_chars takes no leading blanks, plus sign or 0x, and no minus for an unsigned type. It
// stops at the first character that cannot continue the number.
template <class Number, class... Base>
Number parseNumber(TextPosition& it, TextPosition const& end, Base... base) {
  Number number{};
  char const* const first = std::to_address(it);
  auto const [last, error] = std::from_chars(first, std::to_address(end), number, base...);
  if (error == std::errc::result_out_of_range) throwRangeException("number out of range");
  if (error != std::errc()) throwExpected("a number", it, end);
  it += last - first;
  return number;
}

// What follows a backslash.
char parseEscape(TextPosition& it, TextPosition const& end) {
  if (accept(it, end, "\\")) return '\\';
  if (accept(it, end, "'")) return '\'';
  constexpr int digits = 2;
  if (!accept(it, end, "x") || end - it < digits) throwExpected("an escape", it, end);
  TextPosition const last = it + digits;
  // Bounding the number at two digits makes \x414 the byte 0x41 followed by a 4. With \x4g the
  // parse stops after one digit, and the next check refuses it.
  U8 const byte = parseNumber<U8>(it, last, hexadecimal);
  if (it != last) throwExpected("a hexadecimal digit", it, end);
  return static_cast<char>(byte);
}

}  // namespace

void needString(TextPosition& it, TextPosition const& end, std::string_view pattern) {
  TextPosition const start = it;
  for (char const wanted : pattern) {
    if (wanted == ' ') {
      skipSpace(it, end);
    } else if (!accept(it, end, {&wanted, 1})) {
      throwExpected(concat('"', pattern, '"'), start, end);
    }
  }
}

void needEnd(TextPosition const& it, String8 const& text) {
  if (it == text.end()) return;
  throwRangeException(concat("junk at column ", it - text.begin(), " deserializing ", text));
}

void rethrowFromDeserializeAttr(RangeException const& error, std::string_view name) {
  throwRangeException(concat("attribute ", name, ": ", error.what()));
}

// The digits of a number, which start where the text stands.
U64 parseMagnitude(TextPosition& it, TextPosition const& end, U64 max) {
  int const base = accept(it, end, "0x") ? hexadecimal : decimal;
  U64 const number = parseNumber<U64>(it, end, base);
  // For a U8 `max` is 255: 256 fits a U64 and is refused here, while a number beyond 64 bits has
  // already failed in `parseNumber`.
  if (number > max) throwRangeException("number out of range");
  return number;
}

U64 parseUnsigned(TextPosition& it, TextPosition const& end, U64 max) {
  skipSpace(it, end);
  return parseMagnitude(it, end, max);
}

// Blanks may come before the sign, never between the sign and the digits.
std::int64_t parseSigned(TextPosition& it, TextPosition const& end, std::int64_t max) {
  skipSpace(it, end);
  if (!accept(it, end, "-")) return static_cast<std::int64_t>(parseMagnitude(it, end, max));
  // A negative number may reach one further than `max`. With `max` 127, "-128" reads 128, and 0 -
  // 128 wraps in U64 to 2^64 - 128, which casts to -128. Adding the 1 in U64 keeps the largest
  // `max` from overflowing.
  return static_cast<std::int64_t>(0 - parseMagnitude(it, end, static_cast<U64>(max) + 1));
}

String8 TextForm<bool>::print(bool value) { return value ? "True" : "False"; }

bool TextForm<bool>::parse(TextPosition& it, TextPosition const& end) {
  skipSpace(it, end);
  if (accept(it, end, "True")) return true;
  if (!accept(it, end, "False")) throwExpected("True or False", it, end);
  return false;
}

String8 TextForm<double>::print(double value) {
  std::array<char, 32> digits{};
  // Without a precision std::to_chars writes the shortest form that reads back as the same double,
  // which fits in 32 characters.
  return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr};
}

double TextForm<double>::parse(TextPosition& it, TextPosition const& end) {
  skipSpace(it, end);
  return parseNumber<double>(it, end);
}

String8 TextForm<String8>::print(String8 const& value) {
  String8 text = "'";
  for (char const c : value) {
    auto const byte = static_cast<U8>(c);
    if (c == '\'' || c == '\\') {
      text += {'\\', c};
    } else if (std::isprint(byte)) {
      text += c;
    } else {
      // A newline, byte 10, gives the digits 10 / 16 = 0 and 10 % 16 = 10. Both are written, since
      // `parseEscape` demands two.
      text += concat("\\x", hex(byte / hexadecimal), hex(byte % hexadecimal));
    }
  }
  return text + '\'';
}

String8 TextForm<String8>::parse(TextPosition& it, TextPosition const& end) {
  needString(it, end, " '");
  String8 value;
  // An escaped quote is consumed in the body together with its backslash, so this test meets only
  // the closing one.
  while (!accept(it, end, "'")) {
    if (it == end) throwRangeException("premature end of string");
    value += accept(it, end, "\\") ? parseEscape(it, end) : *it++;
  }
  return value;
}

}  // namespace Mox
