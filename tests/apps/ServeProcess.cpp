/*
 * Starts `promoe serve` as a child process and holds it until it can take requests. The
 * constructor sends the child's output to two files in the given directory, then polls the stdout
 * file for the address line. Stop ends and reaps the child, and fPid is -1 from then on.
 */
#include "ServeProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "CommandRun.h"

extern char** environ;

namespace promoe::test {

ServeProcess::ServeProcess(const std::vector<std::string>& aArguments, const std::filesystem::path& aDirectory)
    : fOut(aDirectory / ".serve.out"), fErr(aDirectory / ".serve.err") {
  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_addopen(&lActions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&lActions, 1, fOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&lActions, 2, fErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Actions run in the order added: the files open before the directory changes, so a relative
  // aDirectory names the same files here and in ReadAll.
  posix_spawn_file_actions_addchdir_np(&lActions, aDirectory.c_str());
  std::vector<std::string> lTexts{PromoeProgram().string(), "serve"};
  lTexts.insert(lTexts.end(), aArguments.begin(), aArguments.end());
  std::vector<char*> lArgv;
  for (std::string& lText : lTexts) lArgv.push_back(lText.data());
  lArgv.push_back(nullptr);
  const int lSpawned = posix_spawn(&fPid, lTexts[0].c_str(), &lActions, nullptr, lArgv.data(), environ);
  posix_spawn_file_actions_destroy(&lActions);
  if (lSpawned != 0) throw std::runtime_error("cannot start " + lTexts[0]);

  // Slash and newline end the pattern, so a half-written port, 80 of 8080, does not match.
  const std::regex kReady("^(http://127\\.0\\.0\\.1:[0-9]+/)\n");
  const auto lDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < lDeadline) {
    std::smatch lMatch;
    const std::string lOut = ReadAll(fOut);
    if (std::regex_search(lOut, lMatch, kReady)) {
      fUrl = lMatch[1];
      return;
    }
    int lStatus = 0;
    if (waitpid(fPid, &lStatus, WNOHANG) == fPid) {
      // waitpid has reaped the child, so its pid must not be signalled again.
      fPid = -1;
      throw std::runtime_error("promoe serve ended before it was ready: " + ReadAll(fErr));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The destructor does not run when the constructor throws, so the child is ended here.
  Stop();
  throw std::runtime_error("promoe serve printed no address within 30 s: " + ReadAll(fErr));
}

ServeProcess::~ServeProcess() { Stop(); }

unsigned short ServeProcess::Port() const {
  // For port 8080 stoi gets "8080/" and stops at the slash.
  return static_cast<unsigned short>(std::stoi(fUrl.substr(fUrl.rfind(':') + 1)));
}

int ServeProcess::Stop(std::string* aErr) {
  if (fPid < 0) return -1;
  kill(fPid, SIGTERM);
  int lStatus = 0;
  waitpid(fPid, &lStatus, 0);
  fPid = -1;
  if (aErr) *aErr = ReadAll(fErr);
  return WIFEXITED(lStatus) ? WEXITSTATUS(lStatus) : -1;
}

}  // namespace promoe::test
