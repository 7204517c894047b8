/*
 * Keeps the log files of one directory within a byte bound held in a process-wide atomic. A single
 * scan adds up the sizes and collects the files whose names carry a rotation stamp; those are then
 * sorted by stamp and removed from the front until the total fits. File-system errors go into
 * error codes and cost at most the file concerned or the rest of the scan.
 */
#include "base/tZR_LogRetention.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Utf8Path.h"

namespace promoe {

namespace {

constexpr std::string_view kExtension = ".log";
constexpr size_t kStampLength = 17;  // yyyymmddhhnnsszzz

std::atomic<int64_t> gLogDirectoryMaxSize{kDefaultLogDirectoryMaxSize};

// The rotation stamp of a rotated file's name.
std::string_view Stamp(std::string_view aName) {
  // Needs a name that IsRotatedLogFileName accepts by length; a shorter one would make the
  // unsigned offset wrap.
  return aName.substr(aName.size() - kExtension.size() - kStampLength, kStampLength);
}

}  // namespace

int64_t LogDirectoryMaxSize() { return gLogDirectoryMaxSize.load(); }

void SetLogDirectoryMaxSize(int64_t aBytes) { gLogDirectoryMaxSize.store(aBytes); }

bool IsRotatedLogFileName(std::string_view aName) {
  // The 2 stands for the underscore and at least one character before it, so the shortest match
  // has 23 characters, such as "a_20240131235959123.log".
  if (!aName.ends_with(kExtension) || aName.size() < kExtension.size() + kStampLength + 2) return false;
  const std::string_view lStamp = Stamp(aName);
  return aName[aName.size() - kExtension.size() - kStampLength - 1] == '_' &&
         std::all_of(lStamp.begin(), lStamp.end(), [](char aChar) { return aChar >= '0' && aChar <= '9'; });
}

size_t KeepLogDirectoryWithin(const std::string& aDirectory, int64_t aMaxSize) {
  struct RotatedFile {
    std::string fName;
    std::filesystem::path fPath;
    uintmax_t fSize;
  };
  std::vector<RotatedFile> lRotated;
  uintmax_t lTotal = 0;
  std::error_code lError;
  std::filesystem::directory_iterator lEntry(Utf8Path(aDirectory.empty() ? "." : aDirectory), lError);
  for (; !lError && lEntry != std::filesystem::directory_iterator(); lEntry.increment(lError)) {
    std::string lName = lEntry->path().filename().string();
    std::error_code lFileError;
    if (!lName.ends_with(kExtension) || !lEntry->is_regular_file(lFileError)) continue;
    const uintmax_t lSize = lEntry->file_size(lFileError);
    if (lFileError) continue;
    // Added before the name test, so files that are not rotated use up the bound although they
    // cannot be deleted.
    lTotal += lSize;
    if (IsRotatedLogFileName(lName)) lRotated.push_back({std::move(lName), lEntry->path(), lSize});
  }
  // A negative bound becomes 0 here; cast directly, it would turn into a huge unsigned limit.
  const uintmax_t lMaxSize = static_cast<uintmax_t>(std::max<int64_t>(aMaxSize, 0));
  if (lTotal <= lMaxSize) return 0;

  // Stamps are digits of equal length, so text order is time order, even across files of different
  // writers. The name settles equal stamps.
  std::sort(lRotated.begin(), lRotated.end(), [](const RotatedFile& aLeft, const RotatedFile& aRight) {
    const std::string_view lLeft = Stamp(aLeft.fName);
    const std::string_view lRight = Stamp(aRight.fName);
    return lLeft != lRight ? lLeft < lRight : aLeft.fName < aRight.fName;
  });
  size_t lDeleted = 0;
  // With sizes 40, 30 and 50 and a bound of 60, the total goes from 120 to 80 to 50, and two files
  // are deleted.
  for (const RotatedFile& lFile : lRotated) {
    if (lTotal <= lMaxSize) break;
    std::error_code lRemoveError;
    if (!std::filesystem::remove(lFile.fPath, lRemoveError)) continue;
    lTotal -= lFile.fSize;
    ++lDeleted;
  }
  return lDeleted;
}

}  // namespace promoe
