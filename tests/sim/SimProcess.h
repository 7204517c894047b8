#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace promoe::sim {

// The real platform-sim binary (path in PROMOE_SIM) started with the given arguments; the constructor waits for
// its "listening on 127.0.0.1:<port>" line. The destructor stops it with SIGTERM and reaps it.
class SimProcess {
 public:
  explicit SimProcess(const std::vector<std::string>& aArguments);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  unsigned short Port() const { return fPort; }
  // The first line printed, or empty when the process ended before printing one.
  const std::string& FirstLine() const { return fFirstLine; }
  // Waits for the process to end by itself; its exit code.
  int Wait();

 private:
  pid_t fPid = -1;
  unsigned short fPort = 0;
  std::string fFirstLine;
};

}  // namespace promoe::sim
