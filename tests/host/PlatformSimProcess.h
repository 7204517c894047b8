#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace promoe::test {

// The real platform simulator (binary in PROMOE_SIM) on a free loopback port, serving a dataset
// directory with the bearer token "sim-token". Stopped with SIGTERM and reaped by the destructor.
class tPlatformSim {
 public:
  static constexpr const char* kToken = "sim-token";
  static constexpr const char* kEnvironment = "demo";

  explicit tPlatformSim(const std::filesystem::path& aDataDirectory);
  ~tPlatformSim();
  tPlatformSim(const tPlatformSim&) = delete;
  tPlatformSim& operator=(const tPlatformSim&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(fPort); }
  // The admin endpoint: a fault ({"kind", "target", "ms"}), a reset of faults and journal, the journal.
  void Fault(const std::string& aKind, const std::string& aTarget = "*", int aMilliseconds = 0);
  void Reset();
  // Loads another dataset directory in place of the one it serves.
  void LoadData(const std::filesystem::path& aDataDirectory);
  nlohmann::json Journal() const;
  // The notification service: its connections and subscriptions; a reload notification of
  // aService for aStores with a random-delay limit.
  nlohmann::json WebSocketState() const;
  void PushReload(const std::string& aService, const std::vector<std::string>& aStores, int aRandomDelay);
  // The bodies of the journal's requests of aCommand on aClass, in arrival order.
  std::vector<std::string> Records(const std::string& aCommand, const std::string& aClass) const;

 private:
  std::string Admin(const std::string& aMethod, const std::string& aPath, const std::string& aBody) const;

  pid_t fPid = -1;
  unsigned short fPort = 0;
};

// A dataset of no links and three stores S001, S002 and S003 without price lists or languages: a
// load from it succeeds with an empty catalogue.
void WriteEmptyDataset(const std::filesystem::path& aDirectory);

}  // namespace promoe::test
