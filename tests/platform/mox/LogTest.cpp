/*
 * Checks how log messages are formatted and how often they get through. A capture object replaces
 * the log sink for as long as it lives and keeps each line as text. A handle holds the format and
 * the rate limit, and the limit is measured in the activity loop's time, so the tests step over an
 * interval by running the loop.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "mox/ActivityLoop.h"
#include "mox/Log.h"

namespace {

using Mox::LogHandle;
using Mox::LogSeverity;
using testing::ElementsAre;

// While it lives, emitted messages end up here, each as "NAME severity: text".
class LogCapture {
 public:
  LogCapture()
      : former_(Mox::logSinkIs([this](Mox::LogLine const& line) {
          lines_.push_back(Mox::concat(line.name, ' ', line.severity, ": ", line.text));
        })) {}
  // The installed sink points to this object, so a copy would not receive lines and would restore
  // the former sink a second time.
  LogCapture(LogCapture const&) = delete;
  // Puts the former sink back before lines_ is destroyed, so no message can be written to a dead
  // object.
  ~LogCapture() { Mox::logSinkIs(former_); }

  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  // Has to stay before former_, whose initialiser installs the sink that writes here.
  std::vector<std::string> lines_;
  Mox::LogSink former_;
};

// The last three numbers are the interval in seconds, the count allowed within it, and how many
// leading arguments tell occurrences apart. With an interval of 0 nothing is held back.
LogHandle const agentExit("AGENT_EXIT", LogSeverity::info, "Agent for %s restarts because %s.",
                          "It restarts.", Mox::NoActionRequired, 0, 1, 0);

TEST(LogTest, TheFormatIsFilledWithTheArgumentsAsTheyStand) {
  LogCapture logs;
  Mox::log(agentExit, "PeloTcam", "tcam profile changed");
  // The %s inside the argument is not filled in again, and the number 100 becomes text.
  Mox::log(agentExit, "%s%n", 100);
  EXPECT_THAT(logs.take(), ElementsAre("AGENT_EXIT info: Agent for PeloTcam restarts because tcam "
                                       "profile changed.",
                                       "AGENT_EXIT info: Agent for %s%n restarts because 100."));

  struct Case {
    char const* format;
    std::vector<std::string> args;
    char const* text;
  };
  // %d takes its argument as text just like %s, and %% gives one percent sign. A placeholder
  // without an argument, an unknown one and a lone % stay as they are.
  Case const cases[] = {
      {"agent-%d.blg", {"-%d"}, "agent--%d.blg"},
      {"100%% of %s", {"x"}, "100% of x"},
      {"%s and %s", {"a"}, "a and %s"},
      {"%x and %", {"a"}, "%x and %"},
  };
  for (Case const& test : cases) {
    LogHandle const handle("CASE", LogSeverity::error, test.format, "", "", 0, 1, 0);
    EXPECT_EQ(handle.text(test.args), test.text) << test.format;
  }
}

TEST(LogTest, AnOccurrenceIsLoggedAtMostItsCountInItsInterval) {
  LogCapture logs;
  // The occurrences that a rate limit of 60 seconds lets through of the same three calls, by the
  // number of arguments that tell them apart.
  std::vector<std::string> const passed[] = {
      {"a x"},
      {"a x", "b x"},
      {"a x", "a y", "b x"},
  };
  // With 0 arguments compared, the four calls are one occurrence. With 1 they split into a and b,
  // and with 2 into "a x", "a y" and "b x". The fourth call repeats the first and is held back
  // each time.
  for (U8 args = 0; args < 3; ++args) {
    LogHandle const handle("LIMITED", LogSeverity::warning, "%s %s", "", "", 60, 1, args);
    Mox::log(handle, "a", "x");
    Mox::log(handle, "a", "y");
    Mox::log(handle, "b", "x");
    Mox::log(handle, "a", "x");
    std::vector<std::string> texts;
    for (std::string const& line : logs.take()) texts.push_back(line.substr(line.find(": ") + 2));
    // Widened because a U8 would print as a character.
    EXPECT_EQ(texts, passed[args]) << unsigned{args};
  }

  LogHandle const twice("TWICE", LogSeverity::warning, "%s", "", "", 60, 2, 0);
  for (char const* arg : {"1", "2", "3"}) Mox::log(twice, arg);
  // After 59 seconds the two allowed messages still count, so "4" is dropped. One second later the
  // interval is over and "5" passes.
  Mox::activityLoop().runFor(59);
  Mox::log(twice, "4");
  Mox::activityLoop().runFor(1);
  Mox::log(twice, "5");
  EXPECT_THAT(logs.take(), ElementsAre("TWICE warning: 1", "TWICE warning: 2", "TWICE warning: 5"));
}

}  // namespace
