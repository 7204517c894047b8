#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace promoe::test {

// What a program run said and how it ended.
struct CommandRun {
  int fExitCode = -1;
  std::string fOut;
  std::string fErr;
};

// Runs aProgram with aArguments in aDirectory, stdin from /dev/null, and waits for it.
CommandRun RunCommand(const std::filesystem::path& aProgram, const std::vector<std::string>& aArguments,
                      const std::filesystem::path& aDirectory);

// The whole of a file, as bytes; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& aPath);

// The promoe program built beside the tests.
std::filesystem::path PromoeProgram();

}  // namespace promoe::test
