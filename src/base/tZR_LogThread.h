#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/LogQueue.h"
#include "base/LogThreadHooks.h"

namespace promoe {

class LogFile;

// The one background thread of a log writer: takes the finished lines off the queue and appends
// them to the writer's file, and reports in the file itself the lines that the full queue refused.
// The file is closed whenever a wait for lines times out.
//
// Lifetime: the running thread holds a reference to this object and to the file, so a thread that is
// let go after a bounded wait (Stop with a limit, at library unload) never touches freed memory; it
// writes what is left and ends on its own.
class tZR_LogThread : public std::enable_shared_from_this<tZR_LogThread> {
 public:
  // Lines, about 40 MB of full trace: several transactions' traces, so that a log thread that the
  // scheduler holds back for a moment drops nothing; a disk that cannot keep up still fills it.
  static constexpr size_t kQueueDepth = 200000;
  static constexpr std::chrono::milliseconds kPopWait{300};
  // At most one drop report in this many milliseconds.
  static constexpr uint32_t kDropReportInterval = 5000;

  // Creates the thread suspended, with an empty queue, no drops and the drop-report clock at now.
  static std::shared_ptr<tZR_LogThread> Create(std::shared_ptr<LogFile> aFile, LogThreadHooks aHooks);
  ~tZR_LogThread();
  tZR_LogThread(const tZR_LogThread&) = delete;
  tZR_LogThread& operator=(const tZR_LogThread&) = delete;

  void Start();
  // Queues finished lines without waiting; a full or shut-down queue drops them and counts the drop.
  // aWake as for LogQueue::TryPush: false for a batch that more lines of the same run follow.
  void Push(LogLineList&& aLines, bool aWake = true);
  // An empty batch to fill, with the memory of one already written when there is one.
  LogLineList TakeSpare() { return fQueue.TakeSpare(); }
  // Lines refused by the queue since construction.
  int64_t DroppedTotal() const { return fDroppedTotal.load(); }
  // Shuts the queue down and asks the thread to end once every queued line is written. Waits for
  // that without limit, or at most aMaxWait, after which the thread is let go to finish alone.
  void Stop(std::optional<std::chrono::milliseconds> aMaxWait);
  // At process termination, on the thread that ends the process, once the system has ended the log
  // thread: appends to the file, directly, the lines the thread had taken but not yet written and
  // those still queued (none when a thread the system ended holds the queue's lock). Lines of a
  // write cut short are written again from the first line the file had not counted as written.
  void WriteLeftLinesAtProcessEnd();

 private:
  tZR_LogThread(std::shared_ptr<LogFile> aFile, LogThreadHooks aHooks);

  void Execute();
  // Writes "... - WARN - Log backpressure: ..." straight to the file when the drop count has grown
  // and the last check that passed the gate is at least kDropReportInterval ago.
  void ReportDrops();
  uint32_t TickCount() const;

  // Constant after construction.
  const std::shared_ptr<LogFile> fFile;
  const LogThreadHooks fHooks;

  LogQueue fQueue;  // locks itself
  std::atomic<int64_t> fDroppedTotal{0};
  std::atomic<bool> fTerminated{false};

  // Log thread only, but for WriteLeftLinesAtProcessEnd, which reads fInHand while fWriting holds.
  std::vector<LogLineList> fInHand;         // the lines taken off the queue
  std::atomic<bool> fWriting{false};        // fInHand is being written
  std::atomic<uint64_t> fCounterBefore{0};  // the file's Counter when that write began
  int64_t fDroppedLastReported = 0;
  uint32_t fLastDropReportTick = 0;

  // Owner's thread only.
  std::thread fThread;
  std::promise<void> fFinished;
  std::future<void> fFinishedSignal;
};

}  // namespace promoe
