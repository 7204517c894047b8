/*
 * Keeps a map of subscriptions by signature and a transport that carries their messages.
 * Subscribing and unsubscribing change the map first and write afterwards; each opening of the
 * connection replays the map, so a registration that could not be sent earlier goes out then. The
 * mutex covers only the map and is released before writing, so the callbacks run without it. URL,
 * TLS flag and callbacks have no lock and must be set before Connect.
 */
#include "push/kWssClient.h"

#include <filesystem>
#include <thread>
#include <vector>

#include "base/DateTime.h"
#include "base/Utf8Path.h"
#include "base/tZR_LogWriter.h"
#include "push/SystemWebSocketTransport.h"
#include "push/WssMessages.h"

namespace promoe {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr const char* kRegister = "WSregister";
constexpr const char* kDeregister = "WSderegister";

// The traffic log is written under the exact name given, not the log writer's own "<name>.log".
std::unique_ptr<tZR_LogWriter> OpenTrafficLog(const std::string& aLogFileName) {
  const std::filesystem::path lPath = Utf8Path(aLogFileName);
  auto lLog = std::make_unique<tZR_LogWriter>(PathToUtf8(lPath.stem()), PathToUtf8(lPath.parent_path()), 0, false);
  lLog->SetFileName(PathToUtf8(lPath.filename()));
  return lLog;
}

}  // namespace

kWssClient::kWssClient(WssClientSettings aSettings, std::unique_ptr<IWebSocketTransport> aTransport)
    : fSettings(std::move(aSettings)), fWSC(aTransport ? std::move(aTransport) : NewSystemWebSocketTransport()) {}

// Ends the transport's thread while the mutex, the subscriptions and the traffic log still exist;
// fWSC is declared before them and would otherwise be destroyed after them.
kWssClient::~kWssClient() { fWSC->Stop(); }

bool kWssClient::Connect() {
  if (fWSC->Active()) return true;
  if (fEnableLog && !fLogFileName.empty() && !fTrafficLog) fTrafficLog = OpenTrafficLog(fLogFileName);

  WebSocketOptions lOptions;
  lOptions.fAddress = ParseWebSocketAddress(fURL, fTLS);
  lOptions.fHeartBeatInterval = fSettings.fHeartBeatInterval;
  lOptions.fWatchDogInterval = fSettings.fWatchDogInterval;
  lOptions.fConnectTimeout = fSettings.fConnectTimeout;
  lOptions.fCaFile = fSettings.fCaFile;
  WebSocketEvents lEvents;
  lEvents.fOnOpen = [this] { Opened(); };
  lEvents.fOnClose = [this] { Closed(); };
  lEvents.fOnMessage = [this](const std::string& aText) { Received(aText); };
  lEvents.fOnHeartBeat = [this] {
    if (OnHeartBeat) OnHeartBeat();
  };
  lEvents.fOnWatchDog = [this] {
    if (OnWatchDog) OnWatchDog();
  };
  fWSC->Start(lOptions, std::move(lEvents));

  const auto lDeadline = std::chrono::steady_clock::now() + fSettings.fConnectTimeout;
  while (!fWSC->Active()) {
    const auto lNow = std::chrono::steady_clock::now();
    if (lNow >= lDeadline || (fSettings.fCancelled && fSettings.fCancelled())) break;
    // Asks for no more than the time left: with 30 ms to the deadline it waits 30 ms, not 100.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kPollInterval, lDeadline - lNow));
  }
  return fWSC->Active();
}

bool kWssClient::Disconnect() {
  // Copied out first because UnsubscribeFromService takes the same non-recursive mutex and erases
  // from the map this loop walks.
  std::vector<kWssSubscriberInfo> lHeld;
  {
    std::lock_guard lLock(fMutex);
    for (const auto& [lSignature, lInfo] : fSubscriptions) lHeld.push_back(lInfo);
  }
  for (const kWssSubscriberInfo& lInfo : lHeld) UnsubscribeFromService(lInfo);
  fWSC->Stop();
  return !fWSC->Active();
}

bool kWssClient::SubscribeToService(const kWssSubscriberInfo& aSubscriberInfo) {
  std::string lMessage;
  {
    std::lock_guard lLock(fMutex);
    if (!fSubscriptions.try_emplace(aSubscriberInfo.Signature(), aSubscriberInfo).second) return false;
    lMessage = RegistrationMessage(kRegister, aSubscriberInfo, DateTime::Now());
  }
  // Stored before it is sent: a connection opening meanwhile registers it in any case.
  WriteText(lMessage);
  return true;
}

bool kWssClient::UnsubscribeFromService(const kWssSubscriberInfo& aSubscriberInfo) {
  std::string lMessage;
  {
    std::lock_guard lLock(fMutex);
    const auto lHeld = fSubscriptions.find(aSubscriberInfo.Signature());
    if (lHeld == fSubscriptions.end()) return false;
    // Built from the held copy before erase, which invalidates the iterator.
    lMessage = RegistrationMessage(kDeregister, lHeld->second, DateTime::Now());
    fSubscriptions.erase(lHeld);
  }
  WriteText(lMessage);
  return true;
}

bool kWssClient::IsSubscribed(const kWssSubscriberInfo& aSubscriberInfo) const {
  std::lock_guard lLock(fMutex);
  return fSubscriptions.contains(aSubscriberInfo.Signature());
}

int32_t kWssClient::SubscriptionCount() const {
  std::lock_guard lLock(fMutex);
  return static_cast<int32_t>(fSubscriptions.size());
}

bool kWssClient::WritePacket(const kWssSubscriberInfo& aSubscriberInfo, const std::string& aMethod,
                             const std::string& aJSONBody) {
  if (!IsSubscribed(aSubscriberInfo)) return false;
  // ApplicationMessage throws on a body that is not JSON before WriteText is reached, so nothing
  // is sent or reported in that case.
  WriteText(ApplicationMessage(aSubscriberInfo, aMethod, aJSONBody, fDuration, DateTime::Now()));
  return true;
}

// OnMessageSent is called before the send, and so also for a text the transport then refuses; the
// refusal shows only in the traffic log. A refused registration is made good by Opened, as its
// subscription is still held.
void kWssClient::WriteText(const std::string& aText) {
  if (OnMessageSent) OnMessageSent(aText);
  Traffic(fWSC->Send(aText) ? "SENT " + aText : "NOT SENT, connection closed: " + aText);
}

void kWssClient::Traffic(const std::string& aLine) {
  if (fTrafficLog) fTrafficLog->Write(tZR_MessageType::let_info, aLine);
}

void kWssClient::Opened() {
  // Messages are gathered under the lock and written after its release, because WriteText calls
  // OnMessageSent, and a callback that queried the subscriptions would block on fMutex.
  std::vector<std::string> lMessages;
  {
    std::lock_guard lLock(fMutex);
    for (const auto& [lSignature, lInfo] : fSubscriptions) {
      lMessages.push_back(RegistrationMessage(kRegister, lInfo, DateTime::Now()));
    }
  }
  Traffic("OPEN " + ParseWebSocketAddress(fURL, fTLS).Url());
  for (const std::string& lMessage : lMessages) WriteText(lMessage);
  if (OnConnect) OnConnect();
}

// The subscriptions stay in the map, which is what lets the next Opened register them again.
void kWssClient::Closed() {
  Traffic("CLOSE " + ParseWebSocketAddress(fURL, fTLS).Url());
  if (OnDisconnect) OnDisconnect();
}

void kWssClient::Received(const std::string& aText) {
  Traffic("RECEIVED " + aText);
  if (OnMessageReceived) OnMessageReceived(aText);
}

}  // namespace promoe
