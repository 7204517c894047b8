#include "push/linux/BeastWebSocketTransport.h"

#include <openssl/ssl.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/version.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "push/SystemWebSocketTransport.h"

namespace promoe {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

namespace {

// How long Stop lets queued frames and the closing handshake take before it cuts the connection.
constexpr std::chrono::seconds kStopBound(2);

bool IsIpAddress(const std::string& aHost) {
  error_code lError;
  net::ip::make_address(aHost, lError);
  return !lError;
}

// One connection attempt and, once open, the connection itself. Every handler holds its link, so a
// link lives until its last pending operation has completed, whatever has replaced it since.
template <class Socket>
struct Link {
  template <class... Args>
  explicit Link(uint64_t aGeneration, Args&&... aArgs)
      : fGeneration(aGeneration), fSocket(std::forward<Args>(aArgs)...) {}

  const uint64_t fGeneration;
  Socket fSocket;
  beast::flat_buffer fBuffer;
  std::deque<std::string> fOutbox;  // front is being written
  bool fPinging = false;
  bool fClosing = false;  // Stop: close once the outbox is empty
};

using PlainSocket = websocket::stream<beast::tcp_stream>;
using SecureSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

// Runs on the transport's thread; every member below the options is touched only there, except
// fOpen (atomic) and the io_context's own thread-safe post and stop.
class BeastWebSocketTransport::Connection {
 public:
  Connection(const WebSocketOptions& aOptions, WebSocketEvents aEvents)
      : fOptions(aOptions),
        fEvents(std::move(aEvents)),
        fWork(net::make_work_guard(fContext)),
        fResolver(fContext),
        fAttemptTimer(fContext),
        fHeartBeatTimer(fContext),
        fWatchDogTimer(fContext) {
    // Built only for "wss": a TLS context costs tens of milliseconds with OpenSSL 3.
    if (!fOptions.fAddress.fTLS) return;
    fTls.emplace(ssl::context::tls_client);
    fTls->set_default_verify_paths();
    // A CA file that cannot be read adds nothing; the peer then has to pass the system store alone.
    error_code lIgnored;
    if (!fOptions.fCaFile.empty()) fTls->load_verify_file(fOptions.fCaFile, lIgnored);
    fTls->set_verify_mode(ssl::verify_peer);
  }

  // The thread's body; returns once Close has finished, or at once after ForceStop.
  void Run() {
    Attempt();
    fContext.run();
  }
  void Shutdown() {
    net::post(fContext, [this] { Close(); });
  }
  void ForceStop() { fContext.stop(); }
  bool Open() const { return fOpen.load(); }

  bool Send(std::string aText) {
    if (!fOpen.load()) return false;
    net::post(fContext, [this, lText = std::move(aText)]() mutable {
      WithLink([&](const auto& aLink) {
        if (!fOpen.load() || aLink->fClosing) return;
        aLink->fOutbox.push_back(std::move(lText));
        if (aLink->fOutbox.size() == 1) WriteNext(aLink);
      });
    });
    return true;
  }

 private:
  template <class F>
  void WithLink(F&& aAction) {
    if (auto* lPlain = std::get_if<std::shared_ptr<Link<PlainSocket>>>(&fLink)) aAction(*lPlain);
    if (auto* lSecure = std::get_if<std::shared_ptr<Link<SecureSocket>>>(&fLink)) aAction(*lSecure);
  }

  template <class L>
  bool Current(const L& aLink) const {
    return !fStopping && aLink->fGeneration == fGeneration;
  }

  template <class... Args>
  void Fire(const std::function<void(Args...)>& aEvent, const std::type_identity_t<Args>&... aArgs) {
    if (!aEvent) return;
    try {
      aEvent(aArgs...);
    } catch (...) {
      // An owner's failure must not end the transport's thread.
    }
  }

  void Attempt() {
    ++fGeneration;
    if (fOptions.fAddress.fTLS) {
      Begin(std::make_shared<Link<SecureSocket>>(fGeneration, fContext, *fTls));
    } else {
      Begin(std::make_shared<Link<PlainSocket>>(fGeneration, fContext));
    }
  }

  template <class L>
  void Begin(const L& aLink) {
    fLink = aLink;
    // One bound for the whole attempt: when it passes, the socket is closed and the pending step fails.
    fAttemptTimer.expires_after(fOptions.fConnectTimeout);
    fAttemptTimer.async_wait([this, aLink](error_code aError) {
      if (aError || !Current(aLink) || fOpen.load()) return;
      fResolver.cancel();
      beast::close_socket(beast::get_lowest_layer(aLink->fSocket));
    });
    fResolver.async_resolve(fOptions.fAddress.fHost, fOptions.fAddress.fPort,
                            [this, aLink](error_code aError, tcp::resolver::results_type aResults) {
                              if (!Current(aLink)) return;
                              if (aError) return Lost(aLink);
                              ConnectTcp(aLink, aResults);
                            });
  }

