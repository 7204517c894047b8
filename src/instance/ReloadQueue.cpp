#include "instance/ReloadQueue.h"

#include <exception>
#include <string>

#include "base/BackgroundTaskRunner.h"
#include "base/tZR_Application.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {

ReloadQueue::tkAdmission ReloadQueue::Submit(ReloadRun aRun) {
  uint64_t lGeneration = 0;
  {
    std::lock_guard lGuard(fLock);
    lGeneration = fGeneration.load();
    if (fRunning) {
      // A cancelled reload still running serves nobody: the request waits for it to end.
      if (!fLoading && fRunningGeneration == lGeneration) return tkAdmission::Joined;
      if (fWaiting) return tkAdmission::Joined;
      fWaiting.emplace(lGeneration, std::move(aRun));
      return tkAdmission::Queued;
    }
    fRunning = true;
    fLoading = false;
    fRunningGeneration = lGeneration;
  }
  BackgroundTasks().Start("ReloadPE", [this, lGeneration, lRun = std::move(aRun)] { Serve(lGeneration, lRun); });
  return tkAdmission::Started;
}

bool ReloadQueue::BeginLoad(uint64_t aGeneration, std::shared_ptr<kIN_PROMOE> aInstance) {
  std::lock_guard lGuard(fLock);
  if (Cancelled(aGeneration)) return false;
  fLoading = true;
  fLoadingInstance = std::move(aInstance);
  return true;
}

void ReloadQueue::EndLoad() {
  std::shared_ptr<kIN_PROMOE> lLoaded;  // freed after the lock is released
  std::lock_guard lGuard(fLock);
  lLoaded.swap(fLoadingInstance);
}

void ReloadQueue::CancelAll() {
  std::optional<std::pair<uint64_t, ReloadRun>> lDropped;
  std::shared_ptr<kIN_PROMOE> lLoading;
  {
    std::lock_guard lGuard(fLock);
    ++fGeneration;
    lDropped.swap(fWaiting);
    lLoading = fLoadingInstance;
  }
  if (lLoading) lLoading->CancelLoad();
  BackgroundTasks().Wake();
}

void ReloadQueue::Serve(uint64_t aGeneration, ReloadRun aRun) {
  for (;;) {
    // A failing reload must not leave the queue running for ever: the next request would only join it.
    try {
      aRun(aGeneration);
    } catch (const std::exception& e) {
      Application().Log(tZR_MessageType::let_error, std::string("ReloadPE : ") + e.what());
    } catch (...) {
      Application().Log(tZR_MessageType::let_error, "ReloadPE : Unknown error");
    }
    std::shared_ptr<kIN_PROMOE> lLoaded;  // freed after the lock is released
    std::lock_guard lGuard(fLock);
    fLoading = false;
    lLoaded.swap(fLoadingInstance);
    if (!fWaiting) {
      fRunning = false;
      return;
    }
    aGeneration = fWaiting->first;
    aRun = std::move(fWaiting->second);
    fWaiting.reset();
    fRunningGeneration = aGeneration;
  }
}

}  // namespace promoe
