#pragma once

#include <cstdint>

namespace promoe::bench {

// Resident memory of this process from /proc/self/status, in bytes: now (VmRSS) and at its peak
// (VmHWM); 0 when the line cannot be read.
struct ProcessMemory {
  int64_t fResident = 0;
  int64_t fPeakResident = 0;
};

ProcessMemory ReadProcessMemory();

}  // namespace promoe::bench
