#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

#include "platform/IHttpTransport.h"

namespace promoe {

// One exchange on a thread of its own, so that the caller returns at the exchange's bound, or as
// soon as the owner of the request no longer wants it: WinHTTP's timeouts bound each step of an
// exchange rather than the whole, and a synchronous call returns only when its step ends. An
// exchange left behind goes on to its own end on its thread, which keeps what it uses, and the
// library loaded, until then.
//
// aTransfer makes the whole exchange into its answer and returns the WinHTTP error (ERROR_SUCCESS).
// Answers that error, ERROR_WINHTTP_TIMEOUT once aBound has passed, or
// ERROR_WINHTTP_OPERATION_CANCELLED once aAbort (asked every 100 ms; may be empty) said true.
DWORD RunBoundedExchange(std::function<DWORD(HttpResponse& aResponse)> aTransfer, std::chrono::milliseconds aBound,
                         const std::function<bool()>& aAbort, HttpResponse& aResponse);

}  // namespace promoe
