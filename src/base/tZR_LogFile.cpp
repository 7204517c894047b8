#include "base/tZR_LogFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "base/AppendFile.h"
#include "base/DateTime.h"
#include "base/LocalTime.h"
#include "base/PathText.h"
#include "base/Utf8Path.h"
#include "base/tZR_LogRetention.h"

namespace promoe {

namespace {

std::string NamePart(const std::string& aPath) { return PathToUtf8(Utf8Path(aPath).filename()); }

}  // namespace

std::string FormatLogStamp() {
  // Lines come in bursts from the same threads: the date and time of day are formatted once per
  // second and thread, which keeps the time-zone lock of the local time conversion out of the caller's path.
  thread_local std::time_t tSecond = -1;
  thread_local char tPrefix[32] = {};
  const auto lNow = std::chrono::system_clock::now();
  const std::time_t lSecond = std::chrono::system_clock::to_time_t(lNow);
  const auto lMilliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(lNow.time_since_epoch()).count() % 1000;
  if (lSecond != tSecond) {
    const std::tm lLocal = LocalTimeOf(lSecond);
    std::strftime(tPrefix, sizeof tPrefix, "%Y-%m-%d %H:%M:%S", &lLocal);
    tSecond = lSecond;
  }
  char lStamp[40];
  std::snprintf(lStamp, sizeof lStamp, "%s:%03d", tPrefix, static_cast<int>(lMilliseconds));
  return lStamp;
}

tZR_LogFile::tZR_LogFile(std::string aBareName) : fFileName(std::move(aBareName)), fHasFileName(!fFileName.empty()) {}

std::string tZR_LogFile::Directory() const {
  std::lock_guard lGuard(fNameLock);
  return fDirectory;
}

void tZR_LogFile::SetDirectory(const std::string& aValue) {
  {
    std::lock_guard lGuard(fNameLock);
    fDirectory = aValue;
    fFileName = JoinPath(aValue, NamePart(fFileName));
    fHasFileName.store(!fFileName.empty());
  }
  if (!aValue.empty()) {
    std::error_code lError;
    std::filesystem::create_directories(Utf8Path(aValue), lError);
  }
}

std::string tZR_LogFile::FileName() const {
  std::lock_guard lGuard(fNameLock);
  return fFileName;
}

void tZR_LogFile::SetFileName(const std::string& aValue) {
  std::lock_guard lGuard(fNameLock);
  fFileName = JoinPath(fDirectory, NamePart(aValue));
  fHasFileName.store(!fFileName.empty());
}

int64_t tZR_LogFile::GetLogFileSize() const { return FileSizeOf(FileName()); }

bool tZR_LogFile::IsTooBig(const std::string& aPath) const {
  return FileSizeOf(aPath) > static_cast<int64_t>(fMaxLogfileSize.load()) * 1024;
}

void tZR_LogFile::Rotate(const std::string& aPath) {
  std::filesystem::path lTarget = Utf8Path(aPath);
  lTarget.replace_extension();
  const std::string lRotated = PathToUtf8(lTarget) + "_" + FormatDateTime("yyyymmddhhnnsszzz", DateTime::Now()) + ".log";
  // Never replace an earlier rotated file: a rename that finds its target taken is refused.
  if (RenameNoReplace(aPath, lRotated)) KeepDirectoryWithinBound(aPath);
}

void tZR_LogFile::KeepDirectoryWithinBound(const std::string& aPath) {
  KeepLogDirectoryWithin(PathToUtf8(Utf8Path(aPath).parent_path()), LogDirectoryMaxSize());
}

bool tZR_LogFile::TryWrite(AppendFile& aHandle, std::span<const std::string> aLines, size_t& aNext) {
  const std::string lPath = FileName();
  std::string lText;
  while (aNext < aLines.size()) {
    if (CheckLogfileSize() && IsTooBig(lPath)) {
      if (!aHandle.Close()) return false;
      Rotate(lPath);
    }
    if (!aHandle.IsOpen() && !aHandle.Open(lPath)) return false;
    // One write for the lines up to the next size check.
    size_t lEnd = aNext;
    uint64_t lCounter = fCounter.load();
    lText.clear();
    do {
      lText += aLines[lEnd++];
      lText += "\r\n";
      ++lCounter;
    } while (lEnd < aLines.size() && lCounter % kSizeCheckEvery != 0);
    if (!aHandle.Append(lText)) return false;
    fCounter.store(lCounter);
    aNext = lEnd;
  }
  return aHandle.Close();
}

void tZR_LogFile::WriteToFile(std::span<const std::string> aLines) {
  // Rotated files left by earlier runs may already fill the disk.
  if (!fRetentionChecked) {
    fRetentionChecked = true;
    KeepDirectoryWithinBound(FileName());
  }
  size_t lNext = 0;
  int lFailures = 0;
  while (lNext < aLines.size()) {
    AppendFile lHandle;
    const size_t lBefore = lNext;
    if (TryWrite(lHandle, aLines, lNext)) return;
    lHandle.Close();
    lFailures = lNext > lBefore ? 1 : lFailures + 1;
    if (lFailures >= kWriteAttempts) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
  }
}

}  // namespace promoe
