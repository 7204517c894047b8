#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace promoe {

// One HTTP exchange as the platform client needs it. The client builds the whole request (address
// already percent-encoded, headers, body) and reads only status, status text and body back.
struct HttpRequest {
  std::string fMethod = "GET";  // "GET" or "POST"
  std::string fUrl;
  std::vector<std::pair<std::string, std::string>> fHeaders;
  std::string fBody;
  std::chrono::milliseconds fConnectTimeout{10000};
  // Bound on the whole exchange, so a peer that accepts and never answers cannot hold the caller.
  std::chrono::milliseconds fTotalTimeout{60000};
  // Extra CA certificates (PEM file) trusted besides the system store; empty for the system store only.
  std::string fCaFile;
  // Asked during the exchange at least every 100 ms, whatever the peer does; true ends it at once as a
  // transport failure. Lets the owner of a request stop it when nobody wants it any more.
  std::function<bool()> fAbort;
  // Most bytes of the answer's body read: past them the exchange ends as a transport failure with
  // BodyTooLargeText, so a peer that sends without end cannot fill the memory.
  size_t fMaxBodyBytes = std::numeric_limits<size_t>::max();
};

inline std::string BodyTooLargeText(size_t aMaxBodyBytes) {
  return "Answer of more than " + std::to_string(aMaxBodyBytes) + " bytes refused";
}

struct HttpResponse {
  // HTTP status of the answer; 0 when no answer arrived (then fErrorText says why).
  int32_t fStatus = 0;
  std::string fStatusText;
  std::string fBody;
  // Transport failure (no connection, TLS refused, timeout); empty when an answer arrived.
  std::string fErrorText;
  // The failure was an answer past fMaxBodyBytes (fErrorText then holds BodyTooLargeText).
  bool fBodyTooLarge = false;

  bool TransportFailed() const { return !fErrorText.empty(); }
};

// The HTTP facility under the platform client: libcurl on Linux, WinHTTP on Windows. Send never throws
// for network conditions; it reports them in fErrorText. Implementations may be called from several
// threads.
class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;
  virtual HttpResponse Send(const HttpRequest& aRequest) = 0;
};

}  // namespace promoe
