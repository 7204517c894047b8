#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimProcess.h"

namespace promoe::test {

// The real platform simulator (binary in PROMOE_SIM) on a loopback port, serving a dataset directory
// with a bearer token. Throws when it does not start; stopped with SIGTERM and reaped by Stop or the
// destructor.
class PlatformSimChildProcess {
 public:
  static constexpr const char* kToken = "sim-token";
  static constexpr const char* kEnvironment = "demo";

  // aPort 0 lets the system choose.
  explicit PlatformSimChildProcess(const std::filesystem::path& aDataDirectory, const std::string& aToken = kToken,
                                   unsigned short aPort = 0);

  bool Running() const { return fProcess.Running(); }
  unsigned short Port() const { return fProcess.Port(); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port()); }
  // The platform going down: connections are refused from now on.
  void Stop() { fProcess.Stop(); }

  // The admin endpoint: a fault of aTarget (kind "none" clears it), a reset of faults and journal,
  // another dataset directory in place of the one served, the journal of served requests.
  void Fault(const std::string& aKind, const std::string& aTarget = "*", int aMilliseconds = 0) const;
  void Reset() const;
  void LoadData(const std::filesystem::path& aDataDirectory) const;
  nlohmann::json Journal() const;
  // The journal entries whose decoded target or body contains aText.
  std::vector<nlohmann::json> Requests(const std::string& aText) const;
  // The bodies of the journal's requests of aCommand on aClass, in arrival order.
  std::vector<std::string> Records(const std::string& aCommand, const std::string& aClass) const;

  // The notification service: {"connections": [...], "messages": [...]}; the frames received whose
  // envelope method is aMethod; a text sent to the connections (the number it reached); a reload
  // notification of aService for aStores with a random-delay limit; every connection dropped.
  nlohmann::json WebSocketState() const;
  std::vector<nlohmann::json> Received(const std::string& aMethod) const;
  size_t Push(const std::string& aBody) const;
  void PushReload(const std::string& aService, const std::vector<std::string>& aStores, int aRandomDelay) const;
  void Drop() const;

 private:
  std::string Admin(const std::string& aMethod, const std::string& aPath, const std::string& aBody) const;

  sim::SimProcess fProcess;
};

// Polls aCondition every 20 ms until it holds or aLimit has passed; whether it held.
bool WaitUntil(const std::function<bool()>& aCondition, std::chrono::milliseconds aLimit = std::chrono::seconds(20));

}  // namespace promoe::test
