#pragma once

#include <optional>

#include "BenchCatalogue.h"

namespace promoe::bench {

// One OPEN from cache files in a process of its own, so that its peak resident memory is that of the
// load alone and not of what this process did before.
struct FreshOpen {
  double fWall = 0;
  double fProcessor = 0;  // of every thread of that process
  double fPeakMb = 0;
};

// aCatalogue's cache files (made by an OPEN here first if it has none) opened by this program in a
// child process (RunOpenFromCache); nothing when that OPEN fails.
std::optional<FreshOpen> OpenInFreshProcess(BenchCatalogue& aCatalogue);

// The child's side: OPEN with the Parameters in the file aParametersFile, in the current directory;
// prints the seconds on the clock, the processor seconds and the peak resident kB on one line.
// Answers the process exit code.
int RunOpenFromCache(const char* aParametersFile);

}  // namespace promoe::bench
