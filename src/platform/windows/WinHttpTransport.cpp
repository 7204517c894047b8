#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/TextUtils.h"
#include "platform/SystemHttpTransport.h"
#include "platform/windows/WinHttpCaFile.h"
#include "platform/windows/WinHttpExchange.h"
#include "platform/windows/WinHttpHandle.h"

namespace promoe {

namespace {

std::string SystemErrorText(DWORD aCode) { return "WinHTTP error " + std::to_string(aCode); }

// WinHTTP under the platform client. The session is shared by every request, so consecutive requests
// to the platform reuse their connection; WinHTTP serves several threads on one session.
class WinHttpTransport final : public IHttpTransport {
 public:
  WinHttpTransport()
      : fSession(::WinHttpOpen(L"ZRIN_PROMOE_10", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0)) {}

  HttpResponse Send(const HttpRequest& aRequest) override {
    HttpResponse lResponse;
    const DWORD lError = Exchange(aRequest, lResponse);
    if (lError != ERROR_SUCCESS) {
      lResponse = HttpResponse();
      lResponse.fBodyTooLarge = lError == kBodyTooLarge;
      lResponse.fErrorText =
          lError == kBodyTooLarge ? BodyTooLargeText(aRequest.fMaxBodyBytes) : SystemErrorText(lError);
    }
    return lResponse;
  }

 private:
  static constexpr DWORD kBodyTooLarge = ERROR_FILE_TOO_LARGE;

  DWORD Exchange(const HttpRequest& aRequest, HttpResponse& aResponse) {
    if (!fSession) return ::GetLastError();
    const std::wstring lUrl = WideText(aRequest.fUrl);
    URL_COMPONENTS lParts{};
    lParts.dwStructSize = sizeof lParts;
    lParts.dwHostNameLength = lParts.dwUrlPathLength = lParts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(lUrl.c_str(), 0, 0, &lParts)) return ::GetLastError();
    const std::wstring lHost(lParts.lpszHostName, lParts.dwHostNameLength);
    const std::wstring lPath = std::wstring(lParts.lpszUrlPath, lParts.dwUrlPathLength) +
                               std::wstring(lParts.lpszExtraInfo, lParts.dwExtraInfoLength);
    const bool lSecure = lParts.nScheme == INTERNET_SCHEME_HTTPS;

    WinHttpHandle lConnection(::WinHttpConnect(fSession.get(), lHost.c_str(), lParts.nPort, 0));
    if (!lConnection) return ::GetLastError();
    WinHttpHandle lRequest(::WinHttpOpenRequest(lConnection.get(), WideText(aRequest.fMethod).c_str(), lPath.c_str(),
                                                nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                lSecure ? WINHTTP_FLAG_SECURE : 0));
    if (!lRequest) return ::GetLastError();
    // WinHTTP bounds each step rather than the whole exchange: the connection by the connect time,
    // sending and every wait for data by the total time; RunBoundedExchange bounds the whole.
    const int lConnect = TimeoutMs(aRequest.fConnectTimeout);
    const int lTotal = TimeoutMs(aRequest.fTotalTimeout);
    if (!::WinHttpSetTimeouts(lRequest.get(), lConnect, lConnect, lTotal, lTotal)) return ::GetLastError();
    if (lSecure && !aRequest.fCaFile.empty()) AcceptUnknownRootFor(lRequest.get());

    // The exchange keeps its handles (the session's lives as long as this transport) until it ends,
    // also when the caller has left it.
    auto lHandles =
        std::make_shared<std::pair<WinHttpHandle, WinHttpHandle>>(std::move(lConnection), std::move(lRequest));
    HttpRequest lOwnCopy = aRequest;
    lOwnCopy.fAbort = nullptr;  // its owner may be gone by the time a request left behind ends
    return RunBoundedExchange(
        [lHandles, lSecure, lRequestCopy = std::move(lOwnCopy)](HttpResponse& aAnswer) {
          return Transfer(lHandles->second.get(), lSecure, lRequestCopy, aAnswer);
        },
        aRequest.fTotalTimeout, aRequest.fAbort, aResponse);
  }

