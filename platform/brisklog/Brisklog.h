#pragma once

// The binary trace: a file of fixed size that keeps the latest records of selected events, cheap
// enough to stay on in the field. A trace point writes while the trace file exists and does nothing
// otherwise:
//   Brisklog::write("LocalTcamGrant: db=%i owner=%p allocation=0x%s", db, owner, banks);
// Each %-code stands for one argument, of the width it names:
//   %i a U32 or S32, %s a U16, %c a U8, %p a text.
// A code is checked against its argument when the call is compiled. The format is the call site's
// message descriptor, entered in the file at its first record; texts in arguments are data only.

#include <array>
#include <concepts>
#include <cstddef>
#include <filesystem>
#include <source_location>
#include <string_view>
#include <type_traits>
#include <vector>

#include "mox/Types.h"

namespace Brisklog {

// The records of the ring, in KiB, in ten parts that the file adds up.
using SizeSpec = std::array<U32, 10>;

class TraceFile;

// Starts the binary trace. `fileName` is made a path in the directory that the environment
// variable "BRISKLOGDIR" names, else in the current one; a "%d" in it becomes the process id.
// `title` (null for none) is kept in the file's header; `flags` must be 0; a record holds at most
// `recordWords` 32-bit words, and longer texts are cut. A trace already running is replaced.
// Returns false, leaving the trace off, when the file cannot be made, and then names it and the
// reason in one line on standard error. A symbolic link in the file's place is refused, not
// followed.
bool initialize(std::string_view fileName, SizeSpec const& sizes, char const* title, U32 flags,
                U32 recordWords);

// Ends the binary trace and closes its file.
void finalize();

// The running trace file; null while the binary trace is off.
TraceFile* theTraceFile();

// One decoded record: its message descriptor and the arguments filled in. An argument whose text
// piece ends in "0x" is shown in hexadecimal.
struct Record {
  U32 sequence;
  Mox::String8 format;
  Mox::String8 text;
};

// The records that a trace file holds, oldest first.
std::vector<Record> readTraceFile(std::filesystem::path const& path);

namespace detail {

enum class Code : char { i32 = 'i', i16 = 's', i8 = 'c', text = 'p' };

template <class Arg>
consteval Code codeOf() {
  using T = std::remove_cvref_t<Arg>;
  if constexpr (std::same_as<T, U32> || std::same_as<T, S32>) {
    return Code::i32;
  } else if constexpr (std::same_as<T, U16>) {
    return Code::i16;
  } else if constexpr (std::same_as<T, U8>) {
    return Code::i8;
  } else {
    static_assert(std::convertible_to<Arg, std::string_view>, "no binary trace code for this type");
    return Code::text;
  }
}

// A format whose codes match the arguments, and the place of the call that gives it.
template <class... Args>
class Format {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor): a trace point passes a literal.
  consteval Format(char const* text, std::source_location site = std::source_location::current())
      : text_(text), site_(site) {
    constexpr std::array<Code, sizeof...(Args)> wanted{codeOf<Args>()...};
    std::size_t next = 0;
    for (std::string_view rest = text; !rest.empty(); rest.remove_prefix(1)) {
      if (rest.front() != '%') continue;
      rest.remove_prefix(1);
      if (rest.empty() || next == wanted.size() ||
          static_cast<Code>(rest.front()) != wanted[next]) {
        throw "a binary trace code does not match its argument";
      }
      ++next;
    }
    if (next != wanted.size()) throw "a binary trace has more arguments than codes";
  }

  std::string_view text() const { return text_; }
  std::source_location const& site() const { return site_; }

 private:
  std::string_view text_;
  std::source_location site_;
};

// An argument as it is stored: a number, or the bytes of a text.
struct Arg {
  Code code;
  U32 number;
  std::string_view text;
};

template <class T>
Arg argOf(T const& value) {
  constexpr Code code = codeOf<T>();
  if constexpr (code == Code::text) {
    return {code, 0, std::string_view(value)};
  } else {
    return {code, static_cast<U32>(value), {}};
  }
}

void write(std::string_view format, std::source_location const& site, Arg const* args,
           std::size_t count);

}  // namespace detail

template <class... Args>
void write(detail::Format<std::type_identity_t<Args>...> format, Args const&... args) {
  if (!theTraceFile()) return;
  std::array<detail::Arg, sizeof...(Args)> const stored{detail::argOf(args)...};
  detail::write(format.text(), format.site(), stored.data(), stored.size());
}

}  // namespace Brisklog
