// promoe: the command line over the library's exports.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "ApplyCommand.h"
#include "CheckCommand.h"
#include "ExplainCommand.h"
#include "HostCall.h"
#include "RequestCommands.h"
#include "ServeCommand.h"
#include "Usage.h"

namespace {

using Arguments = std::vector<std::string>;

// Accepts no arguments. The export's text goes to standard output on success; on a nonzero return
// code it goes to standard error and the exit code is 1.
int RunVersionCommand(const Arguments& aArguments) {
  if (!aArguments.empty()) return promoe::UsageError("version");
  const promoe::HostAnswer lAnswer = promoe::CallExport(VERSION, std::string());
  if (lAnswer.fReturnCode != 0) {
    std::cerr << lAnswer.fResult << "\n";
    return 1;
  }
  std::cout << lAnswer.fResult << "\n";
  return 0;
}

struct CommandEntry {
  std::string_view fName;
  int (*fRun)(const Arguments&);
};

// Searched from the top by exact name, so a new command needs a row here to be reachable.
constexpr CommandEntry kCommands[] = {
    {"version", RunVersionCommand},
    {"apply", promoe::RunApplyCommand},
    {"explain", promoe::RunExplainCommand},
    {"session", promoe::RunSessionCommand},
    {"customer-promos", promoe::RunCustomerPromosCommand},
    {"customer-prices", promoe::RunCustomerPricesCommand},
    {"loaded-data", promoe::RunLoadedDataCommand},
    {"check", promoe::RunCheckCommand},
    {"serve", promoe::RunServeCommand},
};

// Looks at every argument after the command, so "apply x --help" prints help instead of running
// apply.
bool AsksForHelp(const Arguments& aArguments) {
  for (const std::string& lArgument : aArguments)
    if (lArgument == "--help" || lArgument == "-h") return true;
  return false;
}

}  // namespace

// Help that was asked for goes to standard output with exit code 0; a missing or unknown command
// prints it to standard error with 2. Otherwise the exit code is the command's own.
int main(int argc, char** argv) {
  const Arguments lArguments(argv + 1, argv + argc);
  if (lArguments.empty()) {
    std::cerr << promoe::ProgramHelp();
    return 2;
  }
  const std::string& lCommand = lArguments.front();
  if (lCommand == "--help" || lCommand == "-h" || lCommand == "help") {
    std::cout << promoe::ProgramHelp();
    return 0;
  }
  // Passes an empty list, so words after --version are ignored, whereas "version x" is a usage
  // error.
  if (lCommand == "--version") return RunVersionCommand({});
  const Arguments lRest(lArguments.begin() + 1, lArguments.end());
  for (const CommandEntry& lEntry : kCommands) {
    if (lEntry.fName != lCommand) continue;
    if (AsksForHelp(lRest)) {
      std::cout << promoe::CommandHelp(lCommand);
      return 0;
    }
    return lEntry.fRun(lRest);
  }
  std::cerr << "promoe: unknown command '" << lCommand << "'\n" << promoe::ProgramHelp();
  return 2;
}
