#pragma once

#include <memory>

#include "push/IWebSocketTransport.h"

namespace promoe {

// The system's WebSocket client: Boost.Beast over OpenSSL on Linux, WinHTTP on Windows.
std::unique_ptr<IWebSocketTransport> NewSystemWebSocketTransport();

}  // namespace promoe
