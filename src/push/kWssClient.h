#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "push/IWebSocketTransport.h"
#include "push/WssClientSettings.h"
#include "push/kWssSubscriberInfo.h"

namespace promoe {

class tZR_LogWriter;

// Keeps one WebSocket connection to the platform's notification server and the subscriptions this
// library holds there. Each time the connection opens, every subscription is registered again
// ("WSregister"), so subscriptions survive the transport's reconnections; each text message received
// goes to OnMessageReceived.
//
// Threads: Connect, Disconnect and the subscription operations run on the owner's thread. The events
// run on the transport's thread, one at a time; set them before Connect. The subscriptions are
// guarded by a mutex shared by both sides. Disconnect and the destructor end the transport's thread
// within a bound; no event runs after either has returned.
class kWssClient {
 public:
  using tkWSCMessageEvent = std::function<void(const std::string& aMessage)>;

  static constexpr int32_t kDefaultDuration = 7200;

  // Without a transport the client uses the system's (Boost.Beast on Linux, WinHTTP on Windows).
  explicit kWssClient(WssClientSettings aSettings = {}, std::unique_ptr<IWebSocketTransport> aTransport = nullptr);
  // Stops the transport without deregistering.
  ~kWssClient();
  kWssClient(const kWssClient&) = delete;
  kWssClient& operator=(const kWssClient&) = delete;

  // Starts the transport (heartbeat and watchdog as the settings say) and waits, polling every
  // 100 ms, until the connection is open or the settings' connect timeout has passed; answers
  // whether it is open. After false the transport keeps trying, and registers the subscriptions
  // once it gets through.
  bool Connect();
  // Deregisters every subscription, then stops the transport after it has sent what is queued;
  // true when the connection is no longer open.
  bool Disconnect();

  // False when a subscription with the same signature is held; otherwise sends its "WSregister",
  // keeps a copy and answers true. Held subscriptions are registered again at every connection.
  bool SubscribeToService(const kWssSubscriberInfo& aSubscriberInfo);
  // False when no subscription has that signature; otherwise sends "WSderegister" and drops it.
  bool UnsubscribeFromService(const kWssSubscriberInfo& aSubscriberInfo);
  bool IsSubscribed(const kWssSubscriberInfo& aSubscriberInfo) const;
  int32_t SubscriptionCount() const;
  // False unless subscribed; otherwise writes one application message with aMethod and the JSON
  // text aJSONBody, which lives Duration seconds. Throws std::invalid_argument when aJSONBody is not
  // JSON.
  bool WritePacket(const kWssSubscriberInfo& aSubscriberInfo, const std::string& aMethod, const std::string& aJSONBody);

  IWebSocketTransport& WSC() { return *fWSC; }
  bool Connected() const { return fWSC->Active(); }

  // Server address without scheme: host, optional port, path.
  const std::string& URL() const { return fURL; }
  void SetURL(std::string aValue) { fURL = std::move(aValue); }
  // "wss" (default port 443) instead of "ws" (default port 80).
  bool TLS() const { return fTLS; }
  void SetTLS(bool aValue) { fTLS = aValue; }
  // Traffic log: every frame sent and received, and each opening and closing, written to
  // LogFileName while EnableLog is on and the name is not empty. Read by Connect.
  bool EnableLog() const { return fEnableLog; }
  void SetEnableLog(bool aValue) { fEnableLog = aValue; }
  const std::string& LogFileName() const { return fLogFileName; }
  void SetLogFileName(std::string aValue) { fLogFileName = std::move(aValue); }
  // Lifetime in seconds of the messages written by WritePacket.
  int32_t Duration() const { return fDuration; }
  void SetDuration(int32_t aValue) { fDuration = aValue; }

  std::function<void()> OnConnect;
  std::function<void()> OnDisconnect;
  std::function<void()> OnHeartBeat;
  std::function<void()> OnWatchDog;
  tkWSCMessageEvent OnMessageReceived;
  // Each text message, just before it is written.
  tkWSCMessageEvent OnMessageSent;

 private:
  void WriteText(const std::string& aText);
  void Traffic(const std::string& aLine);
  void Opened();
  void Closed();
  void Received(const std::string& aText);

  // Constant after construction.
  const WssClientSettings fSettings;
  const std::unique_ptr<IWebSocketTransport> fWSC;

  // Owner's thread; read by the transport's thread only while it runs (between Connect and Disconnect).
  std::string fURL;
  bool fTLS = false;
  bool fEnableLog = false;
  std::string fLogFileName;
  int32_t fDuration = kDefaultDuration;
  std::unique_ptr<tZR_LogWriter> fTrafficLog;

  mutable std::mutex fMutex;
  std::map<std::string, kWssSubscriberInfo> fSubscriptions;  // by signature; guarded by fMutex
};

}  // namespace promoe
