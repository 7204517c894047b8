#include "ServeCommand.h"

#include <algorithm>
#include <cctype>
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

// Takes "--port N" out of the arguments; the other options are those of every command that opens the
// library. False when the value is missing or is no port number (told on stderr).
bool TakePort(std::vector<std::string>& aArguments, unsigned short& aPort) {
  const auto lFound = std::find(aArguments.begin(), aArguments.end(), "--port");
  if (lFound == aArguments.end()) return true;
  const bool lHasValue = lFound + 1 != aArguments.end();
  const std::string lValue = lHasValue ? *(lFound + 1) : std::string();
  const bool lDigits = !lValue.empty() && lValue.size() <= 5 &&
                       std::all_of(lValue.begin(), lValue.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  if (!lDigits || std::stoul(lValue) > 65535) {
    std::cerr << "promoe serve: --port " << (lHasValue ? "'" + lValue + "' is not a port number" : "needs a port number")
              << " (0-65535)\n";
    return false;
  }
  aPort = static_cast<unsigned short>(std::stoul(lValue));
  aArguments.erase(lFound, lFound + 2);
  return true;
}

}  // namespace

int RunServeCommand(const std::vector<std::string>& aArguments) {
  std::vector<std::string> lArguments = aArguments;
  unsigned short lPort = 0;
  tCommandOptions lOptions;
  if (!TakePort(lArguments, lPort)) return UsageError("serve");
  if (const std::string lProblem = ParseCommandOptions(lArguments, 0, lOptions); !lProblem.empty())
    return UsageError("serve", lProblem);
  if (!lOptions.fFiles.empty()) return UsageError("serve", "'" + lOptions.fFiles.front() + "': serve takes no file");
  const tOpenResult lOpen = OpenLibrary(lOptions);
  if (lOpen.fOutcome != tOpenOutcome::Opened) return 1;
  int lExitCode = 0;
  try {
    SimulatorApi lApi(lOpen.fParameters, LoadExplainingEngine(lOpen.fParameters.fText, "serve"));
    LoopbackHttpServer lServer(lPort, kBodyLimit, [&lApi](const tHttpRequest& aRequest) { return lApi.Handle(aRequest); });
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
