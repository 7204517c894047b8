/*
 * Sends request files, or one fixed LoadedData request, through the library's exports and prints
 * what comes back. The two customer commands differ only in the export and the names they hand to
 * RunDocumentRequests; loaded-data has its own flow because it takes no file and also reports on a
 * failed load. Options are parsed before the library is opened, so a usage error (exit code 2)
 * never reaches OPEN.
 */
#include "RequestCommands.h"

#include <exception>
#include <iostream>

#include "CommandLine.h"
#include "HostCall.h"
#include "LoadedDataReport.h"
#include "Usage.h"

namespace promoe {

namespace {

// Prints the answer, or the failure envelope; true when the call succeeded.
bool Report(const char* aExport, const std::string& aWhat, const HostAnswer& aAnswer) {
  if (aAnswer.fReturnCode == 0) {
    std::cout << aAnswer.fResult << "\n";
    return true;
  }
  std::cerr << aExport << " " << aWhat << " failed: " << aAnswer.fResult << "\n";
  return false;
}

// A failed request does not end the loop: when the second of three files is refused, the first and
// third are still answered and the exit code is 1.
int RunDocumentRequests(const std::vector<std::string>& aArguments, ExportFunction aExport, const char* aExportName,
                        const char* aDocumentName, const char* aCommand) {
  CommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, 0, lOptions); !lProblem.empty())
    return UsageError(aCommand, lProblem);
  if (lOptions.fFiles.empty()) return UsageError(aCommand, "no request named");
  if (OpenLibrary(lOptions).fOutcome != OpenOutcome::Opened) return 1;
  int lExitCode = 0;
  for (const std::string& lRequest : lOptions.fFiles) {
    try {
      if (!Report(aExportName, lRequest, CallExport(aExport, ReadDocumentInput(lRequest, aDocumentName, "Request"))))
        lExitCode = 1;
    } catch (const std::exception& e) {
      // Caught inside the loop, so an exception costs this request its answer but not the ones
      // after it.
      std::cerr << e.what() << "\n";
      lExitCode = 1;
    }
  }
  return lExitCode;
}

}  // namespace

int RunCustomerPromosCommand(const std::vector<std::string>& aArguments) {
  return RunDocumentRequests(aArguments, GETCUSTOMERPROMO, "GETCUSTOMERPROMO", "GetCustomerPromoDocument",
                             "customer-promos");
}

int RunCustomerPricesCommand(const std::vector<std::string>& aArguments) {
  return RunDocumentRequests(aArguments, GETCUSTOMERPRICES, "GETCUSTOMERPRICES", "GetCustomerPricesDocument",
                             "customer-prices");
}

int RunLoadedDataCommand(const std::vector<std::string>& aArguments) {
  CommandOptions lOptions;
  if (const std::string lProblem = ParseCommandOptions(aArguments, kSummarySwitch, lOptions); !lProblem.empty())
    return UsageError("loaded-data", lProblem);
  if (!lOptions.fFiles.empty())
    return UsageError("loaded-data", "'" + lOptions.fFiles.front() + "': the command takes no file");
  // The report of an instance whose load failed shows what it was opened with: worth printing too.
  const OpenOutcome lOpened = OpenLibrary(lOptions).fOutcome;
  // Stops here only when nothing was opened; after a failed load the report is still printed, and
  // the last line then returns 1.
  if (lOpened == OpenOutcome::NotOpened) return 1;
  const HostAnswer lAnswer = CallExport(LOADEDDATA, "<LoadedData/>");
  if (lAnswer.fReturnCode != 0) {
    Report("LOADEDDATA", "", lAnswer);
    return 1;
  }
  std::cout << FormatLoadedData(lAnswer.fResult, lOptions.fSummary);
  return lOpened == OpenOutcome::Opened ? 0 : 1;
}

}  // namespace promoe
