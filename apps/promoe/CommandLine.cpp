#include "CommandLine.h"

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

std::string ReadTextFile(const std::string& aFileName) {
  std::ifstream lFile(aFileName, std::ios::binary);
  if (!lFile) throw std::runtime_error(aFileName + ": cannot be read");
  std::ostringstream lText;
  lText << lFile.rdbuf();
  return lText.str();
}

}  // namespace

bool ParseCommandOptions(const std::vector<std::string>& aArguments, bool aAcceptsSummary, tCommandOptions& aOptions) {
  for (size_t lIndex = 0; lIndex < aArguments.size(); ++lIndex) {
    const std::string& lArgument = aArguments[lIndex];
    if (lArgument == "--params" && lIndex + 1 < aArguments.size())
      aOptions.fParamsFile = aArguments[++lIndex];
    else if (lArgument == "--summary" && aAcceptsSummary)
      aOptions.fSummary = true;
    else if (lArgument.starts_with("--"))
      return false;
    else
      aOptions.fFiles.push_back(lArgument);
  }
  return !aOptions.fParamsFile.empty();
}

tOpenResult OpenLibrary(const std::string& aParamsFile) {
  std::string lParameters;
  try {
    lParameters = ReadTextFile(aParamsFile);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return {};
  }
  const tHostAnswer lOpen = CallExport(OPEN, lParameters);
  if (lOpen.fReturnCode == 0) return {tOpenOutcome::Opened, lOpen.fResult};
  std::cerr << "OPEN failed: " << lOpen.fResult << "\n";
  const bool lLoadFailed = lOpen.fResult.find("<ErrorText>LoadConfig Error</ErrorText>") != std::string::npos;
  return {lLoadFailed ? tOpenOutcome::LoadFailed : tOpenOutcome::NotOpened, lOpen.fResult};
}

std::string ReadDocumentInput(const std::string& aFileName, const char* aDocumentName, const char* aWrapperName) {
  pugi::xml_document lFile;
  const pugi::xml_parse_result lParsed = lFile.load_file(aFileName.c_str());
  if (!lParsed)
    throw std::runtime_error(aFileName + ": " + lParsed.description() + " at offset " + std::to_string(lParsed.offset));
  pugi::xml_document lInput;
  if (std::string_view(lFile.document_element().name()) == aDocumentName)
    lInput.append_child(aWrapperName).append_copy(lFile.document_element());
  else
    lInput.append_copy(lFile.document_element());
  std::ostringstream lText;
  lInput.save(lText, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return lText.str();
}

}  // namespace promoe
