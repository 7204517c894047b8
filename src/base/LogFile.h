#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/AppendFile.h"
#include "base/LogLineList.h"

namespace promoe {

// Appends "yyyy-mm-dd hh:mm:ss:zzz" of the local time now to aOut: the stamp that opens every log line.
void AppendLogStamp(std::string& aOut);
std::string FormatLogStamp();

// The file behind a log writer: its name, its rotation by size and the appending of finished lines.
// Only the log thread calls WriteToFile and CloseIdle; the name may be changed from any thread at any
// time and takes effect from the next batch of lines.
//
// The file stays open while lines keep coming and its size is tracked in memory, so a line costs
// neither an open nor a stat; lines are gathered into writes of at least kMinWrite bytes, straight from
// the batches they came in.
class LogFile {
 public:
  static constexpr int32_t kDefaultMaxLogfileSize = 5000;  // KiB
  // Lines written between two size checks.
  static constexpr uint64_t kSizeCheckEvery = 20;
  static constexpr int kWriteAttempts = 11;
  static constexpr int kRetryDelayMs = 50;
  // Lines are gathered until they fill this many bytes or the lines at hand are all gathered.
  static constexpr size_t kMinWrite = 64 * 1024;

  // aBareName is the file name without directory; the directory is empty until SetDirectory.
  explicit LogFile(std::string aBareName);
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  std::string Directory() const;
  // The file keeps its name and moves to aValue ("" leaves the bare name); the directory and its
  // missing parents are created (a failure shows later as failed writes).
  void SetDirectory(const std::string& aValue);
  std::string FileName() const;
  bool HasFileName() const { return fHasFileName.load(); }
  // The file takes the name part of aValue, in the current directory; any directory part of aValue
  // is ignored, and no date or extension is added.
  void SetFileName(const std::string& aValue);

  int32_t MaxLogFileSize() const { return fMaxLogfileSize.load(); }
  void SetMaxLogFileSize(int32_t aValue) { fMaxLogfileSize.store(aValue); }
  // Lines written successfully since construction.
  uint64_t Counter() const { return fCounter.load(); }

  // Size of the current file in bytes, -1 when it cannot be read (for instance when missing).
  int64_t GetLogFileSize() const;

  // Appends the lines of aBatches in order. Before the first line and after every kSizeCheckEvery-th
  // line, a file above MaxLogFileSize KiB is renamed to <path less extension>_yyyymmddhhnnsszzz.log
  // (a refused rename is ignored) and a new file begun. After a rotation, and before the first line,
  // the rotated files of the directory are deleted, oldest first, down to LogDirectoryMaxSize
  // (tZR_LogRetention.h). A failed open or write is retried up to kWriteAttempts times kRetryDelayMs
  // apart; after the last attempt the lines of this call still unwritten are lost. So a dead
  // directory costs about half a second per batch instead of per line, and closing a writer with a
  // full queue stays short. The file is created when missing.
  void WriteToFile(std::span<const LogLineList> aBatches);
  void WriteToFile(std::span<const std::string> aLines);
  // Closes the file while no lines come, so that others may rename, move or delete it meanwhile.
  void CloseIdle();
  // For the end of the process, once the log thread is gone, perhaps in the middle of a write:
  // appends aText through a handle of its own, once, without rotation or retention. Writes nothing
  // when another thread holds the name's lock. False when nothing was written.
  bool AppendDirectly(const std::string& aText);

 private:
  // Writes the gathered lines; false when every attempt failed (they are then dropped).
  bool Flush(const std::string& aPath);
  // The size check before a line: rotates the file at aPath when it is above the limit.
  bool CheckSize(const std::string& aPath);
  void Rotate(const std::string& aPath);
  // Deletes rotated files of aPath's directory down to the process's bound.
  void KeepDirectoryWithinBound(const std::string& aPath);

  mutable std::mutex fNameLock;
  std::string fDirectory;                 // guarded by fNameLock
  std::string fFileName;                  // guarded by fNameLock; full path
  std::atomic<bool> fHasFileName{false};  // whether fFileName is not empty, read without the lock

  std::atomic<int32_t> fMaxLogfileSize{kDefaultMaxLogfileSize};
  std::atomic<uint64_t> fCounter{0};  // written by the log thread only

  // Log thread only.
  bool fRetentionChecked = false;
  AppendFile fFile;
  // The lines waiting for their write, as runs of the batches being written (never copied): valid only
  // within one WriteToFile.
  std::vector<std::string_view> fGathered;
  // Lines whose values are written out here first; gathered runs point into it until their write.
  std::string fWrittenOut;
  size_t fGatheredBytes = 0;
  uint64_t fGatheredLines = 0;
};

}  // namespace promoe
