/*
 * Opens the library, builds the simulator API from its Parameters and a second, explaining engine
 * loaded from the same text, and serves HTTP until a signal arrives. Once OPEN has succeeded,
 * CLOSE is reached whether the server ran to its end or threw.
 */
#include "ServeCommand.h"

#include <exception>
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "ExplainCommand.h"
#include "HostCall.h"
#include "SimulatorApi.h"
#include "Usage.h"
#include "http/LoopbackHttpServer.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

namespace {

// A pasted basket of a few thousand lines is well under this; anything larger is no basket.
constexpr std::size_t kBodyLimit = 4 * 1024 * 1024;

}  // namespace

int RunServeCommand(const std::vector<std::string>& aArguments) {
  CommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, kPortSwitch, lOptions); !lProblem.empty())
    return UsageError("serve", lProblem);
  if (!lOptions.fFiles.empty()) return UsageError("serve", "'" + lOptions.fFiles.front() + "': serve takes no file");
  const OpenResult lOpen = OpenLibrary(lOptions);
  if (lOpen.fOutcome != OpenOutcome::Opened) return 1;
  int lExitCode = 0;
  try {
    SimulatorApi lApi(lOpen.fParameters, LoadExplainingEngine(lOpen.fParameters.fText, "serve"));
    // The handler holds lApi by reference, so lApi is declared first and destroyed after the
    // server.
    LoopbackHttpServer lServer(lOptions.fPort, kBodyLimit,
                               [&lApi](const LoopbackRequest& aRequest) { return lApi.Handle(aRequest); });
    // std::endl flushes, so a program reading the address through a pipe gets it before the next
    // call blocks.
    std::cout << "http://127.0.0.1:" << lServer.Port() << "/" << std::endl;
    lServer.RunUntilSignalled();
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    lExitCode = 1;
  }
  CallExport(CLOSE, std::string());
  return lExitCode;
}

}  // namespace promoe
