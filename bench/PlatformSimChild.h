#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace promoe::bench {

// platform-sim serving a dataset directory on a free loopback port, as a child process; stopped
// with SIGTERM and reaped by the destructor. The binary is PROMOE_SIM when set, else the one built
// beside this benchmark.
class tPlatformSimChild {
 public:
  static constexpr const char* kToken = "bench-token";

  explicit tPlatformSimChild(const std::filesystem::path& aDataDirectory);
  ~tPlatformSimChild();
  tPlatformSimChild(const tPlatformSimChild&) = delete;
  tPlatformSimChild& operator=(const tPlatformSimChild&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(fPort); }

 private:
  pid_t fPid = -1;
  unsigned fPort = 0;
};

}  // namespace promoe::bench
