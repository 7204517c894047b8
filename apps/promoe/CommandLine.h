#pragma once

#include <string>
#include <vector>

namespace promoe {

// What every command takes: the Parameters file, the summary switch where the command has one, and
// the files to send.
struct tCommandOptions {
  std::string fParamsFile;
  bool fSummary = false;
  std::vector<std::string> fFiles;
};

// False on an unknown switch (--summary too, unless aAcceptsSummary) or without --params.
bool ParseCommandOptions(const std::vector<std::string>& aArguments, bool aAcceptsSummary, tCommandOptions& aOptions);

enum class tOpenOutcome { Opened, LoadFailed, NotOpened };

struct tOpenResult {
  tOpenOutcome fOutcome = tOpenOutcome::NotOpened;
  std::string fEnvelope;  // OPEN's result envelope
};

// Calls OPEN with the Parameters file, the reason of a failure on stderr. A load failure still leaves
// an instance with an empty catalogue behind.
tOpenResult OpenLibrary(const std::string& aParamsFile);

// The export's input for a document file: the library takes the document from under the root, so a
// file whose root is aDocumentName itself is wrapped in an aWrapperName element; a file already
// wrapped goes as it stands. Throws std::runtime_error when the file cannot be read or is not
// well-formed XML.
std::string ReadDocumentInput(const std::string& aFileName, const char* aDocumentName, const char* aWrapperName);

}  // namespace promoe
