#pragma once

// Ways to see what the code says on the side: traces, swallowed exceptions and thrown texts.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "mox/Exception.h"
#include "mox/Trace.h"

// While it lives, the given levels of a facility are on and their lines end up here.
class TraceCapture {
 public:
  explicit TraceCapture(std::initializer_list<unsigned> levels, std::string facility = "PeloTcam")
      : facility_(std::move(facility)),
        levels_(levels),
        former_(Mox::traceSinkIs([this](Mox::TraceLine const& line) {
          if (line.facility == facility_) lines_.push_back(line.text);
        })) {
    for (unsigned const level : levels_) Mox::traceLevelIs(facility_, level, true);
  }
  TraceCapture(TraceCapture const&) = delete;
  ~TraceCapture() {
    for (unsigned const level : levels_) Mox::traceLevelIs(facility_, level, false);
    Mox::traceSinkIs(former_);
  }

  // The lines since the last call.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  std::string facility_;
  std::vector<unsigned> levels_;
  std::vector<std::string> lines_;
  Mox::TraceSink former_;
};

// While it lives, a swallowed exception is recorded and does not fail the test.
class SwallowedExceptions {
 public:
  SwallowedExceptions()
      : former_(Mox::exceptionSinkIs(
            [this](std::string const& report) { reports_.push_back(report); })) {}
  SwallowedExceptions(SwallowedExceptions const&) = delete;
  ~SwallowedExceptions() { Mox::exceptionSinkIs(former_); }

  // The reports since the last call.
  std::vector<std::string> take() { return std::exchange(reports_, {}); }

 private:
  std::vector<std::string> reports_;
  Mox::ExceptionSink former_;
};

// Matchers of a callable: EXPECT_THAT([&] { ... }, RefusesWith("text")).
inline auto RefusesWith(std::string const& text) {
  return testing::ThrowsMessage<Mox::RangeException>(testing::StrEq(text));
}

inline auto FailsAssertion(std::string const& condition) {
  return testing::ThrowsMessage<Mox::AssertionFailure>(testing::HasSubstr("`" + condition + "'"));
}
