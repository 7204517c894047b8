#pragma once

#include <filesystem>
#include <string>

#include "SimProcess.h"

namespace promoe::bench {

// platform-sim serving a dataset directory on a free loopback port, as a child process; stopped
// with SIGTERM and reaped by the destructor. The binary is PROMOE_SIM when set, else the one built
// beside this benchmark.
class PlatformSimChild {
 public:
  static constexpr const char* kToken = "bench-token";

  explicit PlatformSimChild(const std::filesystem::path& aDataDirectory);

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(fProcess.Port()); }

 private:
  sim::SimProcess fProcess;
};

}  // namespace promoe::bench
