/*
 * Keeps the open connections, their subscriptions and the received frames behind one mutex, and
 * sends text out to the connections. Received records a frame and applies it to the subscriptions
 * of its sender. Push, PushText and DropAll take a snapshot through Live and act on it once the
 * lock is released. The table holds weak pointers, so it does not keep a connection alive, and an
 * entry stays until Remove is called with the id that Add returned.
 */
#include "PushHub.h"

#include "CaseFold.h"

namespace promoe::sim {

namespace {

constexpr const char* kRegister = "WSregister";
constexpr const char* kDeregister = "WSderegister";

// Gives the text at envelope.method, or an empty string when any step on the way is absent or of
// another type. A frame that was not valid JSON is not an object either, so it also ends up here
// as empty.
std::string EnvelopeMethod(const nlohmann::json& aMessage) {
  if (!aMessage.is_object()) return {};
  const auto lEnvelope = aMessage.find("envelope");
  if (lEnvelope == aMessage.end() || !lEnvelope->is_object()) return {};
  const auto lMethod = lEnvelope->find("method");
  return lMethod != lEnvelope->end() && lMethod->is_string() ? lMethod->get<std::string>() : std::string();
}

}  // namespace

uint64_t PushHub::Add(std::weak_ptr<PushConnection> aConnection, std::string aEnvironment) {
  std::lock_guard lLock(fMutex);
  const uint64_t lId = fNextId++;
  fConnections[lId] = {std::move(aConnection), std::move(aEnvironment), {}};
  return lId;
}

void PushHub::Remove(uint64_t aId) {
  std::lock_guard lLock(fMutex);
  fConnections.erase(aId);
}

void PushHub::Received(uint64_t aId, const std::string& aText) {
  // With exceptions switched off, a frame that is not JSON yields a discarded value instead of
  // throwing, so it can still be recorded below.
  const nlohmann::json lMessage = nlohmann::json::parse(aText, nullptr, false);
  const std::string lMethod = EnvelopeMethod(lMessage);
  const bool lRegister = lMethod == kRegister;
  const bool lRegistration = lRegister || lMethod == kDeregister;
  std::string lEnvironment;
  {
    std::lock_guard lLock(fMutex);
    // Recorded before the connection is looked up, so a frame for an id already removed still
    // appears among the messages, although it changes no subscription and does not reach the
    // journal.
    fMessages.push_back({aId, lMethod, aText});
    const auto lConnection = fConnections.find(aId);
    if (lConnection == fConnections.end()) return;
    lEnvironment = lConnection->second.fEnvironment;
    // The recipients sit under a member named like the method: {"envelope": {"method":
    // "WSregister"}, "WSregister": {"container": "c1", "services": [{"id": "s1"}]}}.
    const auto lRecipients = lRegistration ? lMessage.find(lMethod) : lMessage.end();
    if (lRegistration && lRecipients != lMessage.end() && lRecipients->is_object()) {
      const std::string lContainer = lRecipients->value("container", std::string());
      const auto lServices = lRecipients->find("services");
      if (lServices != lRecipients->end() && lServices->is_array()) {
        for (const auto& lService : *lServices) {
          const std::string lId = lService.is_object() ? lService.value("id", std::string()) : std::string();
          if (lRegister) {
            // The folded id is the key, so registering "Abc" and then "ABC" leaves one
            // subscription, with the id and container of the second.
            lConnection->second.fServices[Fold(lId)] = {lId, lContainer};
          } else {
            lConnection->second.fServices.erase(Fold(lId));
          }
        }
      }
    }
  }
  // Written after the block has released fMutex, which is why the environment was copied out of
  // the table first.
  if (lRegistration) fJournal.Add({"WS", "/" + lEnvironment + "/ws", lMethod, "", aText, 101});
}

// With aContainers null, every live connection is returned and aService is ignored. Otherwise only
// subscribers are returned, and aContainers[i] belongs to the connection at position i of the
// result.
std::vector<std::shared_ptr<PushConnection>> PushHub::Live(std::vector<std::string>* aContainers,
                                                           const std::string& aService) const {
  std::vector<std::shared_ptr<PushConnection>> lLive;
  std::lock_guard lLock(fMutex);
  for (const auto& [lId, lConnection] : fConnections) {
    // The shared pointer keeps the connection alive until the caller has finished with it. An
    // expired one is skipped here but its entry is left in the table.
    auto lShared = lConnection.fConnection.lock();
    if (!lShared) continue;
    if (aContainers != nullptr) {
      const auto lService = lConnection.fServices.find(Fold(aService));
      if (lService == lConnection.fServices.end()) continue;
      aContainers->push_back(lService->second.fContainer);
    }
    lLive.push_back(std::move(lShared));
  }
  return lLive;
}

size_t PushHub::Push(const ReloadNotification& aNotification) {
  std::vector<std::string> lContainers;
  const auto lLive = Live(&lContainers, aNotification.fService);
  // Live has released fMutex by now, so a Send that calls back into the hub does not deadlock on
  // it.
  for (size_t i = 0; i < lLive.size(); ++i) lLive[i]->Send(ReloadMessageText(aNotification, lContainers[i]));
  return lLive.size();
}

size_t PushHub::PushText(const std::string& aText) {
  const auto lLive = Live(nullptr, {});
  for (const auto& lConnection : lLive) lConnection->Send(aText);
  return lLive.size();
}

size_t PushHub::DropAll() {
  const auto lLive = Live(nullptr, {});
  for (const auto& lConnection : lLive) lConnection->Drop();
  return lLive.size();
}

void PushHub::ClearMessages() {
  std::lock_guard lLock(fMutex);
  fMessages.clear();
}

nlohmann::ordered_json PushHub::ToJson() const {
  using Json = nlohmann::ordered_json;
  // Held for the whole copy, so connections and messages show the same moment.
  std::lock_guard lLock(fMutex);
  Json lConnections = Json::array();
  for (const auto& [lId, lConnection] : fConnections) {
    Json lServices = Json::array();
    for (const auto& [lFolded, lService] : lConnection.fServices) {
      lServices.push_back({{"id", lService.fId}, {"container", lService.fContainer}});
    }
    lConnections.push_back(
        {{"id", lId}, {"environment", lConnection.fEnvironment}, {"services", std::move(lServices)}});
  }
  Json lMessages = Json::array();
  for (const Message& lMessage : fMessages) {
    lMessages.push_back({{"connection", lMessage.fConnection}, {"method", lMessage.fMethod}, {"text", lMessage.fText}});
  }
  Json lResult = Json::object();
  lResult["connections"] = std::move(lConnections);
  lResult["messages"] = std::move(lMessages);
  return lResult;
}

}  // namespace promoe::sim
