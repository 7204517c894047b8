#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace promoe {

struct LoopbackRequest {
  std::string fMethod;       // "GET", "POST", ...
  std::string fTarget;       // path and query, as sent: "/api/calendar?store=S001"
  std::string fContentType;  // the Content-Type header, as sent
  std::string fBody;
};

struct LoopbackResponse {
  int fStatus = 200;
  std::string fContentType = "application/json; charset=utf-8";
  std::string fBody;
};

using HttpHandler = std::function<LoopbackResponse(const LoopbackRequest&)>;

// An HTTP/1.1 server on 127.0.0.1 only, for a page a person opens on the same machine. Requests are
// answered one at a time on the thread that runs the server, so the handler needs no lock of its own; a
// body larger than the limit is refused with 413 before the handler sees it, a request that cannot be
// parsed with 400, a request whose Host is not this server's loopback address with 421 (a page of another
// site that a browser reaches under a name it had resolved to 127.0.0.1), a handler that throws with 500;
// these answer {"error": "..."} in JSON. No answer may be cached: each tells the catalogue of the moment.
class LoopbackHttpServer {
 public:
  // Binds at once; port 0 lets the system choose. Throws std::runtime_error naming the port.
  LoopbackHttpServer(unsigned short aPort, std::size_t aBodyLimit, HttpHandler aHandler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  unsigned short Port() const;

  // Serves on the calling thread until the process gets SIGINT or SIGTERM.
  void RunUntilSignalled();

 private:
  struct LoopbackServerState;
  std::unique_ptr<LoopbackServerState> fServer;
};

}  // namespace promoe
