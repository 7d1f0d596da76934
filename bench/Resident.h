#pragma once

namespace Bench {

// The process's resident set now, and its peak, from the kernel's account of it; 0 where the
// kernel gives none.
double residentMiB();
double peakResidentMiB();

}  // namespace Bench
