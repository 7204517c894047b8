/*
 * Passes batches from writing threads to the log thread, with the depth counted in lines, not
 * batches. TryPush adds under the lock and PopAll takes everything by swapping vectors, so the
 * lock is held briefly. Emptied batches come back through Recycle, and TakeSpare hands their
 * memory to writers again.
 */
#include "base/tZR_LogQueue.h"

namespace promoe {

tZR_LogQueue::tZR_LogQueue(size_t aDepth, std::chrono::milliseconds aPopWait) : fDepth(aDepth), fPopWait(aPopWait) {}

bool tZR_LogQueue::TryPush(tZR_LogLines&& aLines, bool aWake) {
  bool lWake = false;
  {
    std::lock_guard lGuard(fLock);
    // On refusal aLines has not been moved from, so the caller still holds its lines.
    if (fShutDown || fLineCount + aLines.Count() > fDepth) return false;
    // A signal per push would hand the thread the processor again and again: only a push that asks for
    // it, or that brings the queue to its mark, wakes it.
    lWake = aWake || (fLineCount < kWakeLines && fLineCount + aLines.Count() >= kWakeLines);
    // Counted before the move below, which takes the lines away.
    fLineCount += aLines.Count();
    fBatches.push_back(std::move(aLines));
  }
  if (lWake) fChanged.notify_one();
  return true;
}

tkLogPopResult tZR_LogQueue::PopAll(std::vector<tZR_LogLines>& aBatches) {
  aBatches.clear();
  std::unique_lock lGuard(fLock);
  fChanged.wait_for(lGuard, fPopWait, [this] { return !fBatches.empty() || fShutDown; });
  // Tested before fShutDown, so lines queued at shut-down are still handed out.
  if (!fBatches.empty()) {
    aBatches.swap(fBatches);
    fLineCount = 0;
    return tkLogPopResult::lpr_Popped;
  }
  return fShutDown ? tkLogPopResult::lpr_Abandoned : tkLogPopResult::lpr_TimedOut;
}

void tZR_LogQueue::Recycle(std::vector<tZR_LogLines>& aBatches) {
  {
    std::lock_guard lGuard(fLock);
    for (tZR_LogLines& lBatch : aBatches) {
      if (fSpares.size() == kSpares) break;
      const size_t lCapacity = lBatch.Text().capacity();
      // Small buffers are not worth keeping and very large ones would tie up memory.
      if (lCapacity < kSpareBytes || lCapacity > kSpareMaxBytes) continue;
      lBatch.Clear();
      fSpares.push_back(std::move(lBatch));
    }
  }
  aBatches.clear();
}

tZR_LogLines tZR_LogQueue::TakeSpare() {
  std::lock_guard lGuard(fLock);
  if (fSpares.empty()) return tZR_LogLines();
  tZR_LogLines lSpare = std::move(fSpares.back());
  fSpares.pop_back();
  return lSpare;
}

// Never waits for the lock; true means the queue was taken, even if it was empty.
bool tZR_LogQueue::TryTakeAll(std::vector<tZR_LogLines>& aBatches) {
  aBatches.clear();
  std::unique_lock lGuard(fLock, std::try_to_lock);
  if (!lGuard.owns_lock()) return false;
  aBatches.swap(fBatches);
  fLineCount = 0;
  return true;
}

void tZR_LogQueue::ShutDown() {
  {
    std::lock_guard lGuard(fLock);
    fShutDown = true;
  }
  fChanged.notify_all();
}

bool tZR_LogQueue::IsShutDown() const {
  std::lock_guard lGuard(fLock);
  return fShutDown;
}

}  // namespace promoe
