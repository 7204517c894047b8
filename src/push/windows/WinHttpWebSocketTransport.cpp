#include <windows.h>

#include <winhttp.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/ThreadWaits.h"
#include "platform/windows/WinHttpCaFile.h"
#include "platform/windows/WinHttpHandle.h"
#include "push/SystemWebSocketTransport.h"

namespace promoe {

namespace {

// How long Stop lets the closing handshake take before it leaves the thread behind.
constexpr std::chrono::seconds kStopBound(2);

// The WebSocket transport on WinHTTP (WinHttpWebSocketTransport below). WinHTTP has no call that sends a ping: the
// heartbeat is a timer that calls its event while the connection is open, and a lost connection shows as a failed
// receive, after which the watchdog tries again every interval.
//
// Threads: Start creates one thread that connects, receives and calls every event; Stop ends it.
// Send may be called from any thread, events included.
// One started connection: its thread and its heartbeat hold it, so a thread that Stop leaves behind
// never touches freed state.
class WebSocketLink : public std::enable_shared_from_this<WebSocketLink> {
 public:
  WebSocketLink(const WebSocketOptions& aOptions, WebSocketEvents aEvents)
      : fOptions(aOptions), fEvents(std::move(aEvents)) {}

  // Closes the socket and wakes the thread; it ends soon after.
  void RequestStop() {
    std::lock_guard lGuard(fLock);
    fStopping = true;
    CloseSocketLocked();
    fWake.notify_all();
  }

  bool Active() const { return fOpen.load(); }

  bool Send(const std::string& aText) {
    std::lock_guard lGuard(fLock);
    if (!fSocket || !fOpen.load()) return false;
    return ::WinHttpWebSocketSend(fSocket, WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE, const_cast<char*>(aText.data()),
                                  static_cast<DWORD>(aText.size())) == NO_ERROR;
  }

  void Run() {
    while (!Stopping()) {
      if (Connect()) {
        fOpen.store(true);
        Call(fEvents.fOnOpen);
        Receive();
        fOpen.store(false);
        Call(fEvents.fOnClose);
      }
      if (Stopping()) return;
      Call(fEvents.fOnWatchDog);
      std::unique_lock lGuard(fLock);
      fWake.wait_for(lGuard, fOptions.fWatchDogInterval, [this] { return fStopping; });
    }
  }

  bool Connect() {
    const WebSocketAddress& lAddress = fOptions.fAddress;
    WinHttpHandle lSession(::WinHttpOpen(L"ZRIN_PROMOE_10", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                         WINHTTP_NO_PROXY_BYPASS, 0));
    if (!lSession) return false;
    const int lBound = static_cast<int>(fOptions.fConnectTimeout.count());
    ::WinHttpSetTimeouts(lSession.get(), lBound, lBound, lBound, lBound);
    WinHttpHandle lConnection(::WinHttpConnect(lSession.get(), WideText(lAddress.fHost).c_str(),
                                               static_cast<INTERNET_PORT>(std::stoi(lAddress.fPort)), 0));
    if (!lConnection) return false;
    WinHttpHandle lRequest(::WinHttpOpenRequest(lConnection.get(), L"GET", WideText(lAddress.fTarget).c_str(), nullptr,
                                                WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                lAddress.fTLS ? WINHTTP_FLAG_SECURE : 0));
    if (!lRequest) return false;
    if (!::WinHttpSetOption(lRequest.get(), WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0)) return false;
    if (lAddress.fTLS && !fOptions.fCaFile.empty()) AcceptUnknownRootFor(lRequest.get());
    if (!::WinHttpSendRequest(lRequest.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, nullptr, 0, 0, 0) ||
        !::WinHttpReceiveResponse(lRequest.get(), nullptr))
      return false;
    if (lAddress.fTLS && !fOptions.fCaFile.empty() && !ChainsToCaFile(lRequest.get(), fOptions.fCaFile)) return false;
    DWORD lStatus = 0, lSize = sizeof lStatus;
    if (!::WinHttpQueryHeaders(lRequest.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &lStatus, &lSize, WINHTTP_NO_HEADER_INDEX) ||
        lStatus != HTTP_STATUS_SWITCH_PROTOCOLS)
      return false;
    const HINTERNET lSocket = ::WinHttpWebSocketCompleteUpgrade(lRequest.get(), 0);
    if (!lSocket) return false;
    // The connection lives on in the socket handle: the session goes with the socket.
    std::lock_guard lGuard(fLock);
    if (fStopping) {
      ::WinHttpCloseHandle(lSocket);
      return false;
    }
    fSession = std::move(lSession);
    fSocket = lSocket;
    StartHeartBeat();
    return true;
  }

