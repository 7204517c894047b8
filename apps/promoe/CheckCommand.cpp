/*
 * Checks each named catalogue directory, prints the findings with a count per directory and folds
 * the results into one exit code.
 */
#include "CheckCommand.h"

#include <exception>
#include <iostream>

#include "CatalogueCheck.h"
#include "Usage.h"

namespace promoe {

int RunCheckCommand(const std::vector<std::string>& aArguments) {
  if (aArguments.empty()) return UsageError("check");
  int lExitCode = 0;
  for (const std::string& lDirectory : aArguments) {
    if (lDirectory.starts_with("--")) return UsageError("check");
    try {
      const check::tFindings lFindings = check::CheckCatalogue(lDirectory);
      for (const check::tFinding& lFinding : lFindings) std::cout << check::FormatFinding(lFinding) << "\n";
      const size_t lErrors = check::ErrorCount(lFindings);
      // Whatever is not an error counts as a warning: 5 findings with 2 errors print "2 errors, 3
      // warnings".
      std::cout << lDirectory << ": " << lErrors << (lErrors == 1 ? " error, " : " errors, ") << lFindings.size() - lErrors
                << (lFindings.size() - lErrors == 1 ? " warning\n" : " warnings\n");
      if (lErrors > 0) lExitCode = 1;
    } catch (const std::exception& e) {
      // A directory whose check throws counts as failed, and the next one is still checked.
      std::cerr << e.what() << "\n";
      lExitCode = 1;
    }
  }
  return lExitCode;
}

}  // namespace promoe
