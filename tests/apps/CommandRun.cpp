/*
 * Starts a program as a child process, waits for it and hands back its exit code with what it
 * wrote to stdout and stderr. Both streams go into fixed-name files in the run's directory, which
 * are read back with ReadAll once the child has ended and then removed. Runs at the same time
 * therefore need a directory each.
 */
#include "CommandRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace promoe::test {

std::string ReadAll(const std::filesystem::path& aPath) {
  std::ifstream lFile(aPath, std::ios::binary);
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

CommandRun RunCommand(const std::filesystem::path& aProgram, const std::vector<std::string>& aArguments,
                      const std::filesystem::path& aDirectory) {
  // The output goes to files: a pipe would need a reader thread per stream to never block the child.
  const std::filesystem::path lOut = aDirectory / ".run.out";
  const std::filesystem::path lErr = aDirectory / ".run.err";
  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_addopen(&lActions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&lActions, 1, lOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&lActions, 2, lErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so the output files are opened before the directory
  // changes and a relative aDirectory still finds them.
  posix_spawn_file_actions_addchdir_np(&lActions, aDirectory.c_str());
  std::vector<std::string> lTexts{aProgram.string()};
  lTexts.insert(lTexts.end(), aArguments.begin(), aArguments.end());
  std::vector<char*> lArgv;
  // The pointers refer into lTexts, which must stay unchanged until the spawn.
  for (std::string& lText : lTexts) lArgv.push_back(lText.data());
  lArgv.push_back(nullptr);
  pid_t lPid = 0;
  const int lSpawned = posix_spawn(&lPid, lTexts[0].c_str(), &lActions, nullptr, lArgv.data(), environ);
  posix_spawn_file_actions_destroy(&lActions);
  if (lSpawned != 0) throw std::runtime_error("cannot start " + lTexts[0]);
  int lStatus = 0;
  waitpid(lPid, &lStatus, 0);
  CommandRun lRun;
  // A child ended by a signal gives -1, which no normal exit can equal.
  lRun.fExitCode = WIFEXITED(lStatus) ? WEXITSTATUS(lStatus) : -1;
  lRun.fOut = ReadAll(lOut);
  lRun.fErr = ReadAll(lErr);
  std::filesystem::remove(lOut);
  std::filesystem::remove(lErr);
  return lRun;
}

std::filesystem::path PromoeProgram() { return PROMOE_PROGRAM; }

}  // namespace promoe::test
