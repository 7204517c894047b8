#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "base/LogLineList.h"

namespace promoe {

// What a wait for lines on a LogQueue gave.
enum class tkLogPopResult {
  lpr_Popped,     // at least one line was handed out
  lpr_TimedOut,   // the wait ended with the queue still empty
  lpr_Abandoned,  // the queue is shut down and empty: nothing will ever come
};

// Bounded FIFO of finished log lines between the threads that write and the one log thread. Lines
// come in batches and the bound counts lines, so memory stays bounded whatever the batch sizes.
// A push never waits: a batch that does not fit, or any batch after shut-down, is refused whole at
// once. After shut-down every batch already queued is still handed out. Thread-safe.
//
// Written batches come back (Recycle) and writers take them again (TakeSpare): a batch's memory then
// stays with the log instead of being freed on the log thread and allocated again, page by page, by
// the next transaction (glibc gives a worker thread's freed memory back to the system between calls).
class LogQueue {
 public:
  // Spare batches kept at most, and the capacities kept: a batch's, not a single line's, nor that of
  // a batch one very long line has grown (so the spares hold 4 MB at most).
  static constexpr size_t kSpares = 16;
  static constexpr size_t kSpareBytes = 64 * 1024;
  static constexpr size_t kSpareMaxBytes = 256 * 1024;

  LogQueue(size_t aDepth, std::chrono::milliseconds aPopWait);
  LogQueue(const LogQueue&) = delete;
  LogQueue& operator=(const LogQueue&) = delete;

  // The log thread is woken once this many lines wait, or by a push that asks for it; otherwise it
  // finds the lines at the end of its pop wait. About 1 MB of full trace: a transaction's trace wakes
  // it once per megabyte and at its end instead of once per batch.
  static constexpr size_t kWakeLines = 4096;

  // False when the batch's lines would take the queue above aDepth lines, or it is shut down. aWake
  // wakes the waiting thread whatever the lines queued: for the last batch of a run of lines, and
  // for lines written one by one.
  bool TryPush(LogLineList&& aLines, bool aWake = true);
  // Waits up to the pop wait for a batch, then moves every queued batch, in order, into aBatches
  // (which it clears first).
  tkLogPopResult PopAll(std::vector<LogLineList>& aBatches);
  // Keeps, emptied, the written aBatches whose capacity is from kSpareBytes to kSpareMaxBytes, up to
  // kSpares in all; clears aBatches.
  void Recycle(std::vector<LogLineList>& aBatches);
  // An empty batch: a spare one, with its memory, when there is one.
  LogLineList TakeSpare();
  // Moves every queued batch into aBatches (which it clears first) without waiting for the lock:
  // false, and nothing moved, when another thread holds it.
  bool TryTakeAll(std::vector<LogLineList>& aBatches);
  // Refuses further pushes and wakes every waiter; harmless a second time.
  void ShutDown();
  bool IsShutDown() const;

 private:
  const size_t fDepth;
  const std::chrono::milliseconds fPopWait;

  mutable std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<LogLineList> fBatches;  // guarded by fLock
  size_t fLineCount = 0;              // guarded by fLock; the lines of fBatches
  bool fShutDown = false;             // guarded by fLock
  std::vector<LogLineList> fSpares;   // guarded by fLock; empty batches with memory
};

}  // namespace promoe
