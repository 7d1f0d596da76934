#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "mox/Concat.h"
#include "mox/Types.h"

namespace Mox {

inline constexpr unsigned numTraceLevels = 10;

// A source unit's way to a named trace facility. The levels of a facility are independent
// switches, shared by all its handles and off at first.
class TraceHandle {
 public:
  TraceHandle(std::string_view facility, std::string_view unit);

  std::string_view facility() const { return facility_; }
  std::string_view unit() const { return unit_; }
  bool enabled(unsigned level) const { return (levels_ >> level & 1) != 0; }

 private:
  std::string_view facility_;
  std::string_view unit_;
  U32 const& levels_;
};

// Works whether or not the facility has a handle yet. Throws RangeException for no such level.
void traceLevelIs(std::string_view facility, unsigned level, bool on);

// The facilities of the code loaded so far, in order: each is known from the start of the program
// or library that traces on it, before its first line.
std::vector<String8> traceFacilities();
bool traceFacilityKnown(std::string_view facility);

struct TraceLine {
  std::string_view facility;
  unsigned level;
  std::string_view unit;
  std::string_view function;
  String8 text;
};

// Replaces the receiver of trace lines, standard error at first, and returns the former one.
using TraceSink = std::function<void(TraceLine const&)>;
TraceSink traceSinkIs(TraceSink sink);

void traceHelper(TraceHandle const& handle, unsigned level, std::string_view function,
                 String8 text);

// A string literal as a template argument.
template <std::size_t size>
struct Literal {
  consteval Literal(char const (&literal)[size]) { std::copy_n(literal, size, text); }
  char text[size]{};
};

namespace detail {
bool traceFacilityDeclared(std::string_view facility);
// Initialised as the code that instantiates it is loaded.
template <Literal facility>
inline bool const traceFacility = traceFacilityDeclared(facility.text);
}  // namespace detail

// The handle of a source unit, made on first use. Each file of the unit that traces names it:
//   constexpr auto _defaultTraceHandle = Mox::traceHandle<"PeloTcam", "ResourceSm">;
template <Literal facility, Literal unit>
TraceHandle const& traceHandle() {
  static_cast<void>(detail::traceFacility<facility>);  // the facility is known from the load
  static TraceHandle const handle(facility.text, unit.text);
  return handle;
}

}  // namespace Mox

// Traces the pieces, joined by Mox::concat. They are not evaluated while the level is off.
#define MOX_TRACE(level, ...)                                                                 \
  do {                                                                                        \
    if (_defaultTraceHandle().enabled(level)) [[unlikely]] {                                  \
      ::Mox::traceHelper(_defaultTraceHandle(), level, __func__, ::Mox::concat(__VA_ARGS__)); \
    }                                                                                         \
  } while (false)
