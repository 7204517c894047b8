#include "base/LogThreadRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/ThreadWaits.h"
#include "base/tZR_LogThread.h"

namespace promoe {

namespace {

struct LogThreadTable {
  std::mutex fLock;
  std::vector<tZR_LogThread*> fThreads;  // guarded by fLock
};

LogThreadTable& Registry() {
  // Never destroyed: log threads of objects destroyed after it at exit still leave the list.
  static LogThreadTable& lRegistry = *new LogThreadTable;
  return lRegistry;
}

}  // namespace

void RegisterLogThread(tZR_LogThread& aThread) {
  LogThreadTable& lRegistry = Registry();
  std::lock_guard lGuard(lRegistry.fLock);
  lRegistry.fThreads.push_back(&aThread);
}

void UnregisterLogThread(tZR_LogThread& aThread) {
  // A writer destroyed after the process-termination notice may find the lock held by a thread the
  // system has ended; the registry is never read again then.
  if (ProcessTerminating()) return;
  LogThreadTable& lRegistry = Registry();
  std::lock_guard lGuard(lRegistry.fLock);
  std::erase(lRegistry.fThreads, &aThread);
}

void WriteLogsAtProcessEnd() {
  LogThreadTable& lRegistry = Registry();
  std::unique_lock lGuard(lRegistry.fLock, std::try_to_lock);
  if (!lGuard.owns_lock()) return;
  for (tZR_LogThread* lThread : lRegistry.fThreads) {
    try {
      lThread->WriteLeftLinesAtProcessEnd();
    } catch (...) {
    }
  }
}

}  // namespace promoe
