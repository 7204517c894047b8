#pragma once

#include <memory>

#include "platform/IHttpTransport.h"

namespace promoe {

// The system's HTTP facility with TLS: libcurl on Linux, WinHTTP on Windows. Peers are verified
// against the system's certificate store, plus the request's CA file when it names one.
std::unique_ptr<IHttpTransport> NewSystemHttpTransport();

}  // namespace promoe
