#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace promoe::sim {

// platform-sim started as a child process with the given arguments; the constructor reads its first
// line of output, "listening on 127.0.0.1:<port>" once it listens. Stopped with SIGTERM and reaped by
// Stop or the destructor. Tests and benchmarks start the simulator through this.
class SimProcess {
 public:
  // The binary is PROMOE_SIM's; throws when it is not set.
  explicit SimProcess(const std::vector<std::string>& aArguments);
  // Throws std::runtime_error when the binary cannot be started.
  SimProcess(const std::string& aBinary, const std::vector<std::string>& aArguments);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Running() const { return fPid > 0; }
  // The port of the listening line; 0 when the process printed none.
  unsigned short Port() const { return fPort; }
  // The first line printed, or empty when the process ended before printing one.
  const std::string& FirstLine() const { return fFirstLine; }
  // Waits for the process to end by itself; its exit code.
  int Wait();
  void Stop();

 private:
  pid_t fPid = -1;
  unsigned short fPort = 0;
  std::string fFirstLine;
};

}  // namespace promoe::sim
