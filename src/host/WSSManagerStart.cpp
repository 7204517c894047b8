#include "host/WSSManagerStart.h"

#include <memory>
#include <mutex>
#include <utility>

#include "host/ReloadPE.h"
#include "host/tBackgroundTasks.h"
#include "push/kWSSManager.h"

namespace promoe {

namespace {

std::mutex gFactoryLock;
tWSSManagerFactory gFactory;  // guarded by gFactoryLock

}  // namespace

void CreateWSSManager(const tWSSManagerStart& aStart) {
  tWSSManagerFactory lFactory;
  {
    std::lock_guard lGuard(gFactoryLock);
    lFactory = gFactory;
  }
  if (lFactory) {
    lFactory(aStart);
    return;
  }
  // The background tasks free the managers at the end of the process, after the last reload they
  // may have started, and before the state those reloads use.
  BackgroundTasks().Keep(std::make_shared<kWSSManager>(
      aStart.fServer, aStart.fBearer, aStart.fWSSUrl, aStart.fWSSTLS, aStart.fEnvironment, aStart.fStore,
      aStart.fPromoEngineTestInstance, aStart.fCacheDirectory, aStart.fEnableLog, aStart.fLogFileName,
      [](int32_t aRandomDelay) { ReloadPE(aRandomDelay, false); }));
}

void SetWSSManagerFactory(tWSSManagerFactory aFactory) {
  std::lock_guard lGuard(gFactoryLock);
  gFactory = std::move(aFactory);
}

}  // namespace promoe
