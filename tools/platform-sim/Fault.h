#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace promoe::sim {

// What goes wrong with a request.
enum class FaultKind {
  none,       // clears the fault of its target
  down,       // the connection is closed without an answer
  delay,      // the answer comes after fDelayMs milliseconds
  status500,  // status 500 with an error body
  malformed,  // status 200 with a body that is not JSON (the first half of the real body)
  truncated,  // the header announces the whole body, half of it is sent, then the connection closes
};

struct Fault {
  FaultKind fKind = FaultKind::none;
  int fDelayMs = 0;
  std::string fTarget = "*";  // a class name, a command name, or "*" for every request but the admin ones
  int fCount = 0;             // requests it still applies to; 0: until cleared
};

// "kind[:ms][@target]", as given with --fault: "down", "delay:1500@kPromoCampaign", "status500@IsInCluster".
// Throws std::invalid_argument.
Fault ParseFaultSpec(std::string_view aSpec);
// {"kind": ..., "ms": N, "target": ..., "count": N}, as posted to /_admin/fault. Throws std::invalid_argument.
Fault FaultFromJson(const nlohmann::json& aJson);

// The faults in force, one per target. Shared by the connection threads.
class FaultTable {
 public:
  FaultTable() = default;
  FaultTable(const FaultTable&) = delete;
  FaultTable& operator=(const FaultTable&) = delete;

  // Replaces the fault of its target; kind none removes it.
  void Set(const Fault& aFault);
  void Clear();
  // The fault for a request on that class and command: the class's, else the command's, else the one of "*".
  // A fault with a count is used up by this call.
  std::optional<Fault> Take(const std::string& aClassName, const std::string& aCommand);

 private:
  std::mutex fMutex;
  std::map<std::string, Fault> fFaults;  // folded target -> fault; guarded by fMutex
};

}  // namespace promoe::sim
