#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

#include "mox/Types.h"

namespace Mox {

struct Exception : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value lies outside its type, or a text is not the form of a value.
struct RangeException : Exception {
  using Exception::Exception;
};

// An entity was asked for again under the same name but with other constructor values.
struct NameInUseException : Exception {
  using Exception::Exception;
};

// An operation that only a derived class can carry out was called on its base.
struct NoImplementationException : Exception {
  using Exception::Exception;
};

// Our own logic broke an invariant.
struct AssertionFailure : Exception {
  using Exception::Exception;
};

[[noreturn]] void throwRangeException(std::string_view text);
[[noreturn]] void throwNameInUseException(std::string_view text);

// Refuses a null pointer given to the setter of `type`::`attribute`.
[[noreturn]] void throwNullParameter(std::string_view type, std::string_view attribute);

[[noreturn]] void assertionFailed(std::string_view condition, std::string_view source,
                                  std::string_view function);

// Logs the exception that is being handled and that will go no further. `context` says what was
// running. Call it from a catch block only.
void reportSwallowedException(std::string_view context) noexcept;

// Replaces the receiver of those reports, standard error at first, and returns the former one.
using ExceptionSink = std::function<void(String8 const& report)>;
ExceptionSink exceptionSinkIs(ExceptionSink sink);

}  // namespace Mox

// Assertions are on in every build. They throw AssertionFailure, quoting the condition, or `text`
// where operators know the condition by other words than the code's.
#define MOX_ASSERT_AS(condition, text) \
  ((condition) ? void() : ::Mox::assertionFailed(text, __FILE__, __func__))
#define MOX_ASSERT(condition) MOX_ASSERT_AS(condition, #condition)
