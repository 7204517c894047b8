/*
 * Starts the simulator as a child process, learns its port from the first line it prints, and ends
 * it. The constructor blocks until that line or the end of the output arrives through a pipe. fPid
 * is positive only while there is a child to reap; Wait and Stop both reset it, so a later Stop or
 * the destructor does nothing.
 */
#include "SimProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace promoe::sim {

namespace {

std::string BinaryFromEnvironment() {
  const char* lBinary = std::getenv("PROMOE_SIM");
  if (lBinary == nullptr || *lBinary == '\0') throw std::runtime_error("PROMOE_SIM is not set");
  return lBinary;
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& aArguments) : SimProcess(BinaryFromEnvironment(), aArguments) {}

SimProcess::SimProcess(const std::string& aBinary, const std::vector<std::string>& aArguments) {
  // posix_spawn rather than fork: the starting process runs other threads (log writers, transports).
  int lPipe[2];
  if (::pipe(lPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_adddup2(&lActions, lPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&lActions, lPipe[0]);
  std::vector<char*> lArgv{const_cast<char*>(aBinary.c_str())};
  for (const std::string& lArgument : aArguments) lArgv.push_back(const_cast<char*>(lArgument.c_str()));
  lArgv.push_back(nullptr);
  // The path is used as given, without a search through PATH. The result is the error number
  // itself, not -1 with errno.
  const int lError = posix_spawn(&fPid, aBinary.c_str(), &lActions, nullptr, lArgv.data(), environ);
  posix_spawn_file_actions_destroy(&lActions);
  ::close(lPipe[1]);
  if (lError != 0) {
    ::close(lPipe[0]);
    fPid = -1;
    throw std::runtime_error("cannot start " + aBinary);
  }
  FILE* lOut = ::fdopen(lPipe[0], "r");
  char lLine[256] = {};
  // The parent's write end is closed by now, so a child that ends without printing yields end of
  // file here instead of an endless wait.
  if (std::fgets(lLine, sizeof lLine, lOut)) fFirstLine = lLine;
  // This also closes the descriptor of the pipe; the child has no reader for further standard
  // output.
  std::fclose(lOut);
  unsigned lPort = 0;
  if (std::sscanf(fFirstLine.c_str(), "listening on 127.0.0.1:%u", &lPort) == 1)
    fPort = static_cast<unsigned short>(lPort);
}

int SimProcess::Wait() {
  int lStatus = 0;
  ::waitpid(fPid, &lStatus, 0);
  fPid = -1;
  // An exit code of 2 is returned as 2; a child ended by a signal gives -1.
  return WIFEXITED(lStatus) ? WEXITSTATUS(lStatus) : -1;
}

void SimProcess::Stop() {
  if (fPid <= 0) return;
  ::kill(fPid, SIGTERM);
  ::waitpid(fPid, nullptr, 0);
  fPid = -1;
}

SimProcess::~SimProcess() { Stop(); }

}  // namespace promoe::sim
