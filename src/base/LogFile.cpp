#include "base/LogFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/AppendFile.h"
#include "base/DateTime.h"
#include "base/LogStamp.h"
#include "base/PathText.h"
#include "base/Utf8Path.h"
#include "base/tZR_LogRetention.h"

namespace promoe {

namespace {

std::string NamePart(const std::string& aPath) { return PathToUtf8(Utf8Path(aPath).filename()); }

}  // namespace

void AppendLogStamp(std::string& aOut) {
  thread_local LogStamp tStamp;
  tStamp.AppendNow(aOut);
}

std::string FormatLogStamp() {
  std::string lStamp;
  AppendLogStamp(lStamp);
  return lStamp;
}

LogFile::LogFile(std::string aBareName) : fFileName(std::move(aBareName)), fHasFileName(!fFileName.empty()) {}

std::string LogFile::Directory() const {
  std::lock_guard lGuard(fNameLock);
  return fDirectory;
}

void LogFile::SetDirectory(const std::string& aValue) {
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

std::string LogFile::FileName() const {
  std::lock_guard lGuard(fNameLock);
  return fFileName;
}

void LogFile::SetFileName(const std::string& aValue) {
  std::lock_guard lGuard(fNameLock);
  fFileName = JoinPath(fDirectory, NamePart(aValue));
  fHasFileName.store(!fFileName.empty());
}

int64_t LogFile::GetLogFileSize() const { return FileSizeOf(FileName()); }

bool LogFile::CheckSize(const std::string& aPath) {
  if (!fFile.IsOpen() && !fFile.Open(aPath)) return true;  // the write reports the failure
  const int64_t lLimit = static_cast<int64_t>(fMaxLogfileSize.load()) * 1024;
  if (fFile.Size() + static_cast<int64_t>(fGatheredBytes) <= lLimit) return true;
  if (!Flush(aPath)) return false;
  // The tracked size is of the file this handle appends to; the file under the name decides, since
  // another writer sharing the name may have rotated it meanwhile.
  if (FileSizeOf(aPath) > lLimit) {
    fFile.Close();
    Rotate(aPath);
  }
  fFile.Close();
  return true;
}

void LogFile::Rotate(const std::string& aPath) {
  std::filesystem::path lTarget = Utf8Path(aPath);
  lTarget.replace_extension();
  const std::string lRotated =
      PathToUtf8(lTarget) + "_" + FormatDateTime("yyyymmddhhnnsszzz", DateTime::Now()) + ".log";
  // Never replace an earlier rotated file: a rename that finds its target taken is refused.
  if (RenameNoReplace(aPath, lRotated)) KeepDirectoryWithinBound(aPath);
}

void LogFile::KeepDirectoryWithinBound(const std::string& aPath) {
  KeepLogDirectoryWithin(PathToUtf8(Utf8Path(aPath).parent_path()), LogDirectoryMaxSize());
}

bool LogFile::Flush(const std::string& aPath) {
  if (fGathered.empty()) return true;
  bool lWritten = false;
  for (int lAttempt = 1; !lWritten && lAttempt <= kWriteAttempts; ++lAttempt) {
    if (lAttempt > 1) std::this_thread::sleep_for(std::chrono::milliseconds(kRetryDelayMs));
    lWritten = fFile.IsOpen() || fFile.Open(aPath);
    for (size_t lRun = 0; lWritten && lRun < fGathered.size(); ++lRun)
      lWritten = fFile.Append(fGathered[lRun].data(), fGathered[lRun].size());
    if (!lWritten) fFile.Close();
  }
  if (lWritten) fCounter.fetch_add(fGatheredLines);
  fGathered.clear();
  fWrittenOut.clear();
  fGatheredBytes = 0;
  fGatheredLines = 0;
  return lWritten;
}

void LogFile::WriteToFile(std::span<const LogLineList> aBatches) {
  const std::string lPath = FileName();
  // Runs left by a call that threw point into batches that are gone.
  fGathered.clear();
  fWrittenOut.clear();
  fGatheredBytes = 0;
  fGatheredLines = 0;
  // Rotated files left by earlier runs may already fill the disk.
  if (!fRetentionChecked) {
    fRetentionChecked = true;
    KeepDirectoryWithinBound(lPath);
  }
  if (fFile.IsOpen() && fFile.Path() != lPath) fFile.Close();
  for (const LogLineList& lBatch : aBatches) {
    const std::string& lText = lBatch.Text();
    size_t lLine = 0;
    while (lLine < lBatch.Count()) {
      // The lines up to the next size check go as one run of the batch.
      const uint64_t lSinceCheck = (fCounter.load() + fGatheredLines) % kSizeCheckEvery;
      if (lSinceCheck == 0 && !CheckSize(lPath)) return;
      const size_t lRunEnd = std::min<size_t>(lBatch.Count(), lLine + (kSizeCheckEvery - lSinceCheck));
      std::string_view lRun(lText.data() + lBatch.Begin(lLine), lBatch.End(lRunEnd - 1) - lBatch.Begin(lLine));
      if (lBatch.HasValues(lLine, lRunEnd)) {
        // Written out, a run is shorter than twice its bytes in the batch (a value takes 12 bytes there,
        // at most 21 written out), so the runs gathered so far never move.
        if (fWrittenOut.capacity() - fWrittenOut.size() < 2 * lRun.size() && !fGathered.empty() && !Flush(lPath))
          return;
        if (fWrittenOut.capacity() < 2 * lRun.size()) fWrittenOut.reserve(std::max(kMinWrite, 2 * lRun.size()) * 2);
        const size_t lFrom = fWrittenOut.size();
        lBatch.AppendText(fWrittenOut, lLine, lRunEnd);
        lRun = std::string_view(fWrittenOut.data() + lFrom, fWrittenOut.size() - lFrom);
      }
      if (!fGathered.empty() && fGathered.back().data() + fGathered.back().size() == lRun.data())
        fGathered.back() = std::string_view(fGathered.back().data(), fGathered.back().size() + lRun.size());
      else
        fGathered.push_back(lRun);
      fGatheredBytes += lRun.size();
      fGatheredLines += lRunEnd - lLine;
      lLine = lRunEnd;
      if (fGatheredBytes >= kMinWrite && !Flush(lPath)) return;
    }
  }
  Flush(lPath);
}

void LogFile::WriteToFile(std::span<const std::string> aLines) {
  LogLineList lBatch;
  for (const std::string& lLine : aLines) lBatch.Add(lLine);
  WriteToFile({&lBatch, 1});
}

void LogFile::CloseIdle() { fFile.Close(); }

bool LogFile::AppendDirectly(const std::string& aText) {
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
