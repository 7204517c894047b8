#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IHttpTransport.h"

namespace promoe {

// Answers the platform client's requests with the parts of one fuzz input, status 200 each, in turn
// and round again, so a call that makes several requests reads several answers. The parts are split at
// the byte kSeparator (0x1E, which no JSON text holds).
class FuzzHttpTransport : public IHttpTransport {
 public:
  static constexpr char kSeparator = '\x1e';

  explicit FuzzHttpTransport(std::string_view aInput) {
    for (size_t lStart = 0;;) {
      const size_t lEnd = aInput.find(kSeparator, lStart);
      fBodies.emplace_back(aInput.substr(lStart, lEnd - lStart));
      if (lEnd == std::string_view::npos) break;
      lStart = lEnd + 1;
    }
  }

  HttpResponse Send(const HttpRequest&) override {
    HttpResponse lAnswer;
    lAnswer.fStatus = 200;
    lAnswer.fStatusText = "OK";
    lAnswer.fBody = fBodies[fNext];
    fNext = (fNext + 1) % fBodies.size();
    return lAnswer;
  }

 private:
  std::vector<std::string> fBodies;
  size_t fNext = 0;
};

}  // namespace promoe
