#pragma once

#include <filesystem>
#include <string>

#include "support/PlatformSimProcess.h"

namespace promoe {

using test::WaitUntil;

// The platform simulator serving a three-store dataset (S1, S2, S3) in environment "env1", with the
// bearer token given.
class PushSim : public test::PlatformSimChildProcess {
 public:
  static constexpr const char* kEnvironment = "env1";

  // aPort 0 lets the system choose.
  PushSim(const std::filesystem::path& aDataDirectory, const std::string& aToken, unsigned short aPort = 0);

  // The notification address as the platform gives it: without scheme.
  std::string WsAddress() const { return "127.0.0.1:" + std::to_string(Port()) + "/" + kEnvironment + "/ws"; }
  size_t ConnectionCount() const { return WebSocketState()["connections"].size(); }
};

}  // namespace promoe
