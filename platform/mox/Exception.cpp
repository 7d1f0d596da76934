#include "mox/Exception.h"

#include <iostream>
#include <utility>

#include "mox/Concat.h"

namespace Mox {
namespace {

ExceptionSink& exceptionSink() {
  static ExceptionSink sink = [](String8 const& report) { std::cerr << report << '\n'; };
  return sink;
}

String8 currentExceptionText() {
  try {
    throw;
  } catch (std::exception const& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

void throwRangeException(std::string_view text) { throw RangeException(String8(text)); }

void throwNameInUseException(std::string_view text) { throw NameInUseException(String8(text)); }

void throwNullParameter(std::string_view type, std::string_view attribute) {
  throwRangeException(concat("null _", attribute, " parameter to mutator for ", type,
                             "::", attribute, " not allowed\""));
}

void assertionFailed(std::string_view condition, std::string_view source,
                     std::string_view function) {
  throw AssertionFailure(concat(source, ": ", function, ": Assertion `", condition, "' failed."));
}

void reportSwallowedException(std::string_view context) noexcept {
  exceptionSink()(concat("exception in ", context, ": ", currentExceptionText()));
}

ExceptionSink exceptionSinkIs(ExceptionSink sink) {
  return std::exchange(exceptionSink(), std::move(sink));
}

}  // namespace Mox
