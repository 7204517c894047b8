/*
 * Finds the WebSocket address, starts the client on it and turns matching notifications into calls
 * of the reload callback. The constructor runs the whole sequence: it takes the address given,
 * asks the platform when there is none, and falls back to the cache file when the platform does
 * not answer. From then on work arrives through the client's handlers, which read the store codes
 * and the service name without a lock, so both are set before the client connects and stay
 * unchanged. Log lines pass through Log, which masks the bearer token.
 */
#include "push/kWSSManager.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "base/PathText.h"
#include "base/TextUtils.h"
#include "base/tZR_LogWriter.h"
#include "catalogue/tZR_LoaderFilesCache.h"
#include "platform/TokenMask.h"
#include "platform/tZR_Json.h"
#include "platform/tZR_MorbelinClient.h"

namespace promoe {

namespace {

constexpr const char* kWSSCacheFile = tZR_LoaderFilesCache::kWSSCacheFileName;

// The store codes up to the first empty field: "S1;;S2" serves S1 alone.
std::vector<std::string> ReadStoreCodes(const std::string& aStore) {
  std::vector<std::string> lCodes;
  size_t lStart = 0;
  while (lStart <= aStore.size()) {
    // find answers npos, the largest size_t, when no separator is left, so min turns that into the
    // end of the text. "S1;S2" gives the ends 2 and 5; lStart then becomes 6, past the size of 5,
    // and the loop stops.
    const size_t lEnd = std::min(aStore.find(';', lStart), aStore.size());
    if (lEnd == lStart) break;
    lCodes.push_back(aStore.substr(lStart, lEnd - lStart));
    lStart = lEnd + 1;
  }
  return lCodes;
}

// Lines as a string list reads them: CR LF or LF ends a line, and a final line break adds no empty line.
std::vector<std::string> ReadLines(const std::string& aText) {
  std::vector<std::string> lLines;
  size_t lStart = 0;
  while (lStart < aText.size()) {
    size_t lEnd = aText.find('\n', lStart);
    if (lEnd == std::string::npos) lEnd = aText.size();
    std::string lLine = aText.substr(lStart, lEnd - lStart);
    if (!lLine.empty() && lLine.back() == '\r') lLine.pop_back();
    lLines.push_back(std::move(lLine));
    lStart = lEnd + 1;
  }
  return lLines;
}

// The cache-file store on the static directory alone, for the address file.
tZR_LoaderFilesCache StaticCache(const std::string& aCacheDirectory) {
  return tZR_LoaderFilesCache(aCacheDirectory, "", aCacheDirectory);
}

}  // namespace

kWSSManager::kWSSManager(const std::string& aServer, const std::string& aBearer, const std::string& aWSSUrl,
                         const std::string& aWSSTLS, const std::string& aEnvironment, const std::string& aStore,
                         const std::string& lPromoEngineTestInstance, const std::string& aCacheDirectory,
                         bool aEnableLog, const std::string& aLogFileName, ReloadCallback aReloadPE,
                         WssClientSettings aSettings)
    : fBearer(aBearer),
      fReloadPE(std::move(aReloadPE)),
      fLogger(std::make_unique<tZR_LogWriter>("kWSSManager", JoinPath("LogFiles", "PromoEngine"), 0, true)) {
  fLogger->SetShowInstanceGuid(true);
  Log("***** START WSSMANAGER *****");
  Log("WSSUrl:" + aWSSUrl);
  Log("WSSTLS:" + aWSSTLS);
  Log("Store:" + aStore);
  Log("Environment:" + aEnvironment);
  Log(std::string("EnableLog:") + (aEnableLog ? "true" : "false"));
  Log("LogFileName:" + aLogFileName);

  // The environment must stand before the address is looked up, since AddressFromPlatform hands it
  // to the platform client. The store codes and the service name must stand before
  // ConnectAndSubscribe, whose handlers read them on another thread.
  fEnvironment = aEnvironment;
  fSubscribeServiceName = lPromoEngineTestInstance == "1" ? kTestReloadService : kReloadService;
  fStoreCodes = ReadStoreCodes(aStore);

  Address lAddress{aWSSUrl, aWSSTLS};
  if (aWSSUrl.empty()) lAddress = AddressFromPlatform(aServer, aCacheDirectory, aSettings);

  // aSettings is moved only here because the platform query above still reads it. The client is
  // created even without an address, so that WSSC() and the destructor have an object to work
  // with.
  fWSSC = std::make_unique<kWssClient>(std::move(aSettings));
  if (!lAddress.fUrl.empty()) ConnectAndSubscribe(lAddress, aEnableLog, aLogFileName);
}

// Disconnect comes before reset for two reasons: the client's own destructor stops the transport
// without deregistering, and the handlers reach the client through fWSSC, so their thread must
// have ended before that pointer is cleared.
kWSSManager::~kWSSManager() {
  Log("***** DESTROY kWSSManager *****");
  fWSSC->Disconnect();
  fWSSC.reset();
}

// Turns to the cache file only when the platform gave no answer. An answer with both addresses
// empty returns an empty Address, and the manager then stays unconnected whatever the file holds.
kWSSManager::Address kWSSManager::AddressFromPlatform(const std::string& aServer, const std::string& aCacheDirectory,
                                                      const WssClientSettings& aSettings) {
  Log("***** TRY GET WSS URL FROM MORBELIN *****");
  Log("Morbelin Host:" + aServer);
  Log("Morbelin Token:" + MaskToken(fBearer));

  tZR_MorbelinClient lClient;
  lClient.SetLogEnabled(true);
  lClient.SetServerURL(aServer);
  lClient.SetToken(fBearer);
  lClient.SetEnvironment(fEnvironment);
  lClient.SetCaFile(aSettings.fCaFile);
  lClient.SetAbort(aSettings.fCancelled);
  bool lAnswered = false;
  try {
    lAnswered = lClient.GetSystemInfo();
  } catch (const std::exception& e) {
    // An answer without the members of the system information tells no address either.
    Log(std::string("SystemInfo unreadable: ") + e.what(), tZR_MessageType::let_error);
  }
  if (!lAnswered) {
    Log("Morbelin Host IS NOT RESPONDING");
    return AddressFromCacheFile(aCacheDirectory);
  }

  const tZR_MorbelinClientSystemInfo& lInfo = lClient.SystemInfo();
  Log("SystemIfno WebSocketSecureURL: " + lInfo.fWebSocketSecureURL);
  Log("SystemIfno WebSocketURL: " + lInfo.fWebSocketURL);
  Address lAddress;
  // The secure address is preferred when both are present. The TLS text follows from the field
  // used, "1" or "0", in the same form as the constructor parameter.
  if (!lInfo.fWebSocketSecureURL.empty()) {
    lAddress = {lInfo.fWebSocketSecureURL, "1"};
  } else if (!lInfo.fWebSocketURL.empty()) {
    lAddress = {lInfo.fWebSocketURL, "0"};
  }
  // Only an address actually learnt replaces the one saved by an earlier run.
  if (!aCacheDirectory.empty() && !lAddress.fUrl.empty()) {
    StaticCache(aCacheDirectory).WriteWSSCacheFile(lAddress.fUrl + "\r\n" + lAddress.fTLS + "\r\n");
    Log(std::string("Cache file ") + kWSSCacheFile + " SAVED");
  }
  return lAddress;
}

// An empty directory, a missing file, a read error and a file of fewer than two lines all end in
// an empty Address, which the constructor takes as nothing to connect to.
kWSSManager::Address kWSSManager::AddressFromCacheFile(const std::string& aCacheDirectory) {
  Log(std::string("***** TRY GET WSS URL FROM CACHE FILE ") + kWSSCacheFile + " *****");
  std::string lContent;
  bool lFound = false;
  if (!aCacheDirectory.empty()) {
    try {
      lFound = StaticCache(aCacheDirectory).ReadWSSCacheFile(lContent);
    } catch (const std::exception& e) {
      Log(e.what(), tZR_MessageType::let_error);
    }
  }
  if (!lFound) {
    Log(std::string("CACHE FILE ") + kWSSCacheFile + " NOT FOUND");
    return {};
  }
  Log(std::string("CACHE FILE ") + kWSSCacheFile + " FOUND : \"" + lContent + "\"");
  // A file without its second line names no usable address.
  const std::vector<std::string> lLines = ReadLines(lContent);
  if (lLines.size() < 2) return {};
  return {lLines[0], lLines[1]};
}

// Connect reads the log settings, the URL and the TLS flag and starts the thread that raises the
// events, so all of them are set on the client before it is called.
void kWSSManager::ConnectAndSubscribe(const Address& aAddress, bool aEnableLog, const std::string& aLogFileName) {
  fWSSC->SetEnableLog(aEnableLog);
  fWSSC->SetLogFileName(aLogFileName);
  fWSSC->SetURL(aAddress.fUrl);
  fWSSC->SetTLS(aAddress.fTLS == "1");
  Log("***** WSS CLIENT VERSION " + fWSSC->WSC().Version() + " *****");
  fWSSC->OnConnect = [this] { WSSConnect(); };
  fWSSC->OnDisconnect = [this] { WSSDisconnect(); };
  fWSSC->OnMessageReceived = [this](const std::string& aMessage) { WSSMessageReceived(aMessage); };
  fWSSC->OnMessageSent = [this](const std::string& aMessage) { WSSMessageSent(aMessage); };
  fWSSC->OnHeartBeat = [this] { WSSHeartBeat(); };
  fWSSC->OnWatchDog = [this] { WSSWatchDog(); };
  Log("***** START CONNECT TO WSS *****");
  const bool lConnected = fWSSC->Connected() || fWSSC->Connect();
  if (lConnected) {
    Log("***** STEP 1 : CONNECTED *****");
  } else {
    Log("Error while connecting to Websocket Server", tZR_MessageType::let_error);
  }
  // Subscribed in either case: the client keeps trying and registers the subscription once through.
  kWssSubscriberInfo lInfo(fEnvironment);
  // With an empty value, Add creates the service but no attribute, so the registration names the
  // service with an empty attribute list. The choice by store is made on arrival, in
  // WSSMessageReceived.
  lInfo.Add(fSubscribeServiceName, "Store", "");
  Log("***** REGISTER TO SERVICE : " + fSubscribeServiceName + ", Container : " + fEnvironment + " *****");
  fWSSC->SubscribeToService(lInfo);
}

void kWSSManager::WSSConnect() { Log("***** CONNECTED TO WSS : " + fWSSC->URL() + " *****"); }

void kWSSManager::WSSDisconnect() { Log("***** DISCONNECT FROM WSS : " + fWSSC->URL() + " *****"); }

void kWSSManager::WSSHeartBeat() { Log("***** HEART BEAT TO WSS : " + fWSSC->URL() + " *****"); }

void kWSSManager::WSSWatchDog() { Log("***** WATCH DOG TO WSS : " + fWSSC->URL() + " *****"); }

// Called on whichever thread writes: the owner's when subscribing or deregistering, the client's
// when subscriptions are registered again after a connection opens.
void kWSSManager::WSSMessageSent(const std::string& aMessage) {
  Log("***** WSS MESSAGE SENT *****");
  Log(aMessage);
}

void kWSSManager::WSSMessageReceived(const std::string& aMessage) {
  try {
    Log("***** WSS MESSAGE RECEIVED *****");
    Log(aMessage);
    Log("***** WSS MESSAGE RECEIVED CLEANED *****");
    // Text ahead of the first brace is cut off: abc{"a":1} becomes {"a":1}. Without a brace the
    // whole text goes to the parser.
    const size_t lBrace = aMessage.find('{');
    const std::string lCleaned = lBrace == std::string::npos ? aMessage : aMessage.substr(lBrace);
    Log(lCleaned);

    tZR_Json lJson;
    lJson.Load(lCleaned);
    if (lJson.JSON() == nullptr) return;

    bool lAddressed = false;
    std::string lMessageId;
    if (lJson.ObjectExists(nullptr, "envelope")) {
      const tZR_Json::Value* lEnvelope = lJson.GetValue(nullptr, "envelope");
      lMessageId = lJson.GetString(lEnvelope, "messageid");
      Log("MessageId:" + lMessageId);
      const tZR_Json::Value* lServices = lJson.GetValue(lEnvelope, "recipients.services");
      if (lServices != nullptr && lServices->is_array()) {
        for (const tZR_Json::Value& lService : *lServices) {
          Log("[" + lMessageId + "] ServiceId:" + lJson.GetString(&lService, "id"));
          const tZR_Json::Value* lAttributes = lJson.GetValue(&lService, "attributes");
          if (lAttributes == nullptr || !lAttributes->is_array()) continue;
          for (const tZR_Json::Value& lAttribute : *lAttributes) {
            Log("[" + lMessageId + "] Attribute Name:" + lJson.GetString(&lAttribute, "name"));
            const tZR_Json::Value* lValues = lJson.GetValue(&lAttribute, "values");
            if (lValues == nullptr || !lValues->is_array()) continue;
            for (const tZR_Json::Value& lValue : *lValues) {
              // Serialising treats strings and numbers alike: the string "S1" comes out with its
              // quotes, which are removed below, and the number 12 comes out as 12, so it matches
              // a store code of 12. The replace handler substitutes invalid UTF-8, where the
              // default one would throw and abandon the message.
              std::string lText = lValue.dump(-1, ' ', false, tZR_Json::Value::error_handler_t::replace);
              Log("[" + lMessageId + "] Attribute Value:" + lText);
              std::erase(lText, '"');
              // The attribute's name is not compared: a store code under any attribute of any
              // listed service counts.
              const bool lServed = std::any_of(fStoreCodes.begin(), fStoreCodes.end(),
                                               [&](const std::string& lCode) { return SameText(lCode, lText); });
              if (lServed) {
                lAddressed = true;
                break;
              }
            }
          }
        }
      }
    }

    // Zero is passed on when the notification carries no delay for the subscribed service.
    int32_t lLimit = 0;
    const std::string lMember = LowerCase(fSubscribeServiceName);
    if (lJson.ObjectExists(nullptr, lMember)) {
      const tZR_Json::Value* lService = lJson.GetValue(nullptr, lMember);
      const char* lDelayName = lJson.ObjectExists(lService, "randomdelay")   ? "randomdelay"
                               : lJson.ObjectExists(lService, "RandomDelay") ? "RandomDelay"
                                                                             : nullptr;
      if (lDelayName != nullptr) {
        lLimit = lJson.GetInteger(lService, lDelayName);
        Log("[" + lMessageId + "] RandomDelay:" + std::to_string(lLimit));
      }
    }

    if (!lAddressed) return;
    Log("[" + lMessageId + "] Call Reload PE with Random limit " + std::to_string(lLimit) + " seconds");
    // Runs inside the try, so a std::exception thrown by the host's callback is logged below and
    // does not reach the client's thread.
    if (fReloadPE) fReloadPE(lLimit);
  } catch (const std::exception& e) {
    // The handler runs on the client's thread: nothing may leave it.
    Log(std::string("Error on WSS message: ") + e.what(), tZR_MessageType::let_error);
  }
}

void kWSSManager::Log(const std::string& aMessage, tZR_MessageType aEntryType) {
  fLogger->Write(aEntryType, RedactToken(aMessage, fBearer));
}

}  // namespace promoe
