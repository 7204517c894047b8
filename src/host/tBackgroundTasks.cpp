#include "host/tBackgroundTasks.h"

#include <openssl/crypto.h>

#include <exception>
#include <utility>

#include "base/tZR_Application.h"

namespace promoe {

tBackgroundTasks::~tBackgroundTasks() { Stop(); }

void tBackgroundTasks::Start(const std::string& aName, std::function<void()> aTask) {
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

bool tBackgroundTasks::SleepFor(std::chrono::milliseconds aDuration, const std::function<bool()>& aCancelled) {
  std::unique_lock lGuard(fLock);
  return !fChanged.wait_for(lGuard, aDuration,
                            [this, &aCancelled] { return fStopping || (aCancelled && aCancelled()); });
}

void tBackgroundTasks::Wake() {
  std::lock_guard lGuard(fLock);
  fChanged.notify_all();
}

bool tBackgroundTasks::Stopping() const {
  std::lock_guard lGuard(fLock);
  return fStopping;
}

std::shared_ptr<void> tBackgroundTasks::Keep(const std::string& aSlot, std::shared_ptr<void> aObject) {
  std::lock_guard lGuard(fLock);
  if (fStopping) return aObject;
  for (auto& [lSlot, lObject] : fKept)
    if (lSlot == aSlot) return std::exchange(lObject, std::move(aObject));
  fKept.emplace_back(aSlot, std::move(aObject));
  return nullptr;
}

void tBackgroundTasks::WaitIdle() {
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

void tBackgroundTasks::Stop() {
  {
    std::lock_guard lGuard(fLock);
    fStopping = true;
    fChanged.notify_all();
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

std::vector<std::thread> tBackgroundTasks::TakeEnded() {
  std::vector<std::thread> lEnded;
  std::erase_if(fTasks, [&lEnded](const std::shared_ptr<Task>& aTask) {
    if (!aTask->fDone) return false;
    lEnded.push_back(std::move(aTask->fThread));
    return true;
  });
  return lEnded;
}

void tBackgroundTasks::Join(std::vector<std::thread>& aThreads) {
  for (std::thread& lThread : aThreads)
    if (lThread.joinable()) lThread.join();
}

tBackgroundTasks& BackgroundTasks() {
  // Made after the application object and after OpenSSL registers its exit handler, so destroyed
  // before both: the tasks it joins still log, and the reload manager it drops signs its
  // deregistration with OpenSSL's digests.
  Application();
  OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
  static tBackgroundTasks lTasks;
  return lTasks;
}

}  // namespace promoe
