#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "push/IWebSocketTransport.h"

namespace promoe {

// The WebSocket transport on Boost.Beast: plain "ws" or "wss" over OpenSSL, the peer's certificate
// checked against the system store (plus the options' CA file) and its host name.
//
// Threads: Start creates one thread that runs every network operation and calls every event; Stop
// ends it. Send may be called from any thread, events included; Start and Stop from the owner's.
class BeastWebSocketTransport final : public IWebSocketTransport {
 public:
  BeastWebSocketTransport();
  ~BeastWebSocketTransport() override;
  BeastWebSocketTransport(const BeastWebSocketTransport&) = delete;
  BeastWebSocketTransport& operator=(const BeastWebSocketTransport&) = delete;

  void Start(const WebSocketOptions& aOptions, WebSocketEvents aEvents) override;
  void Stop() override;
  bool Active() const override;
  bool Send(const std::string& aText) override;
  std::string Version() const override;

 private:
  class Connection;

  mutable std::mutex fMutex;
  std::shared_ptr<Connection> fConnection;  // guarded by fMutex; null while stopped
  std::thread fThread;                      // guarded by fMutex; runs fConnection
  std::future<void> fEnded;                 // guarded by fMutex; ready when fThread has finished its work
};

}  // namespace promoe
