#include "support/PlatformSimProcess.h"

#include <stdexcept>
#include <thread>

#include "platform/SystemHttpTransport.h"

namespace promoe::test {

PlatformSimChildProcess::PlatformSimChildProcess(const std::filesystem::path& aDataDirectory, const std::string& aToken,
                                                 unsigned short aPort)
    : fProcess({"--data", aDataDirectory.string(), "--token", aToken, "--port", std::to_string(aPort)}) {
  if (Port() == 0) throw std::runtime_error("platform-sim did not start: " + fProcess.FirstLine());
}

std::string PlatformSimChildProcess::Admin(const std::string& aMethod, const std::string& aPath,
                                           const std::string& aBody) const {
  const auto lTransport = NewSystemHttpTransport();
  HttpRequest lRequest;
  lRequest.fMethod = aMethod;
  lRequest.fUrl = Url() + aPath;
  lRequest.fBody = aBody;
  lRequest.fHeaders = {{"Content-Type", "application/json"}};
  const HttpResponse lAnswer = lTransport->Send(lRequest);
  if (lAnswer.fStatus != 200)
    throw std::runtime_error("admin " + aPath + " failed: " + std::to_string(lAnswer.fStatus) + " " +
                             lAnswer.fErrorText + lAnswer.fBody);
  return lAnswer.fBody;
}

void PlatformSimChildProcess::Fault(const std::string& aKind, const std::string& aTarget, int aMilliseconds) const {
  Admin("POST", "/_admin/fault", nlohmann::json{{"kind", aKind}, {"target", aTarget}, {"ms", aMilliseconds}}.dump());
}

void PlatformSimChildProcess::Reset() const { Admin("POST", "/_admin/reset", ""); }

void PlatformSimChildProcess::LoadData(const std::filesystem::path& aDataDirectory) const {
  Admin("POST", "/_admin/data", nlohmann::json{{"dir", aDataDirectory.string()}}.dump());
}

nlohmann::json PlatformSimChildProcess::Journal() const {
  return nlohmann::json::parse(Admin("GET", "/_admin/journal", ""));
}

std::vector<nlohmann::json> PlatformSimChildProcess::Requests(const std::string& aText) const {
  std::vector<nlohmann::json> lFound;
  for (const nlohmann::json& lEntry : Journal())
    if (lEntry.value("target", "").find(aText) != std::string::npos ||
        lEntry.value("body", "").find(aText) != std::string::npos)
      lFound.push_back(lEntry);
  return lFound;
}

std::vector<std::string> PlatformSimChildProcess::Records(const std::string& aCommand,
                                                          const std::string& aClass) const {
  std::vector<std::string> lBodies;
  for (const nlohmann::json& lEntry : Journal())
    if (lEntry.value("command", "") == aCommand && lEntry.value("class", "") == aClass)
      lBodies.push_back(lEntry.value("body", ""));
  return lBodies;
}

nlohmann::json PlatformSimChildProcess::WebSocketState() const {
  return nlohmann::json::parse(Admin("GET", "/_admin/ws", ""));
}

std::vector<nlohmann::json> PlatformSimChildProcess::Received(const std::string& aMethod) const {
  std::vector<nlohmann::json> lFrames;
  const nlohmann::json lState = WebSocketState();
  for (const auto& lMessage : lState["messages"])
    if (lMessage["method"] == aMethod) lFrames.push_back(nlohmann::json::parse(lMessage["text"].get<std::string>()));
  return lFrames;
}

size_t PlatformSimChildProcess::Push(const std::string& aBody) const {
  return nlohmann::json::parse(Admin("POST", "/_admin/push", aBody))["data"]["delivered"].get<size_t>();
}

void PlatformSimChildProcess::PushReload(const std::string& aService, const std::vector<std::string>& aStores,
                                         int aRandomDelay) const {
  Push(nlohmann::json{{"service", aService}, {"stores", aStores}, {"randomDelay", aRandomDelay}}.dump());
}

void PlatformSimChildProcess::Drop() const { Admin("POST", "/_admin/drop", ""); }

bool WaitUntil(const std::function<bool()>& aCondition, std::chrono::milliseconds aLimit) {
  const auto lDeadline = std::chrono::steady_clock::now() + aLimit;
  // The condition is tested before the clock, so a limit of 0 still tests it once, and it is
  // tested again after the last sleep. With a limit of 50 ms the tests fall at about 0, 20, 40 and
  // 60 ms.
  while (!aCondition()) {
    if (std::chrono::steady_clock::now() >= lDeadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace promoe::test
