#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/IHttpTransport.h"

namespace promoe {

// libcurl under the platform client. TLS peers are verified against the system store (plus the
// request's CA file when given). Handles are kept in a small pool and reused, so consecutive requests
// to the platform share their connections, and requests from several threads run side by side, each
// on a handle of its own.
class CurlHttpTransport : public IHttpTransport {
 public:
  CurlHttpTransport();
  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  HttpResponse Send(const HttpRequest& aRequest) override;

 private:
  struct Handle;
  std::unique_ptr<Handle> TakeHandle();
  void ReturnHandle(std::unique_ptr<Handle> aHandle);

  std::mutex fMutex;
  std::vector<std::unique_ptr<Handle>> fIdle;  // guarded by fMutex
};

}  // namespace promoe
