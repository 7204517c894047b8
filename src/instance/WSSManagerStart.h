#pragma once

#include <functional>
#include <string>

namespace promoe {

// What OPEN hands to the WebSocket reload manager: the Parameters texts it needs and the static
// cache directory of the new instance, where the manager keeps kWSSManager_Url.txt. A plain value,
// so the manager's start needs nothing of the instance, which the cache fallback may free meanwhile.
struct WSSManagerStart {
  std::string fServer;
  std::string fBearer;
  std::string fWSSUrl;
  std::string fWSSTLS;
  std::string fEnvironment;
  std::string fStore;
  std::string fPromoEngineTestInstance;  // the text itself; "1" subscribes as the test instance
  std::string fCacheDirectory;           // absolute
  bool fEnableLog = false;
  std::string fLogFileName;
};

// The slot of the background tasks that keeps the process's one reload manager.
inline constexpr const char* kWSSManagerSlot = "gWSSManager";

// Called by OPEN: the reload manager is to be built from aStart, in place of the current one. One
// background task builds the managers, one after the other, each time for the latest request only,
// so OPEN calls in quick succession build one manager, not one each.
void RequestWSSManager(const WSSManagerStart& aStart);

// Builds one manager on the calling background task: first stops the process's current manager
// (its subscription deregistered, its thread joined), then creates the new one, whose notifications
// call ReloadPE(limit, false), and keeps it until a later OPEN replaces it or the process ends.
void CreateWSSManager(const WSSManagerStart& aStart);

// Replaces what CreateWSSManager does (tests, which must not wait on WebSocket connections); an
// empty function restores the real manager.
using WSSManagerFactory = std::function<void(const WSSManagerStart& aStart)>;
void SetWSSManagerFactory(WSSManagerFactory aFactory);

}  // namespace promoe
