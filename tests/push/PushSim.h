#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace promoe {

// The real platform simulator (binary in PROMOE_SIM) on a free loopback port, serving a three-store dataset
// with the bearer token given. Stopped (SIGTERM, then reaped) by the destructor.
class PushSim {
 public:
  static constexpr const char* kEnvironment = "env1";

  // aPort 0 lets the system choose.
  PushSim(const std::filesystem::path& aDataDirectory, const std::string& aToken, unsigned short aPort = 0);
  ~PushSim();
  PushSim(const PushSim&) = delete;
  PushSim& operator=(const PushSim&) = delete;

  bool Running() const { return fPid > 0 && fPort != 0; }
  unsigned short Port() const { return fPort; }
  std::string HttpUrl() const { return "http://127.0.0.1:" + std::to_string(fPort); }
  // The notification address as the platform gives it: without scheme.
  std::string WsAddress() const { return "127.0.0.1:" + std::to_string(fPort) + "/" + kEnvironment + "/ws"; }

  // GET /_admin/ws: {"connections": [...], "messages": [...]}.
  nlohmann::json Notifications() const;
  // The frames received whose envelope method is aMethod.
  std::vector<nlohmann::json> Received(const std::string& aMethod) const;
  size_t ConnectionCount() const { return Notifications()["connections"].size(); }
  // POST /_admin/push; the number of connections it went to.
  size_t Push(const std::string& aBody) const;
  // POST /_admin/drop.
  void Drop() const;
  // POST /_admin/fault.
  void Fault(const std::string& aKind, const std::string& aTarget) const;
  nlohmann::json Journal() const;

 private:
  std::string Admin(const std::string& aMethod, const std::string& aPath, const std::string& aBody) const;

  pid_t fPid = -1;
  unsigned short fPort = 0;
};

// Polls aCondition every 20 ms until it holds or aLimit has passed; whether it held.
bool WaitUntil(const std::function<bool()>& aCondition, std::chrono::milliseconds aLimit = std::chrono::seconds(20));

}  // namespace promoe
