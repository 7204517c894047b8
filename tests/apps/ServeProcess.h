#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace promoe::test {

// `promoe serve` run as a person runs it, in aDirectory: started, and ready once it has printed its
// address. Throws when it ends or stays silent for 30 s before that; stopped with SIGTERM by Stop or the
// destructor.
class ServeProcess {
 public:
  ServeProcess(const std::vector<std::string>& aArguments, const std::filesystem::path& aDirectory);
  ~ServeProcess();
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  // "http://127.0.0.1:PORT/"
  const std::string& Url() const { return fUrl; }
  unsigned short Port() const;
  // SIGTERM, then the exit code (-1 when it did not exit by itself); what it wrote to stderr in aErr.
  int Stop(std::string* aErr = nullptr);

 private:
  pid_t fPid = -1;
  std::filesystem::path fOut;
  std::filesystem::path fErr;
  std::string fUrl;
};

}  // namespace promoe::test
