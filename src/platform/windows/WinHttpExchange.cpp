#include "platform/windows/WinHttpExchange.h"

#include <winhttp.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace promoe {

namespace {

constexpr auto kCheckInterval = std::chrono::milliseconds(100);

// Shared by the caller and the exchange's thread; the last of the two frees it.
struct HttpExchange {
  std::function<DWORD(HttpResponse&)> fTransfer;
  HMODULE fModule = nullptr;  // the library, held loaded by the thread
  std::mutex fLock;
  std::condition_variable fEnded;
  bool fDone = false;            // guarded by fLock
  DWORD fError = ERROR_SUCCESS;  // guarded by fLock
  HttpResponse fResponse;        // guarded by fLock
};

DWORD Transfer(HttpExchange& aExchange, HttpResponse& aResponse) noexcept {
  try {
    return aExchange.fTransfer(aResponse);
  } catch (...) {
    return ERROR_OUTOFMEMORY;
  }
}

DWORD WINAPI ExchangeThread(void* aHeld) {
  std::shared_ptr<HttpExchange> lExchange = std::move(*static_cast<std::shared_ptr<HttpExchange>*>(aHeld));
  delete static_cast<std::shared_ptr<HttpExchange>*>(aHeld);
  HttpResponse lResponse;
  const DWORD lError = Transfer(*lExchange, lResponse);
  const HMODULE lModule = lExchange->fModule;
  {
    std::lock_guard lGuard(lExchange->fLock);
    lExchange->fResponse = std::move(lResponse);
    lExchange->fError = lError;
    lExchange->fDone = true;
    lExchange->fEnded.notify_all();
  }
  lExchange.reset();
  if (lModule) ::FreeLibraryAndExitThread(lModule, 0);
  return 0;
}

}  // namespace

DWORD RunBoundedExchange(std::function<DWORD(HttpResponse& aResponse)> aTransfer, std::chrono::milliseconds aBound,
                         const std::function<bool()>& aAbort, HttpResponse& aResponse) {
  auto lExchange = std::make_shared<HttpExchange>();
  lExchange->fTransfer = std::move(aTransfer);
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ExchangeThread),
                            &lExchange->fModule))
    lExchange->fModule = nullptr;
  auto* lHeld = new std::shared_ptr<HttpExchange>(lExchange);
  const HANDLE lThread = ::CreateThread(nullptr, 0, ExchangeThread, lHeld, 0, nullptr);
  if (!lThread) {
    // Without a thread of its own the exchange keeps the bounds of its steps.
    delete lHeld;
    if (lExchange->fModule) ::FreeLibrary(lExchange->fModule);
    return Transfer(*lExchange, aResponse);
  }
  ::CloseHandle(lThread);

  const auto lDeadline = std::chrono::steady_clock::now() + aBound;
  std::unique_lock lGuard(lExchange->fLock);
  for (;;) {
    if (lExchange->fEnded.wait_for(lGuard, kCheckInterval, [&lExchange] { return lExchange->fDone; })) {
      aResponse = std::move(lExchange->fResponse);
      return lExchange->fError;
    }
    if (std::chrono::steady_clock::now() >= lDeadline) return static_cast<DWORD>(ERROR_WINHTTP_TIMEOUT);
    lGuard.unlock();
    const bool lAborted = aAbort && aAbort();
    lGuard.lock();
    if (lAborted && !lExchange->fDone) return static_cast<DWORD>(ERROR_WINHTTP_OPERATION_CANCELLED);
  }
}

}  // namespace promoe
