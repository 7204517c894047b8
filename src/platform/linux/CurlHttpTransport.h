#pragma once

#include <memory>
#include <mutex>

#include "platform/IHttpTransport.h"

namespace promoe {

// libcurl under the platform client. TLS peers are verified against the system store (plus the
// request's CA file when given). One easy handle is kept and reused so consecutive requests to the
// platform share their connection; requests from several threads take turns on it.
class CurlHttpTransport : public IHttpTransport {
 public:
  CurlHttpTransport();
  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  HttpResponse Send(const HttpRequest& aRequest) override;

 private:
  struct Handle;
  std::mutex fMutex;
  std::unique_ptr<Handle> fHandle;  // guarded by fMutex
};

}  // namespace promoe
