#pragma once

#include <string>
#include <vector>

#include "InstanceLog.h"
#include "ParametersFile.h"

namespace promoe {

// The switches a command may take besides --params, --workdir, --create and --fresh, which every command
// that opens the library takes.
enum CommandSwitch : unsigned {
  kSummarySwitch = 1,  // --summary
  kOutSwitch = 2,      // --out DIR
  kFormatSwitch = 4,   // --format text|json
  kWhatIfSwitch = 8,   // --date DATE, --customer CODE
  kPortSwitch = 16,    // --port N
};

struct CommandOptions {
  std::string fParamsFile;
  std::string fWorkDirectory;  // --workdir DIR: where the cache files and logs live; default the current directory
  bool fCreate = false;        // --create: make the --workdir and --out directories when they do not exist
  bool fFresh = false;         // --fresh: remove the cache files first, so OPEN loads from the platform
  bool fSummary = false;
  std::string fOutDirectory;  // --out DIR: one answer file per input file
  std::string fFormat = "text";
  std::string fDate;         // --date: the moment of sale (and delivery) the baskets are evaluated at instead of theirs
  std::string fCustomer;     // --customer: the loyalty card the baskets are evaluated for instead of theirs
  unsigned short fPort = 0;  // --port: the loopback port to serve on; 0 lets the system choose
  std::vector<std::string> fFiles;
};

// What is wrong with the command line, named ("unknown option '--parms'", "--format: 'xml' is none of text,
// json", "--out needs a value", "--port: 'http' is not a port number (0-65535)", "--params FILE is missing",
// "--workdir: 'wrk' is no directory (--create makes it)"); empty when nothing is. aSwitches are the switches the
// command takes.
std::string ParseCommandOptions(const std::vector<std::string>& aArguments, unsigned aSwitches,
                                CommandOptions& aOptions);

// Reads every basket as the library will (CheckBasketFile) and tells on stderr why any cannot be taken;
// true when all can. Called before OPEN, so a typo costs no catalogue load.
bool BasketsReadable(const std::vector<std::string>& aFiles);

enum class OpenOutcome { Opened, LoadFailed, NotOpened };

struct OpenResult {
  OpenOutcome fOutcome = OpenOutcome::NotOpened;
  std::string fEnvelope;               // OPEN's result envelope
  ParametersFile fParameters;          // what was opened with
  InstanceLogPosition fLogBeforeOpen;  // where the instance log stood just before OPEN
};

// Checks the Parameters file (naming the key of a bad value), enters the working directory (the paths of
// aOptions are made absolute first), removes the cache files with --fresh, and calls OPEN. On stderr: each
// warning about the Parameters, then where the catalogue came from or, when OPEN failed, the envelope and the
// reasons the instance log gives. A load failure still leaves an instance with an empty catalogue behind.
OpenResult OpenLibrary(CommandOptions& aOptions);

// The export's input for a document file: the library takes the document from under the root, so a
// file whose root is aDocumentName itself is wrapped in an aWrapperName element; a file already
// wrapped goes as it stands. Throws std::runtime_error when the file cannot be read or is not
// well-formed XML, naming the file, line and column.
std::string ReadDocumentInput(const std::string& aFileName, const char* aDocumentName, const char* aWrapperName);

}  // namespace promoe
