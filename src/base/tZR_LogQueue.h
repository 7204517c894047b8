#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace promoe {

// What a wait for lines on a tZR_LogQueue gave.
enum class tkLogPopResult {
  lpr_Popped,     // at least one line was handed out
  lpr_TimedOut,   // the wait ended with the queue still empty
  lpr_Abandoned,  // the queue is shut down and empty: nothing will ever come
};

// Bounded FIFO of finished log lines between the threads that write and the one log thread.
// A push never waits: a full or shut-down queue refuses the line at once. After shut-down every
// line already queued is still handed out. Thread-safe.
class tZR_LogQueue {
 public:
  tZR_LogQueue(size_t aDepth, std::chrono::milliseconds aPopWait);
  tZR_LogQueue(const tZR_LogQueue&) = delete;
  tZR_LogQueue& operator=(const tZR_LogQueue&) = delete;

  // False when the queue holds aDepth lines or is shut down.
  bool TryPush(std::string&& aLine);
  // Waits up to the pop wait for a line, then moves every queued line, in order, into aLines
  // (which it clears first).
  tkLogPopResult PopAll(std::vector<std::string>& aLines);
  // Refuses further pushes and wakes every waiter; harmless a second time.
  void ShutDown();
  bool IsShutDown() const;

 private:
  const size_t fDepth;
  const std::chrono::milliseconds fPopWait;

  mutable std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<std::string> fLines;  // guarded by fLock
  bool fShutDown = false;           // guarded by fLock
};

}  // namespace promoe
