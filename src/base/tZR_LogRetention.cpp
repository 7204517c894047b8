#include "base/tZR_LogRetention.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "base/DateTime.h"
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

bool IsDigits(std::string_view aText, size_t aLength) {
  return aText.size() == aLength &&
         std::all_of(aText.begin(), aText.end(), [](char aChar) { return aChar >= '0' && aChar <= '9'; });
}

bool IsDiagnosticFileName(std::string_view aName) {
  return aName.ends_with(kExtension) && aName.size() > kStampLength + 1 + kExtension.size() &&
         IsDigits(aName.substr(0, kStampLength), kStampLength) && aName[kStampLength] == '_';
}

// The sub-folders of aDirectory whose names are aLength digits.
std::vector<std::filesystem::path> DatedFolders(const std::filesystem::path& aDirectory, size_t aLength) {
  std::vector<std::filesystem::path> lFolders;
  std::error_code lError;
  std::filesystem::directory_iterator lEntry(aDirectory, lError);
  for (; !lError && lEntry != std::filesystem::directory_iterator(); lEntry.increment(lError)) {
    std::error_code lTypeError;
    if (lEntry->is_directory(lTypeError) && IsDigits(lEntry->path().filename().string(), aLength))
      lFolders.push_back(lEntry->path());
  }
  return lFolders;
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

// Calls aVisit(path, name, size) for each diagnostic file of the dated folders under aRoot, and
// aDay(path) for each day folder after its files.
template <typename Visit, typename Day>
void ForEachDiagnosticFile(const std::string& aRoot, Visit aVisit, Day aDay) {
  for (const auto& lYear : DatedFolders(Utf8Path(aRoot.empty() ? "." : aRoot), 4))
    for (const auto& lMonth : DatedFolders(lYear, 2))
      for (const auto& lDay : DatedFolders(lMonth, 2)) {
        std::error_code lError;
        std::filesystem::directory_iterator lEntry(lDay, lError);
        for (; !lError && lEntry != std::filesystem::directory_iterator(); lEntry.increment(lError)) {
          const std::string lName = lEntry->path().filename().string();
          std::error_code lFileError;
          if (!IsDiagnosticFileName(lName) || !lEntry->is_regular_file(lFileError)) continue;
          const uintmax_t lSize = lEntry->file_size(lFileError);
          if (!lFileError) aVisit(lEntry->path(), lName, lSize);
        }
        aDay(lDay);
      }
}

DiagnosticTreeSize KeepDiagnosticTreeWithin(const std::string& aRoot, int64_t aMaxSize) {
  // A tree within its bound, the usual case, is only summed: nothing is kept of it.
  uintmax_t lTotal = 0;
  ForEachDiagnosticFile(
      aRoot, [&](const std::filesystem::path&, const std::string&, uintmax_t aSize) { lTotal += aSize; },
      [](const std::filesystem::path&) {});
  const uintmax_t lMaxSize = static_cast<uintmax_t>(std::max<int64_t>(aMaxSize, 0));
  if (lTotal <= lMaxSize) return {0, lTotal};

  struct DiagnosticFile {
    std::string fName;
    std::filesystem::path fPath;
    uintmax_t fSize;
  };
  std::vector<DiagnosticFile> lFiles;
  std::vector<std::filesystem::path> lDays;
  lTotal = 0;
  ForEachDiagnosticFile(
      aRoot,
      [&](const std::filesystem::path& aPath, const std::string& aName, uintmax_t aSize) {
        lTotal += aSize;
        lFiles.push_back({aName, aPath, aSize});
      },
      [&](const std::filesystem::path& aDay) { lDays.push_back(aDay); });
  // The stamp leads the name, so the names sort by time.
  std::sort(lFiles.begin(), lFiles.end(),
            [](const DiagnosticFile& aLeft, const DiagnosticFile& aRight) { return aLeft.fName < aRight.fName; });
  size_t lDeleted = 0;
  for (const DiagnosticFile& lFile : lFiles) {
    if (lTotal <= lMaxSize) break;
    std::error_code lRemoveError;
    if (!std::filesystem::remove(lFile.fPath, lRemoveError)) continue;
    lTotal -= lFile.fSize;
    ++lDeleted;
  }
  // remove() deletes only empty folders: a day, then its month, then its year. Today's stays, for a writer
  // may have just made it for the file it is about to open.
  const std::filesystem::path lToday =
      Utf8Path(aRoot.empty() ? "." : aRoot) / Utf8Path(FormatDateTime("yyyy/mm/dd", DateTime::Now()));
  for (const auto& lDay : lDays) {
    if (lDay == lToday) continue;
    std::error_code lError;
    if (std::filesystem::remove(lDay, lError) && std::filesystem::remove(lDay.parent_path(), lError))
      std::filesystem::remove(lDay.parent_path().parent_path(), lError);
  }
  return {lDeleted, lTotal};
}

void DiagnosticFileAdded(const std::string& aRoot, uintmax_t aBytes) {
  // Never destroyed: report threads may still write while the process exits.
  struct Trees {
    std::mutex fLock;
    std::map<std::string, uintmax_t> fBytes;  // since the tree's last walk, at most
  };
  static Trees& sTrees = *new Trees;
  const uintmax_t lMaxSize = static_cast<uintmax_t>(std::max<int64_t>(LogDirectoryMaxSize(), 0));
  {
    std::lock_guard lGuard(sTrees.fLock);
    const auto [lTree, lNew] = sTrees.fBytes.try_emplace(aRoot, 0);
    lTree->second += aBytes;
    if (!lNew && lTree->second <= lMaxSize) return;
    // Claimed for this walk; writers meanwhile add to it and walk again only past the bound.
    lTree->second = 0;
  }
  // A walk leaves a tenth of the bound free, so that the next walk waits for that much more to be written
  // rather than coming with the next file.
  const uintmax_t lRemaining = KeepDiagnosticTreeWithin(aRoot, static_cast<int64_t>(lMaxSize / 10 * 9)).fRemaining;
  std::lock_guard lGuard(sTrees.fLock);
  sTrees.fBytes[aRoot] += lRemaining;
}

}  // namespace promoe
