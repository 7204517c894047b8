#include "http/LoopbackHttpServer.h"

#include <stdexcept>

namespace promoe {

// The Windows build ships the library and the command line over it; the page is served by the Linux
// build, which runs the same catalogue and the same engine.
struct LoopbackHttpServer::LoopbackServerState {};

LoopbackHttpServer::LoopbackHttpServer(unsigned short, std::size_t, HttpHandler) {
  throw std::runtime_error("promoe serve: this build has no web server; run promoe serve from the Linux build");
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

unsigned short LoopbackHttpServer::Port() const { return 0; }

void LoopbackHttpServer::RunUntilSignalled() {}

}  // namespace promoe
