/*
 * Routes test-hook requests to the part of the simulator they control: journal, faults, push
 * service or dataset. AnswerAdmin is one chain of tests on action and method, so a known action
 * sent with the wrong method ends in the same 404 as an unknown one. Exceptions thrown while a
 * body is read or an action carried out become a 400 answer with their text.
 */
#include "AdminEndpoint.h"

#include <stdexcept>

#include "PlatformSimulator.h"
#include "ReloadNotification.h"

namespace promoe::sim {

namespace {

// An empty body counts as {}, so a hook whose members are optional can be called without one.
nlohmann::json BodyObject(const SimRequest& aRequest) {
  if (aRequest.fBody.empty()) return nlohmann::json::object();
  // With exceptions off, a failed parse returns a discarded value, which the object test below
  // refuses as well.
  auto lBody = nlohmann::json::parse(aRequest.fBody, nullptr, false);
  if (!lBody.is_object()) throw std::invalid_argument("the body must be a JSON object");
  return lBody;
}

}  // namespace

SimResponse AnswerAdmin(PlatformSimulator& aSimulator, const SimRequest& aRequest, const RequestTarget& aTarget) {
  const std::string lAction = aTarget.fSegments.size() == 2 ? aTarget.fSegments[1] : "";
  const bool lPost = aRequest.fMethod == "POST";
  try {
    if (lAction == "journal" && aRequest.fMethod == "GET") return {200, aSimulator.RequestJournal().ToJson().dump()};
    if (lAction == "fault" && lPost) {
      aSimulator.Faults().Set(FaultFromJson(BodyObject(aRequest)));
      return SuccessAnswerWithoutData();
    }
    if (lAction == "reset" && lPost) {
      aSimulator.Reset();
      return SuccessAnswerWithoutData();
    }
    if (lAction == "ws" && aRequest.fMethod == "GET") return {200, aSimulator.Push().ToJson().dump()};
    if (lAction == "push" && lPost) {
      // A JSON object naming a service is a reload notification to build; any other body goes out as it stands.
      const auto lBody = nlohmann::json::parse(aRequest.fBody, nullptr, false);
      // Text that does not parse is no object either, so it is pushed raw instead of being
      // refused.
      const size_t lDelivered = lBody.is_object() && lBody.contains("service")
                                    ? aSimulator.Push().Push(ReloadNotificationFromJson(lBody))
                                    : aSimulator.Push().PushText(aRequest.fBody);
      return SuccessAnswer({{"delivered", lDelivered}});
    }
    if (lAction == "drop" && lPost) return SuccessAnswer({{"dropped", aSimulator.Push().DropAll()}});
    if (lAction == "data" && lPost) {
      const nlohmann::json lBody = BodyObject(aRequest);
      const std::string lDirectory = lBody.value("dir", std::string());
      return SuccessAnswer({{"classes", aSimulator.ReloadData(lDirectory)}});
    }
  } catch (const std::exception& e) {
    return ErrorAnswer(400, e.what(), 400);
  }
  return ErrorAnswer(404, "Not found: " + aTarget.fDecoded, 404);
}

}  // namespace promoe::sim
