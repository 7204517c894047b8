#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/LogThreadHooks.h"

namespace promoe {

// Holds a log thread still before each wait for lines until the test lets it pass once more, and
// supplies the tick count that gates the drop reports.
class LogThreadGate {
 public:
  // Hooks that keep the gate alive as long as the log thread may use them.
  static LogThreadHooks Hooks(const std::shared_ptr<LogThreadGate>& aGate) {
    LogThreadHooks lHooks;
    lHooks.fTickCount = [aGate] { return aGate->fTick.load(); };
    lHooks.fBeforePop = [aGate] { aGate->Pass(); };
    return lHooks;
  }
  // The same, and aWriteGate holds the thread again once it has taken lines, before it writes them.
  static LogThreadHooks Hooks(const std::shared_ptr<LogThreadGate>& aGate,
                              const std::shared_ptr<LogThreadGate>& aWriteGate) {
    LogThreadHooks lHooks = Hooks(aGate);
    lHooks.fBeforeWrite = [aWriteGate] { aWriteGate->Pass(); };
    return lHooks;
  }

  // Lets the thread through aCount more times.
  void Allow(int aCount = 1) {
    {
      std::lock_guard lGuard(fLock);
      fPermits += aCount;
    }
    fChanged.notify_all();
  }
  void Open() { Allow(1 << 30); }
  // Waits until the thread has come to the gate aCount times in all; false after 20 s.
  bool WaitForArrivals(int aCount) {
    std::unique_lock lGuard(fLock);
    return fChanged.wait_for(lGuard, std::chrono::seconds(20), [&] { return fArrivals >= aCount; });
  }
  void AdvanceTick(uint32_t aMilliseconds) { fTick.fetch_add(aMilliseconds); }

 private:
  void Pass() {
    std::unique_lock lGuard(fLock);
    ++fArrivals;
    fChanged.notify_all();
    fChanged.wait(lGuard, [&] { return fPermits > 0; });
    --fPermits;
  }

  std::mutex fLock;
  std::condition_variable fChanged;
  int fArrivals = 0;
  int fPermits = 0;
  std::atomic<uint32_t> fTick{100000};
};

}  // namespace promoe
