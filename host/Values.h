#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "mox/Types.h"

namespace Host {

// A line of a script that cannot be read: what is wrong with it.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The words of a line of a script, up to a # that starts a comment.
std::vector<std::string> wordsOf(std::string_view line);

// A number, decimal or after "0x", that fits `max`.
U64 number(std::string_view text, U64 max);
// Numbers and runs of numbers, each at most `max`: "0-3,8".
std::vector<U32> numberList(std::string_view text, U32 max);
// A finite number of seconds, not negative; fractions and exponents are allowed: "0.5", "1e3".
double seconds(std::string_view text);

// The fields of a line, "name=value", each taken once by the action that knows it. A field left
// out reads as 0, and one that no action took is an error.
class Fields {
 public:
  explicit Fields(std::vector<std::string> const& words);

  bool has(std::string const& name) const { return values_.contains(name); }
  // The field's text, or "" when it is left out.
  std::string text(std::string const& name);
  U64 number(std::string const& name, U64 max);
  std::vector<U32> numberList(std::string const& name, U32 max);
  // Throws for a field that is there but was not taken.
  void done() const;

 private:
  std::map<std::string, std::string> values_;
  std::map<std::string, bool> taken_;
};

}  // namespace Host
