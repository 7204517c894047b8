/*
 * Replaces the network in tests: a test queues answers in fAnswers, runs the code that sends, then
 * examines fRequests. Each Send takes the front answer whatever was asked, so answers must be
 * queued in the order of the calls. There is no lock, so Send and the test's reads must not
 * overlap across threads.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/IHttpTransport.h"

namespace promoe {

// Records every request and answers from a script; an exhausted script answers a transport failure.
class FakeHttpTransport : public IHttpTransport {
 public:
  HttpResponse Send(const HttpRequest& aRequest) override {
    fRequests.push_back(aRequest);
    // The request is already recorded, so one left without an answer still counts.
    if (fAnswers.empty()) return Failure("no answer scripted");
    HttpResponse lAnswer = fAnswers.front();
    fAnswers.pop_front();
    return lAnswer;
  }

  static HttpResponse Answer(int32_t aStatus, std::string aBody, std::string aStatusText = "OK") {
    HttpResponse lAnswer;
    lAnswer.fStatus = aStatus;
    lAnswer.fStatusText = std::move(aStatusText);
    lAnswer.fBody = std::move(aBody);
    return lAnswer;
  }
  static HttpResponse Failure(std::string aError) {
    HttpResponse lAnswer;
    lAnswer.fErrorText = std::move(aError);
    return lAnswer;
  }

  // Names match with case; at() throws when there was no such request.
  std::string Header(size_t aRequest, const std::string& aName) const {
    for (const auto& [lName, lValue] : fRequests.at(aRequest).fHeaders) {
      if (lName == aName) return lValue;
    }
    return "<none>";
  }

  std::deque<HttpResponse> fAnswers;
  std::vector<HttpRequest> fRequests;
};

}  // namespace promoe
