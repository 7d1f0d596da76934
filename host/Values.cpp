/*
 * Turns the text of a script line into words, numbers, lists and named fields, and answers text it
 * cannot read with a ScriptError. The free functions each parse one piece of text. Fields splits
 * name=value words when it is built, passes their values to the number parsers on request and puts
 * the field's name in front of their errors. Reading a field marks it as taken, so done() has to
 * come after the last read, or it refuses fields that are merely still unread.
 */
#include "host/Values.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Host {

std::vector<std::string> wordsOf(std::string_view line) {
  // The cut comes before the split, so a # inside a word ends it too: "a#b c" gives just "a".
  std::istringstream stream(std::string(line.substr(0, line.find('#'))));
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

U64 number(std::string_view text, U64 max) {
  int base = 10;
  if (text.starts_with("0x")) {
    text.remove_prefix(2);
    base = 16;
  }
  U64 value = 0;
  // For an unsigned value from_chars accepts no sign and skips no spaces. It stops at the first
  // character it cannot use: "12x" yields 12 without an error, and the comparison of end refuses
  // it. A value beyond 64 bits shows in error.
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw ScriptError("'" + std::string(text) + "' is no number");
  }
  if (value > max) {
    throw ScriptError(std::to_string(value) + " is more than " + std::to_string(max));
  }
  return value;
}

std::vector<U32> numberList(std::string_view text, U32 max) {
  std::vector<U32> numbers;
  while (!text.empty()) {
    std::string_view const item = text.substr(0, text.find(','));
    // Takes the comma along with the item: "0-3,8" loses four characters and leaves "8". The last
    // item has no comma, and the min keeps the cut within the text.
    text.remove_prefix(std::min(text.size(), item.size() + 1));
    auto const dash = item.find('-');
    auto const first = static_cast<U32>(number(item.substr(0, dash), max));
    auto const last = dash == std::string_view::npos
                          ? first
                          : static_cast<U32>(number(item.substr(dash + 1), max));
    if (last < first) throw ScriptError("the run " + std::string(item) + " goes backwards");
    for (U32 value = first; value <= last; ++value) numbers.push_back(value);
  }
  return numbers;
}

double seconds(std::string_view text) {
  double value = 0;
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Time that never ends would never let the loop return.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0) {
    throw ScriptError("'" + std::string(text) + "' is no number of seconds");
  }
  return value;
}

Fields::Fields(std::vector<std::string> const& words) {
  for (std::string const& word : words) {
    auto const equals = word.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw ScriptError("'" + word + "' is no field: a field is name=value");
    }
    std::string const name = word.substr(0, equals);
    if (values_.contains(name)) throw ScriptError("the field " + name + " is given twice");
    values_[name] = word.substr(equals + 1);
  }
}

std::string Fields::text(std::string const& name) {
  // Marked even if the field was left out; done() looks just at the fields given.
  taken_[name] = true;
  auto const value = values_.find(name);
  return value == values_.end() ? std::string() : value->second;
}

U64 Fields::number(std::string const& name, U64 max) {
  std::string const value = text(name);
  // "name=" with nothing after it reads as 0 too, like a field left out.
  if (value.empty()) return 0;
  try {
    return Host::number(value, max);
  } catch (ScriptError const& error) {
    throw ScriptError(name + ": " + error.what());
  }
}

std::vector<U32> Fields::numberList(std::string const& name, U32 max) {
  try {
    return Host::numberList(text(name), max);
  } catch (ScriptError const& error) {
    throw ScriptError(name + ": " + error.what());
  }
}

void Fields::done() const {
  for (auto const& [name, value] : values_) {
    if (!taken_.contains(name)) throw ScriptError("no field " + name + " here");
  }
}

}  // namespace Host
