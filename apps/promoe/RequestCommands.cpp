#include "RequestCommands.h"

#include <pugixml.hpp>

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "HostCall.h"

namespace promoe {

namespace {

struct tRequestOptions {
  std::string fParamsFile;
  std::vector<std::string> fRequests;
};

bool ParseOptions(const std::vector<std::string>& aArguments, tRequestOptions& aOptions) {
  for (size_t lIndex = 0; lIndex < aArguments.size(); ++lIndex) {
    const std::string& lArgument = aArguments[lIndex];
    if (lArgument == "--params" && lIndex + 1 < aArguments.size())
      aOptions.fParamsFile = aArguments[++lIndex];
    else if (lArgument.starts_with("--"))
      return false;
    else
      aOptions.fRequests.push_back(lArgument);
  }
  return !aOptions.fParamsFile.empty();
}

std::string ReadTextFile(const std::string& aFileName) {
  std::ifstream lFile(aFileName, std::ios::binary);
  if (!lFile) throw std::runtime_error(aFileName + ": cannot be read");
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

// The export's input for a request file: the library takes the document from under the root, so a file
// whose root is the document itself is wrapped in a Request element.
std::string ReadRequestInput(const std::string& aFileName, const char* aDocumentName) {
  pugi::xml_document lFile;
  const pugi::xml_parse_result lParsed = lFile.load_file(aFileName.c_str());
  if (!lParsed)
    throw std::runtime_error(aFileName + ": " + lParsed.description() + " at offset " + std::to_string(lParsed.offset));
  pugi::xml_document lInput;
  if (std::string_view(lFile.document_element().name()) == aDocumentName)
    lInput.append_child("Request").append_copy(lFile.document_element());
  else
    lInput.append_copy(lFile.document_element());
  std::ostringstream lText;
  lInput.save(lText, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return lText.str();
}

enum class tOpenOutcome { Opened, LoadFailed, NotOpened };

// Opens the library with the Parameters file, the reason of a failure on stderr. A load failure still
// leaves an instance with an empty catalogue behind.
tOpenOutcome Open(const std::string& aParamsFile) {
  std::string lParameters;
  try {
    lParameters = ReadTextFile(aParamsFile);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return tOpenOutcome::NotOpened;
  }
  const tHostAnswer lOpen = CallExport(OPEN, lParameters);
  if (lOpen.fReturnCode == 0) return tOpenOutcome::Opened;
  std::cerr << "OPEN failed: " << lOpen.fResult << "\n";
  return lOpen.fResult.find("<ErrorText>LoadConfig Error</ErrorText>") != std::string::npos ? tOpenOutcome::LoadFailed
                                                                                           : tOpenOutcome::NotOpened;
}

// Prints the answer, or the failure envelope; true when the call succeeded.
bool Report(const char* aExport, const std::string& aWhat, const tHostAnswer& aAnswer) {
  if (aAnswer.fReturnCode == 0) {
    std::cout << aAnswer.fResult << "\n";
    return true;
  }
  std::cerr << aExport << " " << aWhat << " failed: " << aAnswer.fResult << "\n";
  return false;
}

int RunDocumentRequests(const std::vector<std::string>& aArguments, tExportFunction aExport, const char* aExportName,
                        const char* aDocumentName, const char* aUsage) {
  tRequestOptions lOptions;
  if (!ParseOptions(aArguments, lOptions) || lOptions.fRequests.empty()) {
    std::cerr << aUsage;
    return 2;
  }
  if (Open(lOptions.fParamsFile) != tOpenOutcome::Opened) return 1;
  int lExitCode = 0;
  for (const std::string& lRequest : lOptions.fRequests) {
    try {
      if (!Report(aExportName, lRequest, CallExport(aExport, ReadRequestInput(lRequest, aDocumentName)))) lExitCode = 1;
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      lExitCode = 1;
    }
  }
  return lExitCode;
}

}  // namespace

int RunCustomerPromosCommand(const std::vector<std::string>& aArguments) {
  return RunDocumentRequests(aArguments, GETCUSTOMERPROMO, "GETCUSTOMERPROMO", "GetCustomerPromoDocument",
                             "usage: promoe customer-promos --params PARAMS.xml REQUEST.xml [REQUEST.xml ...]\n");
}

int RunCustomerPricesCommand(const std::vector<std::string>& aArguments) {
  return RunDocumentRequests(aArguments, GETCUSTOMERPRICES, "GETCUSTOMERPRICES", "GetCustomerPricesDocument",
                             "usage: promoe customer-prices --params PARAMS.xml REQUEST.xml [REQUEST.xml ...]\n");
}

int RunLoadedDataCommand(const std::vector<std::string>& aArguments) {
  tRequestOptions lOptions;
  if (!ParseOptions(aArguments, lOptions) || !lOptions.fRequests.empty()) {
    std::cerr << "usage: promoe loaded-data --params PARAMS.xml\n";
    return 2;
  }
  // The report of an instance whose load failed shows what it was opened with: worth printing too.
  const tOpenOutcome lOpened = Open(lOptions.fParamsFile);
  if (lOpened == tOpenOutcome::NotOpened) return 1;
  const bool lReported = Report("LOADEDDATA", "", CallExport(LOADEDDATA, "<LoadedData/>"));
  return lReported && lOpened == tOpenOutcome::Opened ? 0 : 1;
}

}  // namespace promoe
