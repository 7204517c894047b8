/*
 * Reads the command line from left to right as pairs of option and value, then requires a data
 * directory. A repeated option replaces its earlier value, except for faults, which add up. Bad
 * input throws std::invalid_argument.
 */
#include "Options.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace promoe::sim {

const char* const kUsage =
    "usage: platform-sim --data DIR [--port N] [--token T] [--fault KIND[:MS][@TARGET]]...\n"
    "  KIND: down, delay, status500, malformed, truncated; TARGET: a class, a command or * (default)\n"
    "       platform-sim --help\n";

Options ParseOptions(int aArgc, const char* const* aArgv) {
  Options lOptions;
  for (int i = 1; i < aArgc; ++i) {
    const std::string_view lName = aArgv[i];
    // Tested before a value is demanded, since help takes none. Returning here also skips the
    // check for --data.
    if (lName == "--help" || lName == "-h") {
      lOptions.fHelp = true;
      return lOptions;
    }
    if (i + 1 >= aArgc) throw std::invalid_argument("missing value after " + std::string(lName));
    // The next argument is the value whatever it looks like: "--token --port" sets the token to
    // "--port".
    const std::string_view lValue = aArgv[++i];
    if (lName == "--data") {
      lOptions.fDataDirectory = lValue;
    } else if (lName == "--port") {
      unsigned lPort = 0;
      const auto [lEnd, lError] = std::from_chars(lValue.data(), lValue.data() + lValue.size(), lPort);
      // The limit is tested before the cast, which would turn 65536 into 0. An unsigned read takes
      // no minus sign, so "-1" is refused.
      if (lError != std::errc() || lEnd != lValue.data() + lValue.size() || lPort > 65535)
        throw std::invalid_argument("--port needs a port number: " + std::string(lValue));
      lOptions.fPort = static_cast<unsigned short>(lPort);
    } else if (lName == "--token") {
      lOptions.fToken = lValue;
    } else if (lName == "--fault") {
      lOptions.fFaults.push_back(ParseFaultSpec(lValue));
    } else {
      throw std::invalid_argument("unknown option " + std::string(lName));
    }
  }
  if (lOptions.fDataDirectory.empty()) throw std::invalid_argument("--data DIR is required");
  return lOptions;
}

}  // namespace promoe::sim
