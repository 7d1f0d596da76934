/*
 * Keeps the program's trace state: a mask of levels per facility, the set of declared facilities,
 * and the sink that receives the lines. Each lives in a function-local static, so that it exists
 * even when the initialisers of other source files ask for it first. A handle refers to its
 * facility's mask, so a change made by `traceLevelIs` shows in it at once.
 */
#include "mox/Trace.h"

#include <iostream>
#include <map>
#include <set>
#include <utility>

#include "mox/Exception.h"

namespace Mox {
namespace {

// Bit n is level n. Handles keep the reference, so entries are never removed.
U32& levelsOf(std::string_view facility) {
  static std::map<String8, U32> levels;
  return levels[String8(facility)];
}

std::set<String8, std::less<>>& facilities() {
  static std::set<String8, std::less<>> known;
  return known;
}

TraceSink& traceSink() {
  static TraceSink sink = [](TraceLine const& line) {
    std::cerr << concat(line.facility, ' ', line.level, ' ', line.text, '\n');
  };
  return sink;
}

}  // namespace

TraceHandle::TraceHandle(std::string_view facility, std::string_view unit)
    : facility_(facility), unit_(unit), levels_(levelsOf(facility)) {}

void traceLevelIs(std::string_view facility, unsigned level, bool on) {
  // Checked before the look-up, so a refused level adds no mask for the facility.
  if (level >= numTraceLevels) throwRangeException(concat("no trace level ", level));
  U32& levels = levelsOf(facility);
  levels = on ? levels | 1U << level : levels & ~(1U << level);
}

std::vector<String8> traceFacilities() { return {facilities().begin(), facilities().end()}; }

bool traceFacilityKnown(std::string_view facility) { return facilities().contains(facility); }

bool detail::traceFacilityDeclared(std::string_view facility) {
  facilities().emplace(facility);
  return true;
}

TraceSink traceSinkIs(TraceSink sink) { return std::exchange(traceSink(), std::move(sink)); }

// Does not test the level; MOX_TRACE does that first.
void traceHelper(TraceHandle const& handle, unsigned level, std::string_view function,
                 String8 text) {
  traceSink()({handle.facility(), level, handle.unit(), function, std::move(text)});
}

}  // namespace Mox