  template <class L>
  void ConnectTcp(const L& aLink, const tcp::resolver::results_type& aResults) {
    beast::get_lowest_layer(aLink->fSocket).async_connect(aResults, [this, aLink](error_code aError, auto) {
      if (!Current(aLink)) return;
      if (aError) return Lost(aLink);
      if constexpr (std::is_same_v<L, std::shared_ptr<Link<SecureSocket>>>) {
        HandshakeTls(aLink);
      } else {
        Upgrade(aLink);
      }
    });
  }

  void HandshakeTls(const std::shared_ptr<Link<SecureSocket>>& aLink) {
    auto& lTls = aLink->fSocket.next_layer();
    const std::string& lHost = fOptions.fAddress.fHost;
    // Server name indication is for names only; an address is checked against the certificate's IP entries.
    if (!IsIpAddress(lHost)) SSL_set_tlsext_host_name(lTls.native_handle(), lHost.c_str());
    lTls.set_verify_mode(ssl::verify_peer);
    lTls.set_verify_callback(ssl::host_name_verification(lHost));
    lTls.async_handshake(ssl::stream_base::client, [this, aLink](error_code aError) {
      if (!Current(aLink)) return;
      if (aError) return Lost(aLink);
      Upgrade(aLink);
    });
  }

  template <class L>
  void Upgrade(const L& aLink) {
    auto& lSocket = aLink->fSocket;
    // Beast pings a silent peer and gives it up when nothing at all comes back within the idle time.
    websocket::stream_base::timeout lTimeout;
    lTimeout.handshake_timeout = fOptions.fConnectTimeout;
    lTimeout.idle_timeout = 2 * fOptions.fHeartBeatInterval;
    lTimeout.keep_alive_pings = true;
    lSocket.set_option(lTimeout);
    lSocket.set_option(websocket::stream_base::decorator([](websocket::request_type& aRequest) {
      aRequest.set(beast::http::field::user_agent, BOOST_BEAST_VERSION_STRING);
    }));
    const std::string lHost = fOptions.fAddress.fHost + ":" + fOptions.fAddress.fPort;
    lSocket.async_handshake(lHost, fOptions.fAddress.fTarget, [this, aLink](error_code aError) {
      if (!Current(aLink)) return;
      if (aError) return Lost(aLink);
      fAttemptTimer.cancel();
      aLink->fSocket.text(true);
      fOpen.store(true);
      Fire(fEvents.fOnOpen);
      Read(aLink);
      ScheduleHeartBeat(aLink);
    });
  }

  template <class L>
  void Read(const L& aLink) {
    aLink->fSocket.async_read(aLink->fBuffer, [this, aLink](error_code aError, std::size_t) {
      if (!Current(aLink)) return;
      if (aError) return Lost(aLink);
      const std::string lText = beast::buffers_to_string(aLink->fBuffer.data());
      aLink->fBuffer.consume(aLink->fBuffer.size());
      if (aLink->fSocket.got_text()) Fire(fEvents.fOnMessage, lText);
      Read(aLink);
    });
  }

  template <class L>
  void WriteNext(const L& aLink) {
    aLink->fSocket.async_write(net::buffer(aLink->fOutbox.front()), [this, aLink](error_code aError, std::size_t) {
      if (aLink->fGeneration != fGeneration) return;
      if (aError) return fStopping ? Finish(aLink) : Lost(aLink);
      aLink->fOutbox.pop_front();
      if (!aLink->fOutbox.empty()) return WriteNext(aLink);
      if (aLink->fClosing) CloseHandshake(aLink);
    });
  }

  template <class L>
  void ScheduleHeartBeat(const L& aLink) {
    fHeartBeatTimer.expires_after(fOptions.fHeartBeatInterval);
    fHeartBeatTimer.async_wait([this, aLink](error_code aError) {
      if (aError || !Current(aLink) || !fOpen.load()) return;
      Fire(fEvents.fOnHeartBeat);
      if (!aLink->fPinging) {
        aLink->fPinging = true;
        aLink->fSocket.async_ping({}, [this, aLink](error_code aPingError) {
          aLink->fPinging = false;
          if (aPingError && Current(aLink)) Lost(aLink);
        });
      }
      ScheduleHeartBeat(aLink);
    });
  }

