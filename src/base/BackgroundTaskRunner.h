#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace promoe {

// The threads that OPEN and the reloads leave running after their export has answered: the
// lifecycle reports, the start of the WebSocket reload manager and the background reloads; and the
// objects that live until a later one replaces them or the process ends (the reload manager).
//
// Every such thread is joinable and registered here, so that the process may end, or the library be
// unloaded, while one still runs: Stop refuses new work, wakes every task sleeping in SleepFor (a
// reload waiting for its random delay gives up), joins what is left, and only then frees the kept
// objects. The registry is created after the application object and destroyed before it and before
// the process-wide instance, so no task outlives the state it uses.
//
// Threads: every operation may be called from any thread; a task may start further tasks.
class BackgroundTaskRunner {
 public:
  BackgroundTaskRunner() = default;
  ~BackgroundTaskRunner();
  BackgroundTaskRunner(const BackgroundTaskRunner&) = delete;
  BackgroundTaskRunner& operator=(const BackgroundTaskRunner&) = delete;

  // Runs aTask on a thread of its own, or does nothing once stopping. An exception that ends the
  // task is written to the application log with aName.
  void Start(const std::string& aName, std::function<void()> aTask);
  // Waits aDuration, or less when the registry stops or aCancelled turns true (checked when the
  // sleep begins and at each Wake): false then, and the caller drops its work. aCancelled runs under
  // the registry's lock and must take no lock of its own.
  bool SleepFor(std::chrono::milliseconds aDuration, const std::function<bool()>& aCancelled = nullptr);
  // Has every sleeper check its aCancelled again.
  void Wake();
  bool Stopping() const;
  // Keeps aObject under aSlot in place of what was kept there, and hands that back for the caller to
  // free outside its own locks (null for none). Stop frees the kept objects after the last task has
  // ended, in the reverse order of their slots' first use. Once stopping nothing is kept: aObject
  // itself is handed back.
  std::shared_ptr<void> Keep(const std::string& aSlot, std::shared_ptr<void> aObject);
  // Waits until no task runs: tasks started meanwhile are waited for too. Not from a task.
  void WaitIdle();
  // Refuses new work, wakes the sleepers, joins every task, then frees the kept objects. Not from a
  // task.
  void Stop();

 private:
  struct Task {
    std::thread fThread;
    bool fDone = false;
  };
  // Stop while the library ends: waits up to aBound for the tasks to end and joins none. The kept
  // objects are freed when every task has ended and the process goes on; otherwise they are left
  // in place for the tasks, or for the process's end.
  void LeaveBehind(std::chrono::milliseconds aBound);
  // Takes the tasks that have ended out of the list; the caller joins them without the lock.
  std::vector<std::thread> TakeEnded();
  static void Join(std::vector<std::thread>& aThreads);

  mutable std::mutex fLock;
  std::condition_variable fChanged;                                  // a task ended, stopping began, or Wake
  bool fStopping = false;                                            // guarded by fLock
  std::vector<std::shared_ptr<Task>> fTasks;                         // guarded by fLock
  std::vector<std::pair<std::string, std::shared_ptr<void>>> fKept;  // by slot; guarded by fLock
};

// The registry of this process, created on first use after the application object.
BackgroundTaskRunner& BackgroundTasks();

}  // namespace promoe
