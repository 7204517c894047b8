#include "ApplyCommand.h"

#include <pugixml.hpp>

#include <exception>
#include <iostream>

#include "BasketSummary.h"
#include "CommandLine.h"
#include "HostCall.h"

namespace promoe {

namespace {

std::string BaseName(const std::string& aFileName) {
  const size_t lSlash = aFileName.find_last_of('/');
  return lSlash == std::string::npos ? aFileName : aFileName.substr(lSlash + 1);
}

// The envelopes carry the application log's path; the summary points the reader to it.
std::string LogFileName(const std::string& aEnvelope) {
  const std::string lWrapped = "<Envelope>" + aEnvelope + "</Envelope>";
  pugi::xml_document lXml;
  if (!lXml.load_buffer(lWrapped.data(), lWrapped.size())) return std::string();
  return lXml.document_element().child("LogFileName").text().get();
}

// Evaluates one basket file and prints its answer or summary, ending its last line; false when it failed.
bool EvaluateBasket(const std::string& aBasket, bool aSummary) {
  try {
    const tHostAnswer lAnswer = CallExport(APPLYPROMO, ReadDocumentInput(aBasket, "PromoDocument", "ApplyPromo"));
    if (lAnswer.fReturnCode != 0) {
      std::cerr << "APPLYPROMO " << aBasket << " failed: " << lAnswer.fResult << "\n";
      return false;
    }
    const std::string lText = aSummary ? FormatBasketSummary(BaseName(aBasket), lAnswer.fResult) : lAnswer.fResult;
    std::cout << lText;
    if (!lText.ends_with('\n')) std::cout << '\n';
    return true;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return false;
  }
}

}  // namespace

int RunApplyCommand(const std::vector<std::string>& aArguments) {
  tCommandOptions lOptions;
  if (!ParseCommandOptions(aArguments, true, lOptions) || lOptions.fFiles.empty()) {
    std::cerr << "usage: promoe apply --params PARAMS.xml [--summary] BASKET.xml [BASKET.xml ...]\n";
    return 2;
  }
  const tOpenResult lOpen = OpenLibrary(lOptions.fParamsFile);
  if (lOpen.fOutcome != tOpenOutcome::Opened) return 1;
  int lExitCode = 0;
  for (const std::string& lBasket : lOptions.fFiles) {
    if (!EvaluateBasket(lBasket, lOptions.fSummary)) lExitCode = 1;
    if (lOptions.fSummary) std::cout << '\n';
  }
  if (lOptions.fSummary) std::cout << "Application log: " << LogFileName(lOpen.fEnvelope) << "\n";
  return lExitCode;
}

int RunSessionCommand(const std::vector<std::string>& aArguments) {
  tCommandOptions lOptions;
  if (!ParseCommandOptions(aArguments, true, lOptions) || !lOptions.fFiles.empty()) {
    std::cerr << "usage: promoe session --params PARAMS.xml [--summary] < BASKET-NAMES\n";
    return 2;
  }
  if (OpenLibrary(lOptions.fParamsFile).fOutcome != tOpenOutcome::Opened) return 1;
  int lExitCode = 0;
  std::string lBasket;
  while (std::getline(std::cin, lBasket)) {
    if (lBasket.empty()) continue;
    if (!EvaluateBasket(lBasket, lOptions.fSummary)) lExitCode = 1;
    std::cout << std::endl;
  }
  return lExitCode;
}

}  // namespace promoe
