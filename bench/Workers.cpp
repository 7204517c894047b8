/*
 * Keeps a fixed set of threads waiting on one condition variable and releases them by raising a
 * generation counter. Run publishes the job under the lock, then waits on that same variable until
 * the pending count reaches zero, so wake-ups go to all waiters.
 */
#include "Workers.h"

#include <chrono>

#include "PugixmlFloor.h"

namespace promoe::bench {

Workers::Workers(int aCount) {
  for (int lIndex = 0; lIndex < aCount; ++lIndex) fThreads.emplace_back([this, lIndex] { Serve(lIndex); });
}

Workers::~Workers() {
  {
    std::lock_guard lGuard(fLock);
    fStop = true;
  }
  fChanged.notify_all();
  for (std::thread& lThread : fThreads) lThread.join();
}

double Workers::Run(int aThreads, const std::function<void()>& aJob) {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lGuard(fLock);
  fJob = &aJob;
  fActive = aThreads;
  // aThreads must not exceed the number of workers: only workers with an index below fActive count
  // this down, and the wait below ends at zero.
  fPending = aThreads;
  fProcessorSeconds = 0;
  ++fGeneration;
  const Clock::time_point lStart = Clock::now();
  fChanged.notify_all();
  fChanged.wait(lGuard, [this] { return fPending == 0; });
  return std::chrono::duration<double>(Clock::now() - lStart).count();
}

double Workers::LastProcessorSeconds() {
  std::lock_guard lGuard(fLock);
  return fProcessorSeconds;
}

void Workers::Serve(int aIndex) {
  uint64_t lSeen = 0;
  std::unique_lock lGuard(fLock);
  for (;;) {
    fChanged.wait(lGuard, [&] { return fStop || fGeneration != lSeen; });
    if (fStop) return;
    lSeen = fGeneration;
    if (aIndex >= fActive) continue;
    const std::function<void()>& lJob = *fJob;
    lGuard.unlock();
    const double lStart = ThreadCpuSeconds();
    lJob();
    const double lSpent = ThreadCpuSeconds() - lStart;
    lGuard.lock();
    fProcessorSeconds += lSpent;
    if (--fPending == 0) fChanged.notify_all();
  }
}

}  // namespace promoe::bench
