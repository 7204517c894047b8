#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace promoe::bench {

// Long-lived worker threads, as a host's: a job handed to some of them starts on all at once.
class Workers {
 public:
  explicit Workers(int aCount);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Runs aJob on the first aThreads workers together; answers the seconds until the last ended.
  double Run(int aThreads, const std::function<void()>& aJob);
  // The processor time the workers' threads spent in the last Run's job, summed: on a busy machine it
  // moves far less than the time on the clock, which includes waiting for a processor.
  double LastProcessorSeconds();

 private:
  void Serve(int aIndex);

  std::mutex fLock;
  std::condition_variable fChanged;
  const std::function<void()>* fJob = nullptr;  // guarded by fLock
  int fActive = 0;                              // guarded by fLock
  int fPending = 0;                             // guarded by fLock
  uint64_t fGeneration = 0;                     // guarded by fLock
  bool fStop = false;                           // guarded by fLock
  double fProcessorSeconds = 0;                 // guarded by fLock
  std::vector<std::thread> fThreads;
};

}  // namespace promoe::bench
