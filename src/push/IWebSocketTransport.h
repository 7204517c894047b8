#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "push/WebSocketAddress.h"

namespace promoe {

// How the transport keeps its connection.
struct WebSocketOptions {
  WebSocketAddress fAddress;
  // A ping goes out this often while the connection is open; a peer that sends nothing back within two
  // intervals is taken as lost.
  std::chrono::milliseconds fHeartBeatInterval{30000};
  // After a loss, or a failed attempt, the next attempt comes this much later; there is no limit of attempts.
  std::chrono::milliseconds fWatchDogInterval{10000};
  // Bound on one attempt: name resolution, TCP connection, TLS and WebSocket handshakes.
  std::chrono::milliseconds fConnectTimeout{10000};
  // Extra CA certificates (PEM) trusted besides the system store; TLS peers are always verified.
  std::string fCaFile;
};

// Called on the transport's own thread, one at a time. An exception thrown by one is swallowed.
struct WebSocketEvents {
  std::function<void()> fOnOpen;
  std::function<void()> fOnClose;
  std::function<void(const std::string& aText)> fOnMessage;  // each text frame received
  std::function<void()> fOnHeartBeat;                        // before each heartbeat ping
  std::function<void()> fOnWatchDog;                         // before each reconnection attempt
};

// The WebSocket connection under the subscription client: Boost.Beast on Linux, WinHTTP's WebSocket on
// Windows. One connection that reconnects by itself until stopped.
class IWebSocketTransport {
 public:
  virtual ~IWebSocketTransport() = default;

  // Begins connecting and returns at once; from then on the transport keeps the connection open:
  // heartbeat while open, a new attempt every watchdog interval while closed. A second Start while
  // started changes nothing.
  virtual void Start(const WebSocketOptions& aOptions, WebSocketEvents aEvents) = 0;
  // Sends what is queued, closes the connection and ends the transport's thread, within a bound of
  // its own. No event is called after Stop returns. Must not be called from an event.
  virtual void Stop() = 0;
  // Whether the connection is open now.
  virtual bool Active() const = 0;
  // Queues one text frame; false when the connection is not open (the frame is dropped).
  virtual bool Send(const std::string& aText) = 0;
  // Name and version of the implementation, for the log.
  virtual std::string Version() const = 0;
};

}  // namespace promoe
