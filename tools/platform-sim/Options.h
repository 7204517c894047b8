#pragma once

#include <string>
#include <vector>

#include "Fault.h"

namespace promoe::sim {

// platform-sim --data DIR [--port N] [--token T] [--fault KIND[:MS][@TARGET]]... | --help
struct Options {
  std::string fDataDirectory;
  unsigned short fPort = 0;  // 0: a free port chosen by the system
  std::string fToken = "sim-token";
  std::vector<Fault> fFaults;
  bool fHelp = false;  // --help: print the usage and stop; the other options are not read
};

// Throws std::invalid_argument with a message for the user.
Options ParseOptions(int aArgc, const char* const* aArgv);

extern const char* const kUsage;

}  // namespace promoe::sim
