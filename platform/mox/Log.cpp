/*
 * Limits, fills and emits operator messages. logTexts() hashes the leading arguments into an
 * occurrence, asks okToLog() whether its window has room, and only then has log() fill the format
 * and hand the line to the one shared sink.
 */
#include "mox/Log.h"

#include <algorithm>
#include <iostream>
#include <string_view>
#include <utility>

#include "mox/ActivityLoop.h"
#include "mox/HashMap.h"

namespace Mox {
namespace {

LogSink& logSink() {
  static LogSink sink = [](LogLine const& line) {
    std::cerr << concat(line.name, " (", stringValue(line.severity), "): ", line.text, '\n');
  };
  return sink;
}

}  // namespace

// idHash_ reads the member name_, since the parameter has been moved from by then.
LogHandle::LogHandle(String8 name, LogSeverity severity, String8 format, String8 explanation,
                     String8 recommendedAction, Seconds rateLimitInterval, double rateLimitCount,
                     U8 rateLimitArgs)
    : name_(std::move(name)),
      severity_(severity),
      format_(std::move(format)),
      explanation_(std::move(explanation)),
      recommendedAction_(std::move(recommendedAction)),
      rateLimitInterval_(rateLimitInterval),
      rateLimitCount_(rateLimitCount),
      rateLimitArgs_(rateLimitArgs),
      idHash_(hashOf(name_)) {}

bool LogHandle::okToLog(U32 occurrenceHash) const {
  if (rateLimitInterval_ <= 0) return true;
  Seconds const time = now();
  auto const window = windows_.try_emplace(occurrenceHash, Window{time, 0}).first;
  // The window is fixed, not sliding. With an interval of 10 and a count of 2, logs at 0 and 3
  // pass, one at 6 is held back, and one at 10 opens a new window.
  if (time - window->second.start >= rateLimitInterval_) window->second = {time, 0};
  if (window->second.logs >= rateLimitCount_) return false;
  ++window->second.logs;
  return true;
}

void LogHandle::log(U32 /*occurrenceHash*/, std::span<String8 const> args) const {
  logSink()({name_, severity_, text(args)});
}

// The format is read here, never handed to a printf: an argument's "%" is only text.
String8 LogHandle::text(std::span<String8 const> args) const {
  String8 filled;
  auto arg = args.begin();
  for (std::size_t at = 0; at < format_.size(); ++at) {
    std::string_view const pair = std::string_view(format_).substr(at, 2);
    if (pair == "%%") {
      filled += '%';
    } else if ((pair == "%s" || pair == "%d") && arg != args.end()) {
      filled += *arg++;
    } else {
      // Copies one character only: a "%s" left without an argument comes out as "%" now and "s" on
      // the next turn.
      filled += format_[at];
      continue;
    }
    ++at;  // past the second character of the pair
  }
  return filled;
}

void logTexts(LogHandle const& handle, std::span<String8 const> args) {
  // A call may give fewer arguments than the limit names. With rateLimitArgs 0, all logs of the
  // handle share one window.
  std::size_t const keyArgs = std::min<std::size_t>(handle.rateLimitArgs(), args.size());
  String8 key;
  for (String8 const& arg : args.first(keyArgs)) key += arg;
  U32 const occurrenceHash = hashOf(key) ^ handle.idHash();
  if (!handle.okToLog(occurrenceHash)) return;
  handle.log(occurrenceHash, args);
}

LogSink logSinkIs(LogSink sink) { return std::exchange(logSink(), std::move(sink)); }

}  // namespace Mox
