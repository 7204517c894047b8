#include "instance/WSSManagerStart.h"

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/BackgroundTaskRunner.h"
#include "base/tZR_Application.h"
#include "instance/ReloadPE.h"
#include "push/kWSSManager.h"

namespace promoe {

namespace {

std::mutex gFactoryLock;
WSSManagerFactory gFactory;  // guarded by gFactoryLock

std::mutex gRequestLock;
std::optional<WSSManagerStart> gNextStart;  // the latest request not yet served; guarded by gRequestLock
bool gBuilding = false;                     // a task serves the requests; guarded by gRequestLock

void ServeRequests() {
  for (;;) {
    WSSManagerStart lStart;
    {
      std::lock_guard lGuard(gRequestLock);
      if (!gNextStart) {
        gBuilding = false;
        return;
      }
      lStart = std::move(*gNextStart);
      gNextStart.reset();
    }
    // A manager that cannot be built must not stop the requests after it from being served.
    try {
      CreateWSSManager(lStart);
    } catch (const std::exception& e) {
      Application().Log(tZR_MessageType::let_error, std::string("CreateWSSManager : ") + e.what());
    }
  }
}

}  // namespace

void RequestWSSManager(const WSSManagerStart& aStart) {
  {
    std::lock_guard lGuard(gRequestLock);
    gNextStart = aStart;
    if (gBuilding) return;
    gBuilding = true;
  }
  BackgroundTasks().Start("CreateWSSManager", ServeRequests);
}

void CreateWSSManager(const WSSManagerStart& aStart) {
  WSSManagerFactory lFactory;
  {
    std::lock_guard lGuard(gFactoryLock);
    lFactory = gFactory;
  }
  if (lFactory) {
    lFactory(aStart);
    return;
  }
  // The earlier manager goes first, so no two managers of this process are ever subscribed, and no
  // notification reaches a manager that is about to go. Its destructor deregisters and joins.
  BackgroundTasks().Keep(kWSSManagerSlot, nullptr).reset();
  // The background tasks free the last manager at the end of the process, after the last reload it
  // may have started, and before the state those reloads use.
  // The end of the process gives up the connection's wait and the address request at once.
  WssClientSettings lSettings;
  lSettings.fCancelled = [] { return BackgroundTasks().Stopping(); };
  BackgroundTasks().Keep(
      kWSSManagerSlot,
      std::make_shared<kWSSManager>(
          aStart.fServer, aStart.fBearer, aStart.fWSSUrl, aStart.fWSSTLS, aStart.fEnvironment, aStart.fStore,
          aStart.fPromoEngineTestInstance, aStart.fCacheDirectory, aStart.fEnableLog, aStart.fLogFileName,
          [](int32_t aRandomDelay) { ReloadPE(aRandomDelay, /*aReloadAfterStart=*/false); }, std::move(lSettings)));
}

void SetWSSManagerFactory(WSSManagerFactory aFactory) {
  std::lock_guard lGuard(gFactoryLock);
  gFactory = std::move(aFactory);
}

}  // namespace promoe
