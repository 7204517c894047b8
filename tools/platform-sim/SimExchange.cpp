/*
 * Builds the JSON answers for success and failure; ordered_json keeps "success" as the first
 * member, and delivery and delay stay at their defaults for the caller to change.
 */
#include "SimExchange.h"

namespace promoe::sim {

SimResponse SuccessAnswer(const nlohmann::ordered_json& aData) {
  nlohmann::ordered_json lBody = {{"success", true}};
  lBody["data"] = aData;
  return {200, lBody.dump()};
}

SimResponse SuccessAnswerWithoutData() { return {200, nlohmann::ordered_json({{"success", true}}).dump()}; }

SimResponse ErrorAnswer(int aStatus, const std::string& aMessage, int aCode) {
  nlohmann::ordered_json lBody = {{"success", false}};
  lBody["error"] = {{"message", aMessage}, {"code", aCode}};
  return {aStatus, lBody.dump()};
}

}  // namespace promoe::sim
