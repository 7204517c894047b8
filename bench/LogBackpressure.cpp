/*
 * Streams every line of a directory's .log files through one visitor, which either sums the counts
 * in the drop reports or counts the lines. Both functions reread the files from the start, so the
 * figure of a single run is the difference between two readings.
 */
#include "LogBackpressure.h"

#include <fstream>
#include <string>
#include <system_error>

namespace promoe::bench {

namespace {

template <typename F>
void ForEachLogLine(const std::filesystem::path& aDirectory, F aVisit) {
  std::error_code lError;
  // With the error code, a directory that cannot be opened yields no entries instead of an
  // exception, so both counts are then 0.
  for (const auto& lEntry : std::filesystem::directory_iterator(aDirectory, lError)) {
    if (lEntry.path().extension() != ".log") continue;
    std::ifstream lFile(lEntry.path());
    std::string lLine;
    while (std::getline(lFile, lLine)) aVisit(lLine);
  }
}

}  // namespace

int64_t ReportedDroppedLines(const std::filesystem::path& aDirectory) {
  static const std::string kMarker = "Log backpressure: dropped ";
  int64_t lDropped = 0;
  ForEachLogLine(aDirectory, [&lDropped](const std::string& aLine) {
    const size_t lAt = aLine.find(kMarker);
    // stoll stops at the first character that is not a digit: "dropped 12 lines (total=40)." adds
    // 12, not the running total.
    if (lAt != std::string::npos) lDropped += std::stoll(aLine.substr(lAt + kMarker.size()));
  });
  return lDropped;
}

int64_t LoggedLines(const std::filesystem::path& aDirectory) {
  int64_t lLines = 0;
  ForEachLogLine(aDirectory, [&lLines](const std::string&) { ++lLines; });
  return lLines;
}

}  // namespace promoe::bench
