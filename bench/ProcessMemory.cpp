/*
 * Scans /proc/self/status for two labels and converts their kB to bytes, so "VmRSS: 2048 kB" gives
 * 2,097,152. Lines without a number match neither label and change nothing.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace promoe::bench {

ProcessMemory ReadProcessMemory() {
  ProcessMemory lMemory;
  std::ifstream lStatus("/proc/self/status");
  std::string lLine;
  while (std::getline(lStatus, lLine)) {
    std::istringstream lFields(lLine);
    std::string lName;
    int64_t lKiloBytes = 0;
    lFields >> lName >> lKiloBytes;
    if (lName == "VmRSS:") lMemory.fResident = lKiloBytes * 1024;
    if (lName == "VmHWM:") lMemory.fPeakResident = lKiloBytes * 1024;
  }
  return lMemory;
}

}  // namespace promoe::bench
