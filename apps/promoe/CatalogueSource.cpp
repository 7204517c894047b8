/*
 * Tells whether OPEN used the cache files or the platform by comparing the link file's write time
 * from before the call with the one found afterwards.
 */
#include "CatalogueSource.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace promoe {

namespace {

// The error_code overload turns a missing file into an empty result instead of an exception.
std::optional<std::filesystem::file_time_type> WrittenAt(const std::filesystem::path& aFile) {
  std::error_code lError;
  const auto lTime = std::filesystem::last_write_time(aFile, lError);
  if (lError) return std::nullopt;
  return lTime;
}

}  // namespace

// fDirectory is declared first and so is set before fLinksWritten uses it. The path is made
// absolute at once, to name the current directory of this moment.
CatalogueSource::CatalogueSource()
    : fDirectory(std::filesystem::absolute("PEFilesCache")), fLinksWritten(WrittenAt(fDirectory / "kPromoLink.json")) {}

std::string CatalogueSource::Describe(const std::string& aPlatform) const {
  if (fLinksWritten && WrittenAt(fDirectory / "kPromoLink.json") == fLinksWritten) {
    const auto lAge = std::filesystem::file_time_type::clock::now() - *fLinksWritten;
    return "catalogue: from the cache files in " + fDirectory.string() + ", written " +
           AgeText(std::chrono::duration_cast<std::chrono::seconds>(lAge)) +
           " ago (start with --fresh to load from the platform)";
  }
  return "catalogue: from the platform at " + aPlatform + " (cache files now in " + fDirectory.string() + ")";
}

std::string AgeText(std::chrono::seconds aAge) {
  // A write time in the future counts as age 0.
  const long long lSeconds = std::max<long long>(aAge.count(), 0);
  const long long lMinutes = lSeconds / 60;
  const long long lHours = lMinutes / 60;
  const long long lDays = lHours / 24;
  // Shows the two largest units and cuts off the rest: 93900 s is 1565 min or 26 h, shown as "1 d
  // 2 h".
  if (lDays > 0) return std::to_string(lDays) + " d " + std::to_string(lHours % 24) + " h";
  if (lHours > 0) return std::to_string(lHours) + " h " + std::to_string(lMinutes % 60) + " min";
  if (lMinutes > 0) return std::to_string(lMinutes) + " min";
  return std::to_string(lSeconds) + " s";
}

}  // namespace promoe
