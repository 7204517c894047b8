#include "base/tZR_LogQueue.h"

namespace promoe {

tZR_LogQueue::tZR_LogQueue(size_t aDepth, std::chrono::milliseconds aPopWait) : fDepth(aDepth), fPopWait(aPopWait) {}

bool tZR_LogQueue::TryPush(std::string&& aLine) {
  bool lWasEmpty = false;
  {
    std::lock_guard lGuard(fLock);
    if (fShutDown || fLines.size() >= fDepth) return false;
    lWasEmpty = fLines.empty();
    fLines.push_back(std::move(aLine));
  }
  // The writer waits only on an empty queue, so only the first line of a batch needs to wake it; a
  // signal per line would hand the processor to the writer on every trace line.
  if (lWasEmpty) fChanged.notify_one();
  return true;
}

tkLogPopResult tZR_LogQueue::PopAll(std::vector<std::string>& aLines) {
  aLines.clear();
  std::unique_lock lGuard(fLock);
  fChanged.wait_for(lGuard, fPopWait, [this] { return !fLines.empty() || fShutDown; });
  if (!fLines.empty()) {
    aLines.swap(fLines);
    return tkLogPopResult::lpr_Popped;
  }
  return fShutDown ? tkLogPopResult::lpr_Abandoned : tkLogPopResult::lpr_TimedOut;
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
