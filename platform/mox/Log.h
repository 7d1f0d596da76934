#pragma once

// Named log messages for operators. Each message is one LogHandle, made once, usually as an object
// of the source that logs it; a call of Mox::log fills the message's format with its arguments
// and emits it unless the message's rate limit holds it back.

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string_view>

#include "mox/Clock.h"
#include "mox/Concat.h"
#include "mox/Enum.h"

namespace Mox {

// The usual scale of severities, most severe first.
enum class LogSeverity : U32 { emergency, alert, critical, error, warning, notice, info, debug };

constexpr auto enumNames(LogSeverity) {
  return EnumNames{"LogSeverity", std::array{"emergency", "alert", "critical", "error", "warning",
                                             "notice", "info", "debug"}};
}

// The recommended actions that many messages share.
inline constexpr char NoActionRequired[] = "No action is needed.";
inline constexpr char CallSupportIfPersists[] =
    "If this message keeps appearing, call your support representative.";
inline constexpr char ContactSupport[] = "Contact your support representative.";

// One named message. Its format holds "%s" and "%d" placeholders, which the arguments of a log
// call fill in order, each with its text as it stands; "%%" stands for "%", and any other "%" for
// itself. A placeholder without an argument stays as it is.
//
// Rate limit: an occurrence of the message is told apart by the texts of its first
// `rateLimitArgs` arguments. Within `rateLimitInterval` seconds of the first log of an occurrence,
// at most `rateLimitCount` logs of it are emitted; an interval of 0 holds nothing back.
class LogHandle {
 public:
  LogHandle(String8 name, LogSeverity severity, String8 format, String8 explanation,
            String8 recommendedAction, Seconds rateLimitInterval, double rateLimitCount,
            U8 rateLimitArgs);
  LogHandle(LogHandle const&) = delete;
  LogHandle& operator=(LogHandle const&) = delete;

  String8 const& name() const { return name_; }
  LogSeverity severity() const { return severity_; }
  String8 const& format() const { return format_; }
  String8 const& explanation() const { return explanation_; }
  String8 const& recommendedAction() const { return recommendedAction_; }
  Seconds rateLimitInterval() const { return rateLimitInterval_; }
  double rateLimitCount() const { return rateLimitCount_; }
  U8 rateLimitArgs() const { return rateLimitArgs_; }

  // The hash of the name, which a log call mixes into the hash of each occurrence.
  U32 idHash() const { return idHash_; }

  // Whether an occurrence may be emitted now; a yes counts as an emission of it.
  bool okToLog(U32 occurrenceHash) const;

  // Emits the message with its format filled by `args`.
  void log(U32 occurrenceHash, std::span<String8 const> args) const;

  // The format filled by `args`.
  String8 text(std::span<String8 const> args) const;

 private:
  struct Window {
    Seconds start;
    U32 logs;
  };

  String8 name_;
  LogSeverity severity_;
  String8 format_;
  String8 explanation_;
  String8 recommendedAction_;
  Seconds rateLimitInterval_;
  double rateLimitCount_;
  U8 rateLimitArgs_;
  U32 idHash_;
  mutable std::map<U32, Window> windows_;  // by occurrence hash
};

void logTexts(LogHandle const& handle, std::span<String8 const> args);

// Logs the message with the texts of `args`, as Mox::concat writes them.
template <class... Args>
void log(LogHandle const& handle, Args const&... args) {
  std::array<String8, sizeof...(Args)> const texts{concat(args)...};
  logTexts(handle, texts);
}

struct LogLine {
  std::string_view name;
  LogSeverity severity;
  String8 text;
};

// Replaces the receiver of emitted messages, standard error at first, and returns the former one.
using LogSink = std::function<void(LogLine const&)>;
LogSink logSinkIs(LogSink sink);

}  // namespace Mox