  // Receives until the connection fails, the peer closes it or Stop closes the socket.
  void Receive() {
    std::string lMessage;
    char lBuffer[16384];
    for (;;) {
      HINTERNET lSocket;
      {
        std::lock_guard lGuard(fLock);
        lSocket = fSocket;
      }
      if (!lSocket) break;
      DWORD lRead = 0;
      WINHTTP_WEB_SOCKET_BUFFER_TYPE lType{};
      if (::WinHttpWebSocketReceive(lSocket, lBuffer, sizeof lBuffer, &lRead, &lType) != NO_ERROR) break;
      if (lType == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE) break;
      lMessage.append(lBuffer, lRead);
      if (lType == WINHTTP_WEB_SOCKET_UTF8_FRAGMENT_BUFFER_TYPE ||
          lType == WINHTTP_WEB_SOCKET_BINARY_FRAGMENT_BUFFER_TYPE)
        continue;
      if (lType == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE) Call(fEvents.fOnMessage, lMessage);
      lMessage.clear();
    }
    std::unique_lock lGuard(fLock);
    CloseSocketLocked();
    fWake.notify_all();
    lGuard.unlock();
    StopHeartBeat();
  }

  void StartHeartBeat() {
    fHeartBeat = std::thread([this, lSelf = shared_from_this()] {
      std::unique_lock lGuard(fLock);
      while (!fStopping && fSocket) {
        if (fWake.wait_for(lGuard, fOptions.fHeartBeatInterval, [this] { return fStopping || !fSocket; })) break;
        lGuard.unlock();
        Call(fEvents.fOnHeartBeat);
        lGuard.lock();
      }
    });
  }

  // The heartbeat ends as soon as the socket is gone; it never waits on the receiving thread.
  void StopHeartBeat() {
    if (fHeartBeat.joinable()) fHeartBeat.join();
  }

  void CloseSocketLocked() {
    if (!fSocket) return;
    // Closing the handle ends a receive in progress on the transport's thread.
    ::WinHttpWebSocketShutdown(fSocket, WINHTTP_WEB_SOCKET_SUCCESS_CLOSE_STATUS, nullptr, 0);
    ::WinHttpCloseHandle(fSocket);
    fSocket = nullptr;
  }

  bool Stopping() {
    std::lock_guard lGuard(fLock);
    return fStopping;
  }

  // Events run one at a time, from the transport's thread or the heartbeat; what they throw is swallowed.
  template <class Event, class... Args>
  void Call(const Event& aEvent, const Args&... aArgs) {
    if (!aEvent) return;
    std::lock_guard lGuard(fEventLock);
    try {
      aEvent(aArgs...);
    } catch (...) {
    }
  }

  const WebSocketOptions fOptions;
  const WebSocketEvents fEvents;
  mutable std::mutex fLock;
  std::condition_variable fWake;  // stopping, or the socket closed
  bool fStopping = false;         // guarded by fLock
  HINTERNET fSocket = nullptr;    // guarded by fLock; the open WebSocket
  WinHttpHandle fSession;         // the link's thread only
  std::thread fHeartBeat;         // the link's thread only
  std::atomic<bool> fOpen{false};
  std::mutex fEventLock;
};

class WinHttpWebSocketTransport final : public IWebSocketTransport {
 public:
  WinHttpWebSocketTransport() = default;
  ~WinHttpWebSocketTransport() override { Stop(); }
  WinHttpWebSocketTransport(const WinHttpWebSocketTransport&) = delete;
  WinHttpWebSocketTransport& operator=(const WinHttpWebSocketTransport&) = delete;

  void Start(const WebSocketOptions& aOptions, WebSocketEvents aEvents) override {
    std::lock_guard lGuard(fLock);
    if (fLink) return;
    fLink = std::make_shared<WebSocketLink>(aOptions, std::move(aEvents));
    auto lEnded = std::make_shared<std::promise<void>>();
    fEnded = lEnded->get_future();
    fThread = std::thread([lLink = fLink, lEnded] {
      lLink->Run();
      lEnded->set_value();
    });
  }

  void Stop() override {
    std::shared_ptr<WebSocketLink> lLink;
    std::thread lThread;
    std::future<void> lEnded;
    {
      std::lock_guard lGuard(fLock);
      if (!fLink) return;
      lLink = std::move(fLink);
      lThread = std::move(fThread);
      lEnded = std::move(fEnded);
    }
    lLink->RequestStop();
    // A thread that has not ended within the bound is left to end by itself, holding its link; while
    // the library ends, it is never joined (its exit may need the loader lock).
    const auto lEndBound = ThreadWaitBound();
    const auto lBound = std::min<std::chrono::milliseconds>(kStopBound, lEndBound.value_or(kStopBound));
    if (lEnded.wait_for(lBound) == std::future_status::ready && !lEndBound)
      lThread.join();
    else
      lThread.detach();
  }

  bool Active() const override {
    std::lock_guard lGuard(fLock);
    return fLink && fLink->Active();
  }

  bool Send(const std::string& aText) override {
    std::shared_ptr<WebSocketLink> lLink;
    {
      std::lock_guard lGuard(fLock);
      lLink = fLink;
    }
    return lLink && lLink->Send(aText);
  }

  std::string Version() const override { return "WinHTTP WebSocket"; }

 private:
  mutable std::mutex fLock;
  std::shared_ptr<WebSocketLink> fLink;  // guarded by fLock; null while stopped
  std::thread fThread;                   // guarded by fLock; runs fLink
  std::future<void> fEnded;              // guarded by fLock; ready when fThread has finished its work
};

}  // namespace

std::unique_ptr<IWebSocketTransport> NewSystemWebSocketTransport() {
  return std::make_unique<WinHttpWebSocketTransport>();
}

}  // namespace promoe
