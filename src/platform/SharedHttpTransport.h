#pragma once

#include <memory>
#include <utility>

#include "platform/IHttpTransport.h"

namespace promoe {

// One transport under several clients: each client owns a handle like this, and the transport (with
// its open connections) lives as long as the last of them.
class SharedHttpTransport : public IHttpTransport {
 public:
  explicit SharedHttpTransport(std::shared_ptr<IHttpTransport> aTransport) : fTransport(std::move(aTransport)) {}

  HttpResponse Send(const HttpRequest& aRequest) override { return fTransport->Send(aRequest); }

 private:
  const std::shared_ptr<IHttpTransport> fTransport;
};

}  // namespace promoe
