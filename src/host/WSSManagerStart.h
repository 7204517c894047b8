#pragma once

#include <functional>
#include <string>

namespace promoe {

// What OPEN hands to the WebSocket reload manager: the Parameters texts it needs and the static
// cache directory of the new instance, where the manager keeps kWSSManager_Url.txt. A plain value,
// so the manager's start needs nothing of the instance, which the cache fallback may free meanwhile.
struct tWSSManagerStart {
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

// Runs on OPEN's background task: creates the reload manager, whose notifications call
// ReloadPE(limit, false), and keeps it for the life of the process. A manager of an earlier OPEN
// stays subscribed.
void CreateWSSManager(const tWSSManagerStart& aStart);

// Replaces what CreateWSSManager does (tests, which must not wait on WebSocket connections); an
// empty function restores the real manager.
using tWSSManagerFactory = std::function<void(const tWSSManagerStart& aStart)>;
void SetWSSManagerFactory(tWSSManagerFactory aFactory);

}  // namespace promoe
