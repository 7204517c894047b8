#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace promoe::sim {

// One HTTP request as the simulator's logic sees it, apart from the transport.
struct SimRequest {
  std::string fMethod;         // "GET", "POST", ...
  std::string fTarget;         // as sent: path and query, percent-encoded
  std::string fAuthorization;  // the Authorization header, empty when absent
  std::string fBody;
};

// How the transport delivers an answer; the fault kinds that act on the connection choose the last two.
enum class Delivery {
  kNormal,
  kCloseWithoutAnswer,  // read the request, then close the connection
  kTruncate,            // send the header with the full length and half the body, then close
};

struct SimResponse {
  int fStatus = 200;
  std::string fBody;
  Delivery fDelivery = Delivery::kNormal;
  int fDelayMs = 0;  // wait this long before answering
};

// The platform's answer forms: {"success": true, "data": ...} and
// {"success": false, "error": {"message": ..., "code": ...}}.
SimResponse SuccessAnswer(const nlohmann::ordered_json& aData);
SimResponse SuccessAnswerWithoutData();
SimResponse ErrorAnswer(int aStatus, const std::string& aMessage, int aCode);

}  // namespace promoe::sim
