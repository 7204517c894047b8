#pragma once

#include <string>
#include <string_view>

namespace promoe {

// Where a WebSocket connection goes, split from an address written without scheme:
// host, optional ":port", optional path ("127.0.0.1:8080/env1/ws", "push.example.com/ws").
// An IPv6 host stands in brackets ("[::1]:8080/ws").
struct WebSocketAddress {
  bool fTLS = false;
  std::string fHost;    // without brackets
  std::string fPort;    // from the address, else "443" with TLS and "80" without
  std::string fTarget;  // the path, "/" when the address has none

  // "wss://" or "ws://" + the address as written, for log lines.
  std::string Url() const;
};

WebSocketAddress ParseWebSocketAddress(std::string_view aAddress, bool aTLS);

}  // namespace promoe