  // The connection, or the attempt, has ended: tell the owner when it was open and try again later.
  template <class L>
  void Lost(const L& aLink) {
    ++fGeneration;
    fAttemptTimer.cancel();
    fHeartBeatTimer.cancel();
    beast::close_socket(beast::get_lowest_layer(aLink->fSocket));
    if (fOpen.exchange(false)) Fire(fEvents.fOnClose);
    fWatchDogTimer.expires_after(fOptions.fWatchDogInterval);
    fWatchDogTimer.async_wait([this](error_code aError) {
      if (aError || fStopping) return;
      Fire(fEvents.fOnWatchDog);
      Attempt();
    });
  }

  // Stop: what is queued goes out first, then the closing handshake; without a connection, just end.
  void Close() {
    fStopping = true;
    fWatchDogTimer.cancel();
    fAttemptTimer.cancel();
    fHeartBeatTimer.cancel();
    fResolver.cancel();
    bool lPending = false;
    WithLink([&](const auto& aLink) {
      if (!fOpen.load()) {
        beast::close_socket(beast::get_lowest_layer(aLink->fSocket));
        return;
      }
      lPending = true;
      aLink->fClosing = true;
      if (aLink->fOutbox.empty()) CloseHandshake(aLink);
    });
    if (!lPending) fWork.reset();
  }

  template <class L>
  void CloseHandshake(const L& aLink) {
    aLink->fSocket.async_close(websocket::close_code::normal, [this, aLink](error_code) { Finish(aLink); });
  }

  template <class L>
  void Finish(const L& aLink) {
    beast::close_socket(beast::get_lowest_layer(aLink->fSocket));
    if (fOpen.exchange(false)) Fire(fEvents.fOnClose);
    fWork.reset();
  }

  const WebSocketOptions fOptions;
  const WebSocketEvents fEvents;
  std::optional<ssl::context> fTls;  // before the io_context: streams freed with its pending handlers use it
  net::io_context fContext;
  net::executor_work_guard<net::io_context::executor_type> fWork;
  tcp::resolver fResolver;
  net::steady_timer fAttemptTimer;
  net::steady_timer fHeartBeatTimer;
  net::steady_timer fWatchDogTimer;
  std::variant<std::monostate, std::shared_ptr<Link<PlainSocket>>, std::shared_ptr<Link<SecureSocket>>> fLink;
  uint64_t fGeneration = 0;
  bool fStopping = false;
  std::atomic<bool> fOpen{false};
};

BeastWebSocketTransport::BeastWebSocketTransport() = default;

BeastWebSocketTransport::~BeastWebSocketTransport() { Stop(); }

void BeastWebSocketTransport::Start(const WebSocketOptions& aOptions, WebSocketEvents aEvents) {
  std::lock_guard lLock(fMutex);
  if (fConnection) return;
  fConnection = std::make_shared<Connection>(aOptions, std::move(aEvents));
  std::promise<void> lEnded;
  fEnded = lEnded.get_future();
  fThread = std::thread([lConnection = fConnection, lEnded = std::move(lEnded)]() mutable {
    lConnection->Run();
    lEnded.set_value();
  });
}

void BeastWebSocketTransport::Stop() {
  std::shared_ptr<Connection> lConnection;
  std::thread lThread;
  std::future<void> lEnded;
  {
    std::lock_guard lLock(fMutex);
    lConnection = std::move(fConnection);
    lThread = std::move(fThread);
    lEnded = std::move(fEnded);
  }
  if (!lConnection) return;
  lConnection->Shutdown();
  // A peer that never completes the closing handshake is cut off at the bound.
  if (lEnded.wait_for(kStopBound) != std::future_status::ready) lConnection->ForceStop();
  lThread.join();
}

bool BeastWebSocketTransport::Active() const {
  std::lock_guard lLock(fMutex);
  return fConnection && fConnection->Open();
}

bool BeastWebSocketTransport::Send(const std::string& aText) {
  std::shared_ptr<Connection> lConnection;
  {
    std::lock_guard lLock(fMutex);
    lConnection = fConnection;
  }
  return lConnection && lConnection->Send(aText);
}

std::string BeastWebSocketTransport::Version() const { return BOOST_BEAST_VERSION_STRING; }

std::unique_ptr<IWebSocketTransport> NewSystemWebSocketTransport() {
  return std::make_unique<BeastWebSocketTransport>();
}

}  // namespace promoe
