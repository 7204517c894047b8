#pragma once

#include <string>
#include <vector>

namespace promoe {

// What the command line needs of a Parameters file besides handing it to OPEN.
struct ParametersFile {
  std::string fText;                   // the file as it stands, for OPEN
  std::string fPlatform;               // MorbelinHost
  std::vector<std::string> fStores;    // the stores served, as OPEN reads Store
  std::vector<std::string> fWarnings;  // keys the library does not know: ignored by OPEN, likely misspelt
};

// Reads a Parameters file and checks it as OPEN will, so that a refusal names the file, the place and the
// key: "params.xml:9:5: NrRetry: 'three' is not a valid integer value (extra attempts per ...)" or
// "params.xml: Parameters key NrRetry is missing (...)". Throws std::runtime_error with that text on the
// first fault.
ParametersFile ReadParametersFile(const std::string& aFileName);

}  // namespace promoe
