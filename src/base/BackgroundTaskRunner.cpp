#include "base/BackgroundTaskRunner.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/Md5.h"
#include "base/ProcessObject.h"
#include "base/ThreadWaits.h"
#include "base/tZR_Application.h"

namespace promoe {

BackgroundTaskRunner::~BackgroundTaskRunner() { Stop(); }

void BackgroundTaskRunner::Start(const std::string& aName, std::function<void()> aTask) {
  std::vector<std::thread> lEnded;
  {
    std::lock_guard lGuard(fLock);
    if (fStopping) return;
    lEnded = TakeEnded();
    auto lTask = std::make_shared<Task>();
    // The list keeps the task until its thread has been joined; the thread touches it only under the
    // lock, last of all, to say it has ended.
    Task* lOwnTask = lTask.get();
    lTask->fThread = std::thread([this, lOwnTask, lName = aName, lBody = std::move(aTask)] {
      try {
        lBody();
      } catch (const std::exception& e) {
        Application().Log(tZR_MessageType::let_error, lName + " : " + e.what());
      } catch (...) {
        Application().Log(tZR_MessageType::let_error, lName + " : Unknown error");
      }
      std::lock_guard lDoneGuard(fLock);
      lOwnTask->fDone = true;
      fChanged.notify_all();
    });
    fTasks.push_back(std::move(lTask));
  }
  Join(lEnded);
}

bool BackgroundTaskRunner::SleepFor(std::chrono::milliseconds aDuration, const std::function<bool()>& aCancelled) {
  std::unique_lock lGuard(fLock);
  return !fChanged.wait_for(lGuard, aDuration,
                            [this, &aCancelled] { return fStopping || (aCancelled && aCancelled()); });
}

void BackgroundTaskRunner::Wake() {
  std::lock_guard lGuard(fLock);
  fChanged.notify_all();
}

bool BackgroundTaskRunner::Stopping() const {
  std::lock_guard lGuard(fLock);
  return fStopping;
}

std::shared_ptr<void> BackgroundTaskRunner::Keep(const std::string& aSlot, std::shared_ptr<void> aObject) {
  std::lock_guard lGuard(fLock);
  if (fStopping) return aObject;
  for (auto& [lSlot, lObject] : fKept)
    if (lSlot == aSlot) return std::exchange(lObject, std::move(aObject));
  fKept.emplace_back(aSlot, std::move(aObject));
  return nullptr;
}

void BackgroundTaskRunner::WaitIdle() {
  for (;;) {
    std::vector<std::thread> lEnded;
    {
      std::unique_lock lGuard(fLock);
      fChanged.wait(lGuard, [this] {
        for (const auto& lTask : fTasks)
          if (!lTask->fDone) return false;
        return true;
      });
      lEnded = TakeEnded();
    }
    Join(lEnded);
    std::lock_guard lGuard(fLock);
    if (fTasks.empty()) return;
  }
}

void BackgroundTaskRunner::Stop() {
  {
    std::lock_guard lGuard(fLock);
    fStopping = true;
    fChanged.notify_all();
  }
  if (const auto lEndBound = ThreadWaitBound()) {
    LeaveBehind(*lEndBound);
    return;
  }
  for (;;) {
    std::vector<std::shared_ptr<Task>> lTasks;
    {
      std::lock_guard lGuard(fLock);
      lTasks.swap(fTasks);
    }
    if (lTasks.empty()) break;
    // The tasks stay alive until joined: a running thread still marks its task as ended.
    for (const auto& lTask : lTasks)
      if (lTask->fThread.joinable()) lTask->fThread.join();
  }
  std::vector<std::pair<std::string, std::shared_ptr<void>>> lKept;
  {
    std::lock_guard lGuard(fLock);
    lKept.swap(fKept);
  }
  while (!lKept.empty()) lKept.pop_back();
}

void BackgroundTaskRunner::LeaveBehind(std::chrono::milliseconds aBound) {
  std::vector<std::shared_ptr<Task>> lTasks;
  std::vector<std::pair<std::string, std::shared_ptr<void>>> lKept;
  {
    std::unique_lock lGuard(fLock);
    fChanged.wait_for(lGuard, aBound, [this] {
      return std::all_of(fTasks.begin(), fTasks.end(), [](const auto& aTask) { return aTask->fDone; });
    });
    lTasks.swap(fTasks);
    lKept.swap(fKept);
  }
  // A task still running may use the kept objects and the registry: both stay, and the threads are
  // never joined, since their exit may need the loader lock that the caller holds.
  for (const auto& lTask : lTasks)
    if (lTask->fThread.joinable()) lTask->fThread.detach();
  const bool lAllDone = std::all_of(lTasks.begin(), lTasks.end(), [](const auto& aTask) { return aTask->fDone; });
  if (lAllDone && aBound.count() > 0) {
    while (!lKept.empty()) lKept.pop_back();
    return;
  }
  new std::vector<std::pair<std::string, std::shared_ptr<void>>>(std::move(lKept));
}

std::vector<std::thread> BackgroundTaskRunner::TakeEnded() {
  std::vector<std::thread> lEnded;
  std::erase_if(fTasks, [&lEnded](const std::shared_ptr<Task>& aTask) {
    if (!aTask->fDone) return false;
    lEnded.push_back(std::move(aTask->fThread));
    return true;
  });
  return lEnded;
}

void BackgroundTaskRunner::Join(std::vector<std::thread>& aThreads) {
  for (std::thread& lThread : aThreads)
    if (lThread.joinable()) lThread.join();
}

BackgroundTaskRunner& BackgroundTasks() {
  // Made after the application object and after the digest is readied, so destroyed before both:
  // the tasks it joins still log, and the reload manager it drops signs its deregistration with the
  // digest.
  Application();
  PrepareMd5();
  static ProcessObject<BackgroundTaskRunner> lTasks;
  return *lTasks;
}

}  // namespace promoe
