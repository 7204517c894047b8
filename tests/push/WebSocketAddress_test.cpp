/*
 * Parses addresses that carry no scheme and checks the host, port, target and TLS flag that come
 * out, then the URL rebuilt from them. One table drives one loop.
 */
#include "push/WebSocketAddress.h"

#include <gtest/gtest.h>

namespace promoe {
namespace {

TEST(WebSocketAddressTest, SplitsHostPortAndPathWithTheSchemeDefaultPort) {
  struct Case {
    const char* fAddress;
    bool fTLS;
    const char* fHost;
    const char* fPort;
    const char* fTarget;
    const char* fUrl;
  };
  // The TLS flag picks the default port, 443 with it and 80 without, also when a colon has no
  // digits after it. An IPv6 host loses its brackets in fHost and has them again in the URL; a
  // missing path becomes a single slash.
  const Case lCases[] = {
      {"127.0.0.1:8080/env1/ws", false, "127.0.0.1", "8080", "/env1/ws", "ws://127.0.0.1:8080/env1/ws"},
      {"push.example.com/ws", true, "push.example.com", "443", "/ws", "wss://push.example.com:443/ws"},
      {"push.example.com", false, "push.example.com", "80", "/", "ws://push.example.com:80/"},
      {"push.example.com:/ws", true, "push.example.com", "443", "/ws", "wss://push.example.com:443/ws"},
      {"[::1]:9000/ws", false, "::1", "9000", "/ws", "ws://[::1]:9000/ws"},
      {"[::1]/ws", true, "::1", "443", "/ws", "wss://[::1]:443/ws"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fAddress);
    const WebSocketAddress lAddress = ParseWebSocketAddress(lCase.fAddress, lCase.fTLS);
    EXPECT_EQ(lAddress.fTLS, lCase.fTLS);
    EXPECT_EQ(lAddress.fHost, lCase.fHost);
    EXPECT_EQ(lAddress.fPort, lCase.fPort);
    EXPECT_EQ(lAddress.fTarget, lCase.fTarget);
    EXPECT_EQ(lAddress.Url(), lCase.fUrl);
  }
}

}  // namespace
}  // namespace promoe
