/*
 * Starts platform-sim on a dataset directory with the fixed token; a port of 0 means that it did
 * not start, and the constructor throws with the first line the process gave.
 */
#include "PlatformSimChild.h"

#include <cstdlib>
#include <stdexcept>

namespace promoe::bench {

namespace {

std::string SimulatorBinary() {
  if (const char* lOverride = std::getenv("PROMOE_SIM")) return lOverride;
  return PROMOE_BENCH_PLATFORM_SIM;
}

}  // namespace

PlatformSimChild::PlatformSimChild(const std::filesystem::path& aDataDirectory)
    : fProcess(SimulatorBinary(), {"--data", aDataDirectory.string(), "--token", kToken}) {
  if (fProcess.Port() == 0)
    throw std::runtime_error("platform-sim did not start on " + aDataDirectory.string() + ": " + fProcess.FirstLine());
}

}  // namespace promoe::bench
