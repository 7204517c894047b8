#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/LogBatch.h"
#include "base/LogLineList.h"
#include "base/LogThreadHooks.h"
#include "base/tZR_MessageType.h"

namespace promoe {

class LogFile;
class tZR_LogThread;

// Asynchronous log writer: any thread hands it a message; the line is stamped and formatted at
// once on the caller's thread and queued, and the writer's own thread appends it to the file. A
// caller never waits on the file system: when the queue is full the line is dropped and counted,
// and the count shows up in the log as a "Log backpressure" line.
//
// A thread that writes many lines in a row (a transaction's trace) opens a Batch (LogBatch.h): its
// lines then collect in the batch and reach the queue together.
//
// Line: "yyyy-mm-dd hh:mm:ss:zzz" [" - " + GUID] + (" - ERROR - " | " - ") + message, ended by CR LF.
//
// Threads: Write and every property may be used from any thread. Destruction writes every queued
// line first (or waits at most 500 ms with IsDLLFinalization); a Write that races with destruction
// does nothing.
class tZR_LogWriter {
 public:
  static constexpr int kFinalizationWaitMs = 500;
  static constexpr size_t kBatchBytes = LogBatch::kBatchBytes;
  using Batch = LogBatch;

  // The file is aFileName + "_" + yyyymmdd (the day of construction) + ".log" when aDaily, else
  // aFileName + ".log", in aDirectory, which is created with its missing parents. aMaxMessageLength
  // above 0 cuts messages to that many UTF-16 code units.
  tZR_LogWriter(const std::string& aFileName, const std::string& aDirectory, int32_t aMaxMessageLength, bool aDaily);
  // The same with test seams of the log thread.
  tZR_LogWriter(const std::string& aFileName, const std::string& aDirectory, int32_t aMaxMessageLength, bool aDaily,
                LogThreadHooks aHooks);
  ~tZR_LogWriter();
  tZR_LogWriter(const tZR_LogWriter&) = delete;
  tZR_LogWriter& operator=(const tZR_LogWriter&) = delete;

  // Formats one line and queues it. Throws std::runtime_error "Log filename is empty" when the file
  // name is empty; otherwise never fails and never waits on the file.
  void Write(tZR_MessageType aEntryType, std::string_view aMessage);

  std::string Directory() const;
  // The file keeps its name and moves to aValue, which is created with its missing parents.
  void SetDirectory(const std::string& aValue);
  // Full path of the current log file.
  std::string FileName() const;
  // The file takes the name part of aValue as it stands, in the current directory.
  void SetFileName(const std::string& aValue);
  int32_t MaxMessageLength() const { return fMaxMessageLength; }
  bool Daily() const { return fDaily; }
  bool ShowInstanceGuid() const { return fShowInstanceGuid.load(); }
  void SetShowInstanceGuid(bool aValue) { fShowInstanceGuid.store(aValue); }
  // The writer's GUID, braced upper-case hexadecimal, fixed at construction.
  const std::string& GuidText() const { return fGuid; }
  // Rotation threshold in KiB, 5000 after construction.
  int32_t MaxLogFileSize() const;
  void SetMaxLogFileSize(int32_t aValue);
  bool IsDLLFinalization() const { return fIsDLLFinalization; }
  // Set by the owner before destroying the writer while the library is unloaded.
  void SetIsDLLFinalization(bool aValue) { fIsDLLFinalization = aValue; }

  // Size of the current file in bytes, -1 when it cannot be read.
  int64_t GetLogFileSize() const;
  // Lines written to the file since construction.
  uint64_t Counter() const;
  // Lines dropped by the full queue since construction.
  int64_t DroppedTotal() const;

 private:
  friend class LogBatch;

  // Appends the formatted line to aLines.
  void Format(LogLineList& aLines, tZR_MessageType aEntryType, std::string_view aMessage) const;

  // Constant after construction.
  const std::string fGuid;
  const int32_t fMaxMessageLength;
  const bool fDaily;
  const std::shared_ptr<LogFile> fFile;    // shared with the log thread
  std::shared_ptr<tZR_LogThread> fThread;  // runs as long as the writer, and as long as it must

  std::atomic<bool> fShowInstanceGuid{false};
  std::atomic<int32_t> fClosing{0};
  bool fIsDLLFinalization = false;  // owner's thread only
};

}  // namespace promoe
