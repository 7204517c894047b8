#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace promoe {

// A "wss" server on a free loopback port with a fresh self-signed certificate for the address 127.0.0.1,
// written as PEM to aCertificateFile so a client can be told to trust it. It completes the TLS and WebSocket
// handshakes of every connection and then reads until the connection ends.
class TlsWebSocketServer {
 public:
  explicit TlsWebSocketServer(const std::filesystem::path& aCertificateFile);
  ~TlsWebSocketServer();
  TlsWebSocketServer(const TlsWebSocketServer&) = delete;
  TlsWebSocketServer& operator=(const TlsWebSocketServer&) = delete;

  unsigned short Port() const { return fPort; }
  // Connections whose WebSocket handshake completed.
  int Accepted() const { return fAccepted.load(); }

 private:
  struct State;
  std::unique_ptr<State> fState;
  unsigned short fPort = 0;
  std::atomic<int> fAccepted{0};
  std::thread fThread;
};

}  // namespace promoe
