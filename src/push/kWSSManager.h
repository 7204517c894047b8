#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/tZR_MessageType.h"
#include "push/WssClientSettings.h"
#include "push/kWssClient.h"

namespace promoe {

class tZR_LogWriter;

// Subscribes the library to the platform's reload notifications and asks for a catalogue reload when
// a notification names one of the stores this library serves.
//
// The WebSocket address comes from the WSSUrl parameter, else from the platform's system information
// (then saved to kWSSManager_Url.txt in the static cache directory), else from that file. Everything
// happens in the constructor: find the address, connect, subscribe to "PromoEngineReload" (or
// "PromoEngineTestReload" for a test instance). The manager writes its own daily log, kWSSManager in
// LogFiles/PromoEngine, where the bearer token only ever appears masked.
//
// Threads: the constructor and destructor run on the owner's thread; the handlers, and so the reload
// callback, run on the WebSocket client's thread. The destructor disconnects and waits for that
// thread, so no handler runs once it has returned.
class kWSSManager {
 public:
  // The host's ReloadPE(aRandomDelay, false).
  using ReloadCallback = std::function<void(int32_t aRandomDelay)>;

  static constexpr const char* kReloadService = "PromoEngineReload";
  static constexpr const char* kTestReloadService = "PromoEngineTestReload";

  // aServer, aBearer, aEnvironment: the platform and its token; aWSSUrl, aWSSTLS: the address
  // parameters ("1" for TLS); aStore: the served store codes separated by ";" (read up to the first
  // empty field); lPromoEngineTestInstance: "1" for a test instance; aCacheDirectory: the static cache
  // directory holding kWSSManager_Url.txt, empty for none; aEnableLog, aLogFileName: the client's
  // traffic log. aReloadPE is called with the random-delay limit of each notification addressed here.
  kWSSManager(const std::string& aServer, const std::string& aBearer, const std::string& aWSSUrl,
              const std::string& aWSSTLS, const std::string& aEnvironment, const std::string& aStore,
              const std::string& lPromoEngineTestInstance, const std::string& aCacheDirectory, bool aEnableLog,
              const std::string& aLogFileName, ReloadCallback aReloadPE, WssClientSettings aSettings = {});
  ~kWSSManager();
  kWSSManager(const kWSSManager&) = delete;
  kWSSManager& operator=(const kWSSManager&) = delete;

  const kWssClient& WSSC() const { return *fWSSC; }
  const std::string& Environment() const { return fEnvironment; }
  const std::vector<std::string>& StoreCodes() const { return fStoreCodes; }
  const tZR_LogWriter& Logger() const { return *fLogger; }
  const std::string& SubscribeServiceName() const { return fSubscribeServiceName; }

  // The client's handlers.
  void WSSConnect();
  void WSSDisconnect();
  // Reads the message from its first "{" and, when a recipient value names a served store (any
  // case), calls the reload callback with the delay limit under the subscribed service's member.
  // Anything else, unreadable text included, triggers nothing.
  void WSSMessageReceived(const std::string& aMessage);
  void WSSMessageSent(const std::string& aMessage);
  void WSSHeartBeat();
  void WSSWatchDog();

 private:
  struct Address {
    std::string fUrl;
    std::string fTLS;
  };

  Address AddressFromPlatform(const std::string& aServer, const std::string& aCacheDirectory,
                              const WssClientSettings& aSettings);
  Address AddressFromCacheFile(const std::string& aCacheDirectory);
  void ConnectAndSubscribe(const Address& aAddress, bool aEnableLog, const std::string& aLogFileName);
  void Log(const std::string& aMessage, tZR_MessageType aEntryType = tZR_MessageType::let_info);

  // Constant after construction. The log writer comes first so it outlives the client's thread.
  const std::string fBearer;  // only to mask it
  const ReloadCallback fReloadPE;
  std::unique_ptr<tZR_LogWriter> fLogger;
  std::string fEnvironment;
  std::vector<std::string> fStoreCodes;
  std::string fSubscribeServiceName;
  std::unique_ptr<kWssClient> fWSSC;
};

}  // namespace promoe
