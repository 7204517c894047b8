/*
 * Passes batches of log lines from writer threads to the log thread under one mutex. TryPush adds
 * to fBatches, PopAll takes them all by a swap, and Recycle and TakeSpare send emptied buffers
 * back. fLineCount changes together with fBatches under the lock, so the depth check stays exact.
 */
#include "base/LogQueue.h"

namespace promoe {

LogQueue::LogQueue(size_t aDepth, std::chrono::milliseconds aPopWait) : fDepth(aDepth), fPopWait(aPopWait) {}

bool LogQueue::TryPush(LogLineList&& aLines, bool aWake) {
  bool lWake = false;
  {
    std::lock_guard lGuard(fLock);
    if (fShutDown || fLineCount + aLines.Count() > fDepth) return false;
    // A signal per push would hand the thread the processor again and again: only a push that asks for
    // it, or that brings the queue to its mark, wakes it.
    lWake = aWake || (fLineCount < kWakeLines && fLineCount + aLines.Count() >= kWakeLines);
    // Added after the wake test, which needs the old count: without aWake, 200 lines on top of
    // 4000 cross the mark of 4096 and wake the thread, 100 more on 4200 do not.
    fLineCount += aLines.Count();
    fBatches.push_back(std::move(aLines));
  }
  if (lWake) fChanged.notify_one();
  return true;
}

tkLogPopResult LogQueue::PopAll(std::vector<LogLineList>& aBatches) {
  aBatches.clear();
  std::unique_lock lGuard(fLock);
  fChanged.wait_for(lGuard, fPopWait, [this] { return !fBatches.empty() || fShutDown; });
  // Tested before fShutDown, so that batches queued before the shut-down are still handed out.
  if (!fBatches.empty()) {
    aBatches.swap(fBatches);
    fLineCount = 0;
    return tkLogPopResult::lpr_Popped;
  }
  return fShutDown ? tkLogPopResult::lpr_Abandoned : tkLogPopResult::lpr_TimedOut;
}

void LogQueue::Recycle(std::vector<LogLineList>& aBatches) {
  {
    std::lock_guard lGuard(fLock);
    for (LogLineList& lBatch : aBatches) {
      if (fSpares.size() == kSpares) break;
      const size_t lCapacity = lBatch.Text().capacity();
      if (lCapacity < kSpareBytes || lCapacity > kSpareMaxBytes) continue;
      lBatch.Clear();
      fSpares.push_back(std::move(lBatch));
    }
  }
  // Frees the batches not kept, after the lock is released so that writers need not wait for it.
  aBatches.clear();
}

LogLineList LogQueue::TakeSpare() {
  std::lock_guard lGuard(fLock);
  if (fSpares.empty()) return LogLineList();
  LogLineList lSpare = std::move(fSpares.back());
  fSpares.pop_back();
  return lSpare;
}

bool LogQueue::TryTakeAll(std::vector<LogLineList>& aBatches) {
  aBatches.clear();
  std::unique_lock lGuard(fLock, std::try_to_lock);
  if (!lGuard.owns_lock()) return false;
  aBatches.swap(fBatches);
  fLineCount = 0;
  return true;
}

void LogQueue::ShutDown() {
  {
    std::lock_guard lGuard(fLock);
    // Set under the lock, or a waiter could miss the change between its test and its sleep.
    fShutDown = true;
  }
  fChanged.notify_all();
}

bool LogQueue::IsShutDown() const {
  std::lock_guard lGuard(fLock);
  return fShutDown;
}

}  // namespace promoe
