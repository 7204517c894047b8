/*
 * Appends batches of lines to the log file and rotates it when it grows too large. WriteToFile
 * gathers lines in memory, Flush writes them in large pieces, and at regular line counts CheckSize
 * decides whether Rotate renames the file and has the directory trimmed. The name and directory
 * are shared under fNameLock; a write copies the path once, so a new name takes effect with the
 * next call.
 */
#include "base/tZR_LogFile.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/AppendFile.h"
#include "base/DateTime.h"
#include "base/PathText.h"
#include "base/Utf8Path.h"
#include "base/tZR_LogRetention.h"
#include "base/tZR_LogStamp.h"

namespace promoe {

namespace {

std::string NamePart(const std::string& aPath) { return PathToUtf8(Utf8Path(aPath).filename()); }

}  // namespace

void AppendLogStamp(std::string& aOut) {
  // One stamp per thread, so its state needs no lock.
  thread_local tZR_LogStamp tStamp;
  tStamp.AppendNow(aOut);
}

std::string FormatLogStamp() {
  std::string lStamp;
  AppendLogStamp(lStamp);
  return lStamp;
}

// Tests the member, because aBareName has already been moved from.
tZR_LogFile::tZR_LogFile(std::string aBareName) : fFileName(std::move(aBareName)), fHasFileName(!fFileName.empty()) {}

std::string tZR_LogFile::Directory() const {
  std::lock_guard lGuard(fNameLock);
  return fDirectory;
}

void tZR_LogFile::SetDirectory(const std::string& aValue) {
  {
    std::lock_guard lGuard(fNameLock);
    fDirectory = aValue;
    // Only the directory changes: "a/x.log" moved to "b" becomes "b/x.log".
    fFileName = JoinPath(aValue, NamePart(fFileName));
    fHasFileName.store(!fFileName.empty());
  }
  if (!aValue.empty()) {
    // Done after the lock is released, so slow disk work does not hold up callers that need the
    // name. An error is not reported here.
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

bool tZR_LogFile::CheckSize(const std::string& aPath) {
  if (!fFile.IsOpen() && !fFile.Open(aPath)) return true;  // the write reports the failure
  // Widened before multiplying, so a large limit in KiB cannot overflow: 1024 gives 1,048,576
  // bytes.
  const int64_t lLimit = static_cast<int64_t>(fMaxLogfileSize.load()) * 1024;
  if (fFile.Size() + static_cast<int64_t>(fGathered.size()) <= lLimit) return true;
  // The gathered lines belong to the present file, so they are written before it can be renamed.
  // This is the only way the method returns false.
  if (!Flush(aPath)) return false;
  // The tracked size is of the file this handle appends to; the file under the name decides, since
  // another writer sharing the name may have rotated it meanwhile.
  if (FileSizeOf(aPath) > lLimit) {
    fFile.Close();
    Rotate(aPath);
  }
  // Also closed when nothing was rotated: if another writer renamed the file, this handle still
  // points to the renamed one, and the next write must open the file now under the name.
  fFile.Close();
  return true;
}

void tZR_LogFile::Rotate(const std::string& aPath) {
  std::filesystem::path lTarget = Utf8Path(aPath);
  lTarget.replace_extension();
  // For "app.log" the result is "app_", the time down to the millisecond, and ".log". If the
  // rename is refused, the file keeps its name and grows until a later check.
  const std::string lRotated = PathToUtf8(lTarget) + "_" + FormatDateTime("yyyymmddhhnnsszzz", DateTime::Now()) + ".log";
  // Never replace an earlier rotated file: a rename that finds its target taken is refused.
  if (RenameNoReplace(aPath, lRotated)) KeepDirectoryWithinBound(aPath);
}

void tZR_LogFile::KeepDirectoryWithinBound(const std::string& aPath) {
  KeepLogDirectoryWithin(PathToUtf8(Utf8Path(aPath).parent_path()), LogDirectoryMaxSize());
}

bool tZR_LogFile::Flush(const std::string& aPath) {
  if (fGathered.empty()) return true;
  bool lWritten = false;
  for (int lAttempt = 1; !lWritten && lAttempt <= kWriteAttempts; ++lAttempt) {
    if (lAttempt > 1) std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
    lWritten = (fFile.IsOpen() || fFile.Open(aPath)) && fFile.Append(fGathered.data(), fGathered.size());
    // Closing makes the next attempt open the path afresh, which helps when the handle itself has
    // gone bad.
    if (!lWritten) fFile.Close();
  }
  if (lWritten) fCounter.fetch_add(fGatheredLines);
  // Cleared after failure too: the lines are given up once the attempts are spent, so memory stays
  // bounded, and fCounter counts only written lines. Every path out of WriteToFile thus leaves the
  // buffer empty for the next call.
  fGathered.clear();
  fGatheredLines = 0;
  return lWritten;
}

void tZR_LogFile::WriteToFile(std::span<const tZR_LogLines> aBatches) {
  const std::string lPath = FileName();
  // Rotated files left by earlier runs may already fill the disk.
  if (!fRetentionChecked) {
    fRetentionChecked = true;
    KeepDirectoryWithinBound(lPath);
  }
  if (fFile.IsOpen() && fFile.Path() != lPath) fFile.Close();
  for (const tZR_LogLines& lBatch : aBatches) {
    const std::string& lText = lBatch.Text();
    for (size_t lLine = 0; lLine < lBatch.Count(); ++lLine) {
      // Gathered lines are added because fCounter moves only on a flush; without them a check
      // could be missed or repeated. If the flush inside fails, the rest of the batches is
      // dropped.
      if ((fCounter.load() + fGatheredLines) % kSizeCheckEvery == 0 && !CheckSize(lPath)) return;
      fGathered.append(lText, lBatch.Begin(lLine), lBatch.End(lLine) - lBatch.Begin(lLine));
      ++fGatheredLines;
      if (fGathered.size() >= kMinWrite && !Flush(lPath)) return;
    }
  }
  Flush(lPath);
}

void tZR_LogFile::WriteToFile(std::span<const std::string> aLines) {
  tZR_LogLines lBatch;
  for (const std::string& lLine : aLines) lBatch.Add(lLine);
  WriteToFile({&lBatch, 1});
}

void tZR_LogFile::CloseIdle() { fFile.Close(); }

// Bypasses the shared handle, the gathered lines and the size check, using a file of its own. It
// gives up at once if the name is locked, so it cannot hang on a thread that holds the lock.
bool tZR_LogFile::AppendDirectly(const std::string& aText) {
  std::string lPath;
  {
    std::unique_lock lGuard(fNameLock, std::try_to_lock);
    if (!lGuard.owns_lock()) return false;
    lPath = fFileName;
  }
  AppendFile lFile;
  return lFile.Open(lPath) && lFile.Append(aText) && lFile.Close();
}

}  // namespace promoe
