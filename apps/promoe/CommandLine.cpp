/*
 * Carries a command from its arguments to an opened library and prepares document files as input
 * for its exports. ParseCommandOptions fills the options and checks them in the starting
 * directory. OpenLibrary then reads the Parameters, moves the process into the work directory and
 * calls OPEN, so relative paths that were not made absolute mean something else afterwards.
 * Messages for the user go to stderr, which leaves stdout to the command's answer.
 */
#include "CommandLine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>

#include "BasketFile.h"
#include "CatalogueSource.h"
#include "HostCall.h"
#include "InstanceLog.h"
#include "LoadProgress.h"
#include "XmlFile.h"
#include "base/DateTime.h"

namespace promoe {

namespace {

// The directories the library keeps its catalogue cache in, under the working directory.
constexpr const char* kCacheDirectories[] = {"PEFilesCache", "PEFilesCacheStaticInfo"};

// An empty path means the option was not given and must stay empty; making it absolute would turn
// it into the current directory.
std::string Absolute(const std::string& aPath) {
  return aPath.empty() ? aPath : std::filesystem::absolute(aPath).string();
}

// The library works in the process's current directory; the files named on the command line are relative to
// the directory promoe was started in.
void EnterWorkDirectory(CommandOptions& aOptions) {
  if (aOptions.fWorkDirectory.empty()) return;
  // These must come before current_path changes, because absolute() resolves against the current
  // directory: started in /srv/a, the basket b.xml becomes /srv/a/b.xml.
  aOptions.fParamsFile = Absolute(aOptions.fParamsFile);
  aOptions.fOutDirectory = Absolute(aOptions.fOutDirectory);
  for (std::string& lFile : aOptions.fFiles) lFile = Absolute(lFile);
  // ParseCommandOptions refuses a missing directory without --create, so this normally makes one
  // only when asked; an existing directory is no error.
  std::filesystem::create_directories(aOptions.fWorkDirectory);
  std::filesystem::current_path(aOptions.fWorkDirectory);
}

void RemoveCacheFiles() {
  // The names are relative, so the work directory must have been entered already. remove_all takes
  // a missing directory as nothing to do.
  for (const char* lDirectory : kCacheDirectories) std::filesystem::remove_all(lDirectory);
  std::cerr << "fresh start: cache files removed from " << std::filesystem::current_path().string() << "\n";
}

// Only a failed load has left an instance log behind; other failures are told by the envelope alone.
void ReportOpenFailure(const HostAnswer& aOpen, bool aLoadFailed) {
  std::cerr << "OPEN failed: " << aOpen.fResult << "\n";
  if (!aLoadFailed) return;
  const std::vector<std::string> lReasons = LastOpenFailureReasons();
  if (lReasons.empty()) return;
  std::cerr << "The instance log (" << (std::filesystem::current_path() / "LogFiles/PromoEngine").string()
            << ") says:\n";
  for (const std::string& lReason : lReasons) std::cerr << "  " << lReason << "\n";
}

}  // namespace

std::string ParseCommandOptions(const std::vector<std::string>& aArguments, unsigned aSwitches,
                                CommandOptions& aOptions) {
  // The port is kept as text until it has been checked, since converting straight to unsigned
  // short would wrap large numbers.
  std::string lPort;
  struct ValueOption {
    const char* fName;
    unsigned fSwitch;  // 0: every command takes it
    std::string* fValue;
  };
  const ValueOption kValueOptions[] = {
      {"--params", 0, &aOptions.fParamsFile},
      {"--workdir", 0, &aOptions.fWorkDirectory},
      {"--out", kOutSwitch, &aOptions.fOutDirectory},
      {"--format", kFormatSwitch, &aOptions.fFormat},
      {"--date", kWhatIfSwitch, &aOptions.fDate},
      {"--customer", kWhatIfSwitch, &aOptions.fCustomer},
      {"--port", kPortSwitch, &lPort},
  };
  for (size_t lIndex = 0; lIndex < aArguments.size(); ++lIndex) {
    const std::string& lArgument = aArguments[lIndex];
    const auto lValueOption = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                           [&](const ValueOption& aOption) { return lArgument == aOption.fName; });
    // An option this command does not take fails here although it is in the table, and ends below
    // as an unknown option.
    if (lValueOption != std::end(kValueOptions) &&
        (lValueOption->fSwitch == 0 || (aSwitches & lValueOption->fSwitch))) {
      // A following argument that starts with two dashes is read as the next option, so "--out
      // --fresh" reports that --out needs a value.
      if (lIndex + 1 == aArguments.size() || aArguments[lIndex + 1].starts_with("--"))
        return lArgument + " needs a value";
      *lValueOption->fValue = aArguments[++lIndex];
    } else if (lArgument == "--fresh") {
      aOptions.fFresh = true;
    } else if (lArgument == "--create") {
      aOptions.fCreate = true;
    } else if (lArgument == "--summary" && (aSwitches & kSummarySwitch)) {
      aOptions.fSummary = true;
    } else if (lArgument.starts_with("-")) {
      return "unknown option '" + lArgument + "'";
    } else {
      aOptions.fFiles.push_back(lArgument);
    }
  }
  if (aOptions.fFormat != "text" && aOptions.fFormat != "json")
    return "--format: '" + aOptions.fFormat + "' is none of text, json";
  if (!lPort.empty()) {
    // At most five digits keeps stoul from overflowing: 70000 passes this test and is refused by
    // the range test, 123456 is refused here.
    const bool lDigits =
        lPort.size() <= 5 && std::all_of(lPort.begin(), lPort.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!lDigits || std::stoul(lPort) > 65535) return "--port: '" + lPort + "' is not a port number (0-65535)";
    aOptions.fPort = static_cast<unsigned short>(std::stoul(lPort));
  }
  if (!aOptions.fDate.empty() && !ParseIso8601(aOptions.fDate))
    return "--date: '" + aOptions.fDate + "' is not a date (2026-12-24) or date and time (2026-12-24T18:30:00)";
  if (aOptions.fParamsFile.empty()) return "--params FILE is missing";
  // The directories are tested while the process is still in its starting directory, the one their
  // paths are relative to.
  for (const auto& [lName, lDirectory] :
       {std::pair{"--workdir", &aOptions.fWorkDirectory}, std::pair{"--out", &aOptions.fOutDirectory}})
    if (!lDirectory->empty() && !aOptions.fCreate && !std::filesystem::is_directory(*lDirectory))
      return std::string(lName) + ": '" + *lDirectory + "' is no directory (--create makes it)";
  return {};
}

