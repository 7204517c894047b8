#include "ApplyCommand.h"

#include <pugixml.hpp>

#include <exception>
#include <fstream>
#include <iostream>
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
  return !aOptions.fParamsFile.empty() && !aOptions.fBaskets.empty();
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

}  // namespace

int RunApplyCommand(const std::vector<std::string>& aArguments) {
  tApplyOptions lOptions;
  if (!ParseOptions(aArguments, lOptions)) {
    std::cerr << "usage: promoe apply --params PARAMS.xml [--summary] BASKET.xml [BASKET.xml ...]\n";
    return 2;
  }
  std::string lParameters;
  try {
    lParameters = ReadTextFile(lOptions.fParamsFile);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  const tHostAnswer lOpen = CallExport(OPEN, lParameters);
  if (lOpen.fReturnCode != 0) {
    std::cerr << "OPEN failed: " << lOpen.fResult << "\n";
    return 1;
  }

  int lExitCode = 0;
  for (const std::string& lBasket : lOptions.fBaskets) {
    try {
      const tHostAnswer lAnswer = CallExport(APPLYPROMO, ReadBasketInput(lBasket));
      if (lAnswer.fReturnCode != 0) {
        std::cerr << "APPLYPROMO " << lBasket << " failed: " << lAnswer.fResult << "\n";
        lExitCode = 1;
      } else if (lOptions.fSummary) {
        std::cout << FormatBasketSummary(BaseName(lBasket), lAnswer.fResult) << "\n";
      } else {
        std::cout << lAnswer.fResult << "\n";
      }
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      lExitCode = 1;
    }
  }
  if (lOptions.fSummary) std::cout << "Application log: " << LogFileName(lOpen.fResult) << "\n";
  return lExitCode;
}

}  // namespace promoe
