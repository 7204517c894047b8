#include "PlatformSimChild.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace promoe::bench {

namespace {

std::string SimulatorBinary() {
  if (const char* lOverride = std::getenv("PROMOE_SIM")) return lOverride;
  return PROMOE_BENCH_PLATFORM_SIM;
}

}  // namespace

tPlatformSimChild::tPlatformSimChild(const std::filesystem::path& aDataDirectory) {
  const std::string lBinary = SimulatorBinary();
  const std::string lData = aDataDirectory.string();
  int lPipe[2];
  if (pipe(lPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_adddup2(&lActions, lPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&lActions, lPipe[0]);
  std::vector<char*> lArgv{const_cast<char*>(lBinary.c_str()), const_cast<char*>("--data"),
                           const_cast<char*>(lData.c_str()),   const_cast<char*>("--token"),
                           const_cast<char*>(kToken),          nullptr};
  const int lError = posix_spawn(&fPid, lBinary.c_str(), &lActions, nullptr, lArgv.data(), environ);
  posix_spawn_file_actions_destroy(&lActions);
  close(lPipe[1]);
  if (lError != 0) {
    close(lPipe[0]);
    throw std::runtime_error("cannot start " + lBinary + " (set PROMOE_SIM)");
  }
  // The simulator announces its port on its one line of output once it listens.
  FILE* lOut = fdopen(lPipe[0], "r");
  char lLine[256] = {};
  if (std::fgets(lLine, sizeof lLine, lOut) == nullptr || std::sscanf(lLine, "listening on 127.0.0.1:%u", &fPort) != 1)
    fPort = 0;
  std::fclose(lOut);
  if (fPort == 0) {
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
    throw std::runtime_error("platform-sim did not start on " + lData + ": " + lLine);
  }
}

tPlatformSimChild::~tPlatformSimChild() {
  kill(fPid, SIGTERM);
  waitpid(fPid, nullptr, 0);
}

}  // namespace promoe::bench