  static int TimeoutMs(std::chrono::milliseconds aTimeout) {
    return static_cast<int>(std::clamp<int64_t>(aTimeout.count(), 0, std::numeric_limits<int>::max()));
  }

  // Sends the request and reads the whole answer.
  static DWORD Transfer(HINTERNET aRequestHandle, bool aSecure, const HttpRequest& aRequest, HttpResponse& aResponse) {
    std::wstring lHeaders;
    for (const auto& [lName, lValue] : aRequest.fHeaders) lHeaders += WideText(lName + ": " + lValue + "\r\n");
    if (!::WinHttpSendRequest(aRequestHandle, lHeaders.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : lHeaders.c_str(),
                              static_cast<DWORD>(lHeaders.size()), const_cast<char*>(aRequest.fBody.data()),
                              static_cast<DWORD>(aRequest.fBody.size()), static_cast<DWORD>(aRequest.fBody.size()), 0))
      return ::GetLastError();
    if (!::WinHttpReceiveResponse(aRequestHandle, nullptr)) return ::GetLastError();
    if (aSecure && !aRequest.fCaFile.empty() && !ChainsToCaFile(aRequestHandle, aRequest.fCaFile))
      return static_cast<DWORD>(ERROR_WINHTTP_SECURE_INVALID_CA);

    DWORD lStatus = 0, lSize = sizeof lStatus;
    if (!::WinHttpQueryHeaders(aRequestHandle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &lStatus, &lSize, WINHTTP_NO_HEADER_INDEX))
      return ::GetLastError();
    aResponse.fStatus = static_cast<int32_t>(lStatus);
    aResponse.fStatusText = QueryText(aRequestHandle, WINHTTP_QUERY_STATUS_TEXT);
    if (aResponse.fStatusText.empty()) aResponse.fStatusText = "HTTP " + std::to_string(lStatus);

    for (;;) {
      DWORD lAvailable = 0;
      if (!::WinHttpQueryDataAvailable(aRequestHandle, &lAvailable)) return ::GetLastError();
      if (lAvailable == 0) return ERROR_SUCCESS;
      const size_t lOld = aResponse.fBody.size();
      if (lAvailable > aRequest.fMaxBodyBytes - lOld) return kBodyTooLarge;
      aResponse.fBody.resize(lOld + lAvailable);
      DWORD lRead = 0;
      if (!::WinHttpReadData(aRequestHandle, aResponse.fBody.data() + lOld, lAvailable, &lRead))
        return ::GetLastError();
      aResponse.fBody.resize(lOld + lRead);
    }
  }

  static std::string QueryText(HINTERNET aRequest, DWORD aQuery) {
    // The first query passes no buffer and only learns the size in bytes; it stays 0 when there is
    // no such header.
    DWORD lBytes = 0;
    ::WinHttpQueryHeaders(aRequest, aQuery, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &lBytes,
                          WINHTTP_NO_HEADER_INDEX);
    if (lBytes == 0) return {};
    std::wstring lText(lBytes / sizeof(wchar_t), L'\0');
    if (!::WinHttpQueryHeaders(aRequest, aQuery, WINHTTP_HEADER_NAME_BY_INDEX, lText.data(), &lBytes,
                               WINHTTP_NO_HEADER_INDEX))
      return {};
    // The first count includes the terminating null, the second does not: "Not Found" asks for 20
    // bytes and then reports 18, so the text shrinks from 10 to 9 characters.
    lText.resize(lBytes / sizeof(wchar_t));
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(lText.data()), lText.size()));
  }

  WinHttpHandle fSession;
};

}  // namespace

// Each call makes a transport with a session of its own, so connections are reused only within one
// transport.
std::unique_ptr<IHttpTransport> NewSystemHttpTransport() { return std::make_unique<WinHttpTransport>(); }

}  // namespace promoe
