#include "platform/linux/CurlHttpTransport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "platform/SystemHttpTransport.h"

namespace promoe {

namespace {

// Global initialization has to come before the first easy handle and happen once, even when
// several threads create transports at the same time.
void EnsureCurlInitialized() {
  static std::once_flag lOnce;
  std::call_once(lOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
  HttpResponse& fResponse;
  size_t fMaxBytes;
  bool fTooLarge = false;
};

// Answering fewer bytes than given makes libcurl end the transfer with CURLE_WRITE_ERROR.
size_t OnBody(char* aData, size_t aSize, size_t aCount, void* aUser) {
  auto* lSink = static_cast<BodySink*>(aUser);
  const size_t lBytes = aSize * aCount;
  if (lBytes > lSink->fMaxBytes - lSink->fResponse.fBody.size()) {
    lSink->fTooLarge = true;
    return 0;
  }
  lSink->fResponse.fBody.append(aData, lBytes);
  return lBytes;
}

// The reason phrase comes from the last status line ("HTTP/1.1 404 Not Found"); HTTP/2 has none.
size_t OnHeader(char* aData, size_t aSize, size_t aCount, void* aUser) {
  std::string_view lLine(aData, aSize * aCount);
  if (lLine.starts_with("HTTP/")) {
    auto* lResponse = static_cast<HttpResponse*>(aUser);
    // One transfer can bring several status lines, for instance an interim 100 before the final
    // one, so an earlier phrase must not survive.
    lResponse->fStatusText.clear();
    // In "HTTP/1.1 404 Not Found" the blanks are at 8 and 12, so the phrase starts at 13.
    size_t lCode = lLine.find(' ');
    size_t lReason = lCode == std::string_view::npos ? lCode : lLine.find(' ', lCode + 1);
    if (lReason != std::string_view::npos) {
      std::string_view lText = lLine.substr(lReason + 1);
      while (!lText.empty() && (lText.back() == '\r' || lText.back() == '\n')) lText.remove_suffix(1);
      lResponse->fStatusText = lText;
    }
  }
  return aSize * aCount;
}

// Adds the CA file to the certificates of the system store instead of replacing them.
CURLcode AddCaFile(CURL*, void* aSslContext, void* aCaFile) {
  X509_STORE* lStore = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(aSslContext));
  return X509_STORE_load_file(lStore, static_cast<const char*>(aCaFile)) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

struct SlistDeleter {
  void operator()(curl_slist* aList) const { curl_slist_free_all(aList); }
};

}  // namespace

// An easy handle with the multi handle that runs it. The connection cache belongs to the multi
// handle, so the two stay together for the life of the pair.
struct CurlHttpTransport::Handle {
  CURL* fCurl = nullptr;
  CURLM* fMulti = nullptr;
  Handle() : fCurl(curl_easy_init()), fMulti(curl_multi_init()) {
    if (!fCurl || !fMulti) {
      Release();
      throw std::runtime_error("curl_easy_init failed");
    }
  }
  ~Handle() { Release(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  // Runs the transfer set up on fCurl. aAbort is asked at least every 100 ms, whatever the peer does,
  // so the owner of a request can end it at once; a true answer ends it with CURLE_ABORTED_BY_CALLBACK.
  CURLcode Perform(const std::function<bool()>& aAbort) {
    constexpr int kAbortCheckMs = 100;
    if (curl_multi_add_handle(fMulti, fCurl) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode lResult = CURLE_FAILED_INIT;
    for (;;) {
      int lRunning = 0;
      if (curl_multi_perform(fMulti, &lRunning) != CURLM_OK) break;
      if (lRunning == 0) {
        int lQueued = 0;
        const CURLMsg* lMessage = curl_multi_info_read(fMulti, &lQueued);
        if (lMessage && lMessage->msg == CURLMSG_DONE) lResult = lMessage->data.result;
        break;
      }
      if (aAbort && aAbort()) {
        lResult = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      if (curl_multi_poll(fMulti, nullptr, 0, kAbortCheckMs, nullptr) != CURLM_OK) break;
    }
    curl_multi_remove_handle(fMulti, fCurl);
    return lResult;
  }

 private:
  void Release() {
    if (fMulti) curl_multi_cleanup(fMulti);
    if (fCurl) curl_easy_cleanup(fCurl);
  }
};

CurlHttpTransport::CurlHttpTransport() {
  EnsureCurlInitialized();
  fIdle.push_back(std::make_unique<Handle>());
}

// Defined here because destroying the unique_ptr needs the complete Handle type, which the header
// only declares.
CurlHttpTransport::~CurlHttpTransport() = default;

std::unique_ptr<CurlHttpTransport::Handle> CurlHttpTransport::TakeHandle() {
  {
    std::lock_guard lLock(fMutex);
    if (!fIdle.empty()) {
      std::unique_ptr<Handle> lHandle = std::move(fIdle.back());
      fIdle.pop_back();
      return lHandle;
    }
  }
  return std::make_unique<Handle>();
}

// A few idle handles are enough for the tills of one store; more would only hold open connections.
void CurlHttpTransport::ReturnHandle(std::unique_ptr<Handle> aHandle) {
  constexpr size_t kMostIdleHandles = 8;
  std::lock_guard lLock(fMutex);
  if (fIdle.size() < kMostIdleHandles) fIdle.push_back(std::move(aHandle));
}

HttpResponse CurlHttpTransport::Send(const HttpRequest& aRequest) {
  std::unique_ptr<Handle> lHandle = TakeHandle();
  CURL* lCurl = lHandle->fCurl;
  // The connections stay with the handle's multi handle, so the next request reuses an open one.
  curl_easy_reset(lCurl);

  HttpResponse lResponse;
  std::unique_ptr<curl_slist, SlistDeleter> lHeaders;
  auto lAddHeader = [&lHeaders](const std::string& aLine) {
    curl_slist* lList = curl_slist_append(lHeaders.get(), aLine.c_str());
    if (!lList) throw std::bad_alloc();
    if (!lHeaders) lHeaders.reset(lList);  // later appends return the same head
  };
  for (const auto& [lName, lValue] : aRequest.fHeaders) lAddHeader(lName + ": " + lValue);
  // Large bodies would otherwise wait for a "100 Continue" that some servers never send.
  lAddHeader("Expect:");

  char lErrorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(lCurl, CURLOPT_URL, aRequest.fUrl.c_str());
  curl_easy_setopt(lCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(lCurl, CURLOPT_ERRORBUFFER, lErrorBuffer);
  curl_easy_setopt(lCurl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(aRequest.fConnectTimeout.count()));
  curl_easy_setopt(lCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(aRequest.fTotalTimeout.count()));
  curl_easy_setopt(lCurl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(lCurl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!aRequest.fCaFile.empty()) {
    curl_easy_setopt(lCurl, CURLOPT_SSL_CTX_FUNCTION, AddCaFile);
    curl_easy_setopt(lCurl, CURLOPT_SSL_CTX_DATA, aRequest.fCaFile.c_str());
  }
  curl_easy_setopt(lCurl, CURLOPT_HTTPHEADER, lHeaders.get());
  if (aRequest.fMethod == "GET") {
    curl_easy_setopt(lCurl, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(lCurl, CURLOPT_POST, 1L);
    curl_easy_setopt(lCurl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(aRequest.fBody.size()));
    curl_easy_setopt(lCurl, CURLOPT_POSTFIELDS, aRequest.fBody.data());
    if (aRequest.fMethod != "POST") curl_easy_setopt(lCurl, CURLOPT_CUSTOMREQUEST, aRequest.fMethod.c_str());
  }
  BodySink lBody{lResponse, aRequest.fMaxBodyBytes};
  curl_easy_setopt(lCurl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(lCurl, CURLOPT_WRITEDATA, &lBody);
  curl_easy_setopt(lCurl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(lCurl, CURLOPT_HEADERDATA, &lResponse);

  const CURLcode lResult = lHandle->Perform(aRequest.fAbort);
  long lStatus = 0;
  if (lResult == CURLE_OK) curl_easy_getinfo(lCurl, CURLINFO_RESPONSE_CODE, &lStatus);
  curl_easy_setopt(lCurl, CURLOPT_ERRORBUFFER, nullptr);
  ReturnHandle(std::move(lHandle));
  if (lResult != CURLE_OK) {
    lResponse.fStatus = 0;
    lResponse.fBody.clear();
    lResponse.fBodyTooLarge = lBody.fTooLarge;
    lResponse.fErrorText = lBody.fTooLarge   ? BodyTooLargeText(aRequest.fMaxBodyBytes)
                           : lErrorBuffer[0] ? lErrorBuffer
                                             : curl_easy_strerror(lResult);
    return lResponse;
  }
  lResponse.fStatus = static_cast<int32_t>(lStatus);
  if (lResponse.fStatusText.empty()) lResponse.fStatusText = "HTTP " + std::to_string(lStatus);
  return lResponse;
}

std::unique_ptr<IHttpTransport> NewSystemHttpTransport() { return std::make_unique<CurlHttpTransport>(); }

}  // namespace promoe
