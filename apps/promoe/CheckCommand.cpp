/*
 * Checks the catalogue directories named as arguments and prints what it finds in each, then the
 * counts, to stdout. The arguments are read to the end first, so a usage error returns before a
 * directory is checked. The directories are then handled one by one: an exception in one goes to
 * stderr and sets exit code 1, while the rest still get their turn.
 */
#include "CheckCommand.h"

#include <exception>
#include <iostream>
#include <optional>

#include "CatalogueCheck.h"
#include "Usage.h"
#include "base/DateTime.h"

namespace promoe {

namespace {

// "2027-03-01", a day that exists; nothing for any other text.
std::optional<std::string> DayText(const std::string& aText) {
  const std::optional<DateTime> lDay = aText.size() == 10 ? ParseIso8601(aText) : std::nullopt;
  // Writing the parsed day back and comparing refuses a 10-character text that the parser might
  // read but that is not spelled yyyy-mm-dd.
  if (!lDay || FormatDateTime("yyyy-mm-dd", *lDay) != aText) return std::nullopt;
  return aText;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& aArguments) {
  std::string lToday = FormatDateTime("yyyy-mm-dd", DateTime::Now());
  std::vector<std::string> lDirectories;
  for (size_t lIndex = 0; lIndex < aArguments.size(); ++lIndex) {
    const std::string& lArgument = aArguments[lIndex];
    if (lArgument == "--date") {
      if (lIndex + 1 == aArguments.size()) return UsageError("check", "--date needs a day, yyyy-mm-dd");
      const std::optional<std::string> lDay = DayText(aArguments[++lIndex]);
      if (!lDay) return UsageError("check", "--date: '" + aArguments[lIndex] + "' is not a day as yyyy-mm-dd");
      lToday = *lDay;
    } else if (lArgument.starts_with("--")) {
      return UsageError("check", "unknown option '" + lArgument + "'");
    } else {
      lDirectories.push_back(lArgument);
    }
  }
  if (lDirectories.empty()) return UsageError("check", "no directory to check");
  int lExitCode = 0;
  for (const std::string& lDirectory : lDirectories) {
    try {
      const check::Findings lFindings = check::CheckCatalogue(lDirectory, lToday);
      for (const check::Finding& lFinding : lFindings) std::cout << check::FormatFinding(lFinding) << "\n";
      // Findings that are not errors count as warnings: 5 findings with 2 errors print "2 errors,
      // 3 warnings".
      const size_t lErrors = check::ErrorCount(lFindings);
      std::cout << lDirectory << ": " << lErrors << (lErrors == 1 ? " error, " : " errors, ")
                << lFindings.size() - lErrors << (lFindings.size() - lErrors == 1 ? " warning\n" : " warnings\n");
      if (lErrors > 0) lExitCode = 1;
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      lExitCode = 1;
    }
  }
  return lExitCode;
}

}  // namespace promoe
