#include "base/tZR_LogFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "base/DateTime.h"
#include "base/tZR_LogRetention.h"

namespace promoe {

namespace {

std::string NamePart(const std::string& aPath) { return std::filesystem::path(aPath).filename().string(); }

std::string Join(const std::string& aDirectory, const std::string& aName) {
  if (aDirectory.empty()) return aName;
  return aDirectory.back() == '/' ? aDirectory + aName : aDirectory + "/" + aName;
}

}  // namespace

std::string FormatLogStamp() {
  // Lines come in bursts from the same threads: the date and time of day are formatted once per
  // second and thread, which keeps the time-zone lock of localtime_r out of the caller's path.
  thread_local std::time_t tSecond = -1;
  thread_local char tPrefix[32] = {};
  const auto lNow = std::chrono::system_clock::now();
  const std::time_t lSecond = std::chrono::system_clock::to_time_t(lNow);
  const auto lMilliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(lNow.time_since_epoch()).count() % 1000;
  if (lSecond != tSecond) {
    std::tm lLocal{};
    localtime_r(&lSecond, &lLocal);
    std::strftime(tPrefix, sizeof tPrefix, "%Y-%m-%d %H:%M:%S", &lLocal);
    tSecond = lSecond;
  }
  char lStamp[40];
  std::snprintf(lStamp, sizeof lStamp, "%s:%03d", tPrefix, static_cast<int>(lMilliseconds));
  return lStamp;
}

// An open file descriptor in append mode; closed when the handle goes.
class tZR_LogFile::AppendHandle {
 public:
  AppendHandle() = default;
  AppendHandle(const AppendHandle&) = delete;
  AppendHandle& operator=(const AppendHandle&) = delete;
  ~AppendHandle() { Close(); }

  bool IsOpen() const { return fHandle >= 0; }
  bool Open(const std::string& aPath) {
    fHandle = ::open(aPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return fHandle >= 0;
  }
  bool Append(const std::string& aText) {
    size_t lDone = 0;
    while (lDone < aText.size()) {
      const ssize_t lWritten = ::write(fHandle, aText.data() + lDone, aText.size() - lDone);
      if (lWritten < 0 && errno == EINTR) continue;
      if (lWritten <= 0) return false;
      lDone += static_cast<size_t>(lWritten);
    }
    return true;
  }
  // A failed close may mean the data never reached the file.
  bool Close() {
    if (fHandle < 0) return true;
    const int lResult = ::close(fHandle);
    fHandle = -1;
    return lResult == 0;
  }

 private:
  int fHandle = -1;
};

tZR_LogFile::tZR_LogFile(std::string aBareName) : fFileName(std::move(aBareName)), fHasFileName(!fFileName.empty()) {}

std::string tZR_LogFile::Directory() const {
  std::lock_guard lGuard(fNameLock);
  return fDirectory;
}

void tZR_LogFile::SetDirectory(const std::string& aValue) {
  {
    std::lock_guard lGuard(fNameLock);
    fDirectory = aValue;
    fFileName = Join(aValue, NamePart(fFileName));
    fHasFileName.store(!fFileName.empty());
  }
  if (!aValue.empty()) {
    std::error_code lError;
    std::filesystem::create_directories(aValue, lError);
  }
}

std::string tZR_LogFile::FileName() const {
  std::lock_guard lGuard(fNameLock);
  return fFileName;
}

void tZR_LogFile::SetFileName(const std::string& aValue) {
  std::lock_guard lGuard(fNameLock);
  fFileName = Join(fDirectory, NamePart(aValue));
  fHasFileName.store(!fFileName.empty());
}

int64_t tZR_LogFile::GetLogFileSize() const {
  struct stat lStat {};
  if (::stat(FileName().c_str(), &lStat) != 0) return -1;
  return static_cast<int64_t>(lStat.st_size);
}

bool tZR_LogFile::IsTooBig(const std::string& aPath) const {
  struct stat lStat {};
  if (::stat(aPath.c_str(), &lStat) != 0) return false;
  return static_cast<int64_t>(lStat.st_size) > static_cast<int64_t>(fMaxLogfileSize.load()) * 1024;
}

void tZR_LogFile::Rotate(const std::string& aPath) {
  std::filesystem::path lTarget = aPath;
  lTarget.replace_extension();
  const std::string lRotated = lTarget.string() + "_" + FormatDateTime("yyyymmddhhnnsszzz", DateTime::Now()) + ".log";
  // Never replace an earlier rotated file: a rename that finds its target taken is refused.
  if (::renameat2(AT_FDCWD, aPath.c_str(), AT_FDCWD, lRotated.c_str(), RENAME_NOREPLACE) == 0)
    KeepDirectoryWithinBound(aPath);
}

void tZR_LogFile::KeepDirectoryWithinBound(const std::string& aPath) {
  KeepLogDirectoryWithin(std::filesystem::path(aPath).parent_path().string(), LogDirectoryMaxSize());
}

bool tZR_LogFile::TryWrite(AppendHandle& aHandle, std::span<const std::string> aLines, size_t& aNext) {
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
    AppendHandle lHandle;
    const size_t lBefore = lNext;
    if (TryWrite(lHandle, aLines, lNext)) return;
    lHandle.Close();
    lFailures = lNext > lBefore ? 1 : lFailures + 1;
    if (lFailures >= kWriteAttempts) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
  }
}

}  // namespace promoe