bool BasketsReadable(const std::vector<std::string>& aFiles) {
  bool lReadable = true;
  // The loop goes on after a bad basket, so one run names every file that has to be corrected.
  for (const std::string& lFile : aFiles) {
    try {
      CheckBasketFile(lFile);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      lReadable = false;
    }
  }
  return lReadable;
}

OpenResult OpenLibrary(CommandOptions& aOptions) {
  OpenResult lResult;
  try {
    // Reading the Parameters first means that a file which throws leaves the working directory and
    // the cache files untouched.
    lResult.fParameters = ReadParametersFile(aOptions.fParamsFile);
    for (const std::string& lWarning : lResult.fParameters.fWarnings) std::cerr << "warning: " << lWarning << "\n";
    EnterWorkDirectory(aOptions);
    if (aOptions.fFresh) RemoveCacheFiles();
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    // The outcome is still NotOpened and the envelope empty, because OPEN was not called.
    return lResult;
  }
  // Looks at the cache files in the current directory, so it must come after the work directory is
  // entered and --fresh has removed them, and before OPEN can write new ones.
  const CatalogueSource lSource;
  lResult.fLogBeforeOpen = InstanceLogMark();
  const auto lStart = std::chrono::steady_clock::now();
  // The lambda limits the life of lProgress to the OPEN call: it is gone before the lines below
  // are written to stderr.
  const HostAnswer lOpen = [&] {
    const LoadProgress lProgress;
    return CallExport(OPEN, lResult.fParameters.fText);
  }();
  // Taken before the LOADEDDATA call, so that call does not count as load time.
  const auto lElapsed = std::chrono::steady_clock::now() - lStart;
  lResult.fEnvelope = lOpen.fResult;
  if (lOpen.fReturnCode == 0) {
    lResult.fOutcome = OpenOutcome::Opened;
    std::cerr << lSource.Describe(lResult.fParameters.fPlatform) << "\n"
              << LoadSummaryLine(CallExport(LOADEDDATA, "<LoadedData/>").fResult, lElapsed) << "\n";
    return lResult;
  }
  // The return code does not tell a failed load from other failures here; the error text in the
  // envelope decides, so the match depends on its exact wording.
  const bool lLoadFailed = lOpen.fResult.find("<ErrorText>LoadConfig Error</ErrorText>") != std::string::npos;
  ReportOpenFailure(lOpen, lLoadFailed);
  lResult.fOutcome = lLoadFailed ? OpenOutcome::LoadFailed : OpenOutcome::NotOpened;
  return lResult;
}

std::string ReadDocumentInput(const std::string& aFileName, const char* aDocumentName, const char* aWrapperName) {
  const XmlFile lFile(aFileName);
  pugi::xml_document lInput;
  // With the document name PromoDocument and the wrapper ApplyPromo, a file whose root is
  // PromoDocument becomes ApplyPromo holding PromoDocument; another root is copied unchanged.
  if (std::string_view(lFile.Root().name()) == aDocumentName)
    lInput.append_child(aWrapperName).append_copy(lFile.Root());
  else
    lInput.append_copy(lFile.Root());
  std::ostringstream lText;
  lInput.save(lText, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return lText.str();
}

}  // namespace promoe
