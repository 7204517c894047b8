/*
 * Splits an address without scheme into host, port and target, and joins them again for display;
 * the parts are not validated.
 */
#include "push/WebSocketAddress.h"

namespace promoe {

std::string WebSocketAddress::Url() const {
  // A colon in the host is taken to mean IPv6, which needs its brackets back before the port.
  const bool lIpv6 = fHost.find(':') != std::string::npos;
  return std::string(fTLS ? "wss://" : "ws://") + (lIpv6 ? "[" + fHost + "]" : fHost) + ":" + fPort + fTarget;
}

WebSocketAddress ParseWebSocketAddress(std::string_view aAddress, bool aTLS) {
  WebSocketAddress lResult;
  lResult.fTLS = aTLS;
  const size_t lSlash = aAddress.find('/');
  std::string_view lAuthority = aAddress.substr(0, lSlash);
  lResult.fTarget = lSlash == std::string_view::npos ? "/" : std::string(aAddress.substr(lSlash));

  size_t lPortColon = std::string_view::npos;
  if (lAuthority.starts_with('[')) {
    const size_t lClose = lAuthority.find(']');
    // For "[::1]:8080" lClose is 4, so the host is the three characters from index 1 and the port
    // colon is at 5.
    lResult.fHost = std::string(lAuthority.substr(1, lClose == std::string_view::npos ? lClose : lClose - 1));
    if (lClose != std::string_view::npos && lClose + 1 < lAuthority.size() && lAuthority[lClose + 1] == ':') {
      lPortColon = lClose + 1;
    }
  } else {
    lPortColon = lAuthority.rfind(':');
    lResult.fHost = std::string(lAuthority.substr(0, lPortColon));
  }
  const std::string_view lPort =
      lPortColon == std::string_view::npos ? std::string_view() : lAuthority.substr(lPortColon + 1);
  // A colon with nothing after it also gets the default port.
  lResult.fPort = lPort.empty() ? (aTLS ? "443" : "80") : std::string(lPort);
  return lResult;
}

}  // namespace promoe
