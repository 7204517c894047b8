#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace promoe {

class kIN_PROMOE;

// The reloads of this process, so that a storm of RELOAD calls or push notifications makes at most
// two loads, not one each: at most one reload runs (waits its random delay, then loads) and one waits.
//
// A request that arrives while the running reload has not begun to load joins it: that load reads
// the platform after the request came. One that arrives while the running reload loads waits for the
// next load, which reads what changed meanwhile; further requests join the waiting one.
//
// CancelAll is for OPEN, which replaces the instance the reloads were copied from: it drops the
// waiting request, and the running reload learns from its generation that it is cancelled. Its sleep
// ends (the sleeper's cancel check), its load fails at once (the instance's CancelLoad), and it
// swaps nothing in. Requests made after CancelAll are of the new generation and run as usual.
//
// Threads: any; the reloads run on background tasks of their own, one after the other.
class ReloadQueue {
 public:
  // What became of a request.
  enum class tkAdmission : uint8_t {
    Started,  // no reload ran: this one runs now
    Joined,   // a reload that has not begun to load, or the one waiting, serves it
    Queued,   // it waits for the loading reload to end, then runs
  };
  // One reload, given its generation.
  using ReloadRun = std::function<void(uint64_t aGeneration)>;

  ReloadQueue() = default;
  ReloadQueue(const ReloadQueue&) = delete;
  ReloadQueue& operator=(const ReloadQueue&) = delete;

  tkAdmission Submit(ReloadRun aRun);
  // Called by the running reload once it has built aInstance, just before it loads it: requests
  // from now on wait for the next reload. False, and nothing recorded, when the reload is cancelled.
  bool BeginLoad(uint64_t aGeneration, std::shared_ptr<kIN_PROMOE> aInstance);
  // Called by the running reload once its load has ended, before it may publish the instance.
  void EndLoad();
  // Whether CancelAll came after a reload of aGeneration was requested. Takes no lock.
  bool Cancelled(uint64_t aGeneration) const { return fGeneration.load() != aGeneration; }
  void CancelAll();

 private:
  void Serve(uint64_t aGeneration, ReloadRun aRun);

  std::mutex fLock;
  std::atomic<uint64_t> fGeneration{0};                    // changed under fLock
  bool fRunning = false;                                   // guarded by fLock
  bool fLoading = false;                                   // the running reload loads; guarded by fLock
  uint64_t fRunningGeneration = 0;                         // guarded by fLock
  std::optional<std::pair<uint64_t, ReloadRun>> fWaiting;  // guarded by fLock
  std::shared_ptr<kIN_PROMOE> fLoadingInstance;            // guarded by fLock
};

}  // namespace promoe
