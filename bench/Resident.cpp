#include "bench/Resident.h"

#include <fstream>
#include <string>

namespace Bench {
namespace {

constexpr double kibPerMib = 1024.0;

// A line such as "VmRSS:	    5120 kB" of /proc/self/status.
double statusMiB(std::string const& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / kibPerMib;
  }
  return 0;
}

}  // namespace

double residentMiB() { return statusMiB("VmRSS"); }
double peakResidentMiB() { return statusMiB("VmHWM"); }

}  // namespace Bench
