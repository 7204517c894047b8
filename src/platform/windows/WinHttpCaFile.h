#pragma once

#include <windows.h>

#include <winhttp.h>

#include <string>

namespace promoe {

// Trust of a platform with a private CA on WinHTTP, which knows only the system store: the request
// lets an unknown root pass the handshake (host name, dates and the rest are still checked), and once
// the answer has come, the server's chain must end at a root that the system trusts or that the CA
// file (PEM) holds. Nothing is read by the caller before that check.
void AcceptUnknownRootFor(HINTERNET aRequest);
bool ChainsToCaFile(HINTERNET aRequest, const std::string& aCaFile);

}  // namespace promoe
