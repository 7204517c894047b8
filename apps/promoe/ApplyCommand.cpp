#include "ApplyCommand.h"

#include <pugixml.hpp>

#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "BasketInput.h"
#include "BasketSummary.h"
#include "HostCall.h"

namespace promoe {

namespace {

struct tApplyOptions {
  std::string fParamsFile;
  bool fSummary = false;
  std::vector<std::string> fBaskets;
};

bool ParseOptions(const std::vector<std::string>& aArguments, tApplyOptions& aOptions) {
  for (size_t lIndex = 0; lIndex < aArguments.size(); ++lIndex) {
    const std::string& lArgument = aArguments[lIndex];
    if (lArgument == "--params" && lIndex + 1 < aArguments.size())
      aOptions.fParamsFile = aArguments[++lIndex];
    else if (lArgument == "--summary")
      aOptions.fSummary = true;
    else if (lArgument.starts_with("--"))
      return false;
    else
      aOptions.fBaskets.push_back(lArgument);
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

// Opens the library with the Parameters file; answers OPEN's envelope, or nothing after telling why.
std::optional<std::string> OpenLibrary(const std::string& aParamsFile) {
  std::string lParameters;
  try {
    lParameters = ReadTextFile(aParamsFile);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return std::nullopt;
  }
  const tHostAnswer lOpen = CallExport(OPEN, lParameters);
  if (lOpen.fReturnCode != 0) {
    std::cerr << "OPEN failed: " << lOpen.fResult << "\n";
    return std::nullopt;
  }
  return lOpen.fResult;
}

// Evaluates one basket file and prints its answer or summary, ending its last line; false when it failed.
bool EvaluateBasket(const std::string& aBasket, bool aSummary) {
  try {
    const tHostAnswer lAnswer = CallExport(APPLYPROMO, ReadBasketInput(aBasket));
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
  tApplyOptions lOptions;
  if (!ParseOptions(aArguments, lOptions) || lOptions.fBaskets.empty()) {
    std::cerr << "usage: promoe apply --params PARAMS.xml [--summary] BASKET.xml [BASKET.xml ...]\n";
    return 2;
  }
  const std::optional<std::string> lOpen = OpenLibrary(lOptions.fParamsFile);
  if (!lOpen) return 1;
  int lExitCode = 0;
  for (const std::string& lBasket : lOptions.fBaskets) {
    if (!EvaluateBasket(lBasket, lOptions.fSummary)) lExitCode = 1;
    if (lOptions.fSummary) std::cout << '\n';
  }
  if (lOptions.fSummary) std::cout << "Application log: " << LogFileName(*lOpen) << "\n";
  return lExitCode;
}

int RunSessionCommand(const std::vector<std::string>& aArguments) {
  tApplyOptions lOptions;
  if (!ParseOptions(aArguments, lOptions) || !lOptions.fBaskets.empty()) {
    std::cerr << "usage: promoe session --params PARAMS.xml [--summary] < BASKET-NAMES\n";
    return 2;
  }
  if (!OpenLibrary(lOptions.fParamsFile)) return 1;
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
