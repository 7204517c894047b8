/*
 * Turns an admin request into a notification, and a notification into the JSON text for the
 * subscribers. ReloadNotificationFromJson checks the service and the stores and marks what is
 * absent with null or empty values. ReloadMessageText acts on those marks: an empty id is replaced
 * by a random one, and a null delay leaves out the service member. The random generator, one for
 * each thread, is the only state that outlasts a call.
 */
#include "ReloadNotification.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "CaseFold.h"
#include "IsoMoment.h"

namespace promoe::sim {

namespace {

std::string NewMessageId() {
  static thread_local std::mt19937_64 sRandom{std::random_device{}()};
  const uint64_t lHigh = sRandom();
  const uint64_t lLow = sRandom();
  char lText[40];
  // The fixed 4 and the 0x8000 give the form of a random (version 4) UUID: 14 random bits under
  // 0x8000 put the fourth group between 8000 and BFFF. The 36 characters and the closing null fit
  // into lText.
  std::snprintf(lText, sizeof lText, "%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(lHigh >> 32),
                static_cast<unsigned>((lHigh >> 16) & 0xFFFF), static_cast<unsigned>(lHigh & 0x0FFF),
                static_cast<unsigned>(0x8000 | ((lLow >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(lLow & 0xFFFFFFFFFFFFULL));
  return lText;
}

}  // namespace

ReloadNotification ReloadNotificationFromJson(const nlohmann::json& aBody) {
  ReloadNotification lNotification;
  // For a body that is not an object find gives end(), so it is refused here, before the value()
  // calls below, which accept only objects.
  const auto lService = aBody.find("service");
  if (lService == aBody.end() || !lService->is_string()) throw std::invalid_argument("\"service\" must be a text");
  lNotification.fService = lService->get<std::string>();
  if (const auto lStores = aBody.find("stores"); lStores != aBody.end()) {
    if (!lStores->is_array()) throw std::invalid_argument("\"stores\" must be an array of texts");
    for (const auto& lStore : *lStores) {
      if (!lStore.is_string()) throw std::invalid_argument("\"stores\" must be an array of texts");
      lNotification.fStores.push_back(lStore.get<std::string>());
    }
  }
  lNotification.fRandomDelay = aBody.value("randomDelay", nlohmann::json());
  lNotification.fMessageId = aBody.value("messageId", std::string());
  return lNotification;
}

std::string ReloadMessageText(const ReloadNotification& aNotification, const std::string& aContainer) {
  using Json = nlohmann::ordered_json;
  // Read once, so that "expireon" counts from the same moment that "created" states.
  const auto lNow = std::chrono::system_clock::now();
  Json lAttributes = Json::array();
  // Without stores "values" is an empty array, not a missing member.
  lAttributes.push_back({{"name", "Store"}, {"values", aNotification.fStores}});
  Json lServices = Json::array();
  lServices.push_back({{"id", aNotification.fService}, {"attributes", std::move(lAttributes)}});
  Json lMessage = Json::object();
  lMessage["envelope"] = {{"authtoken", "00000000-0000-0000-0000-000000000000"},
                          {"messageid", aNotification.fMessageId.empty() ? NewMessageId() : aNotification.fMessageId},
                          {"created", LocalIso(lNow) + "Z"},
                          {"expireon", LocalIso(lNow + std::chrono::hours(2)) + "Z"},
                          {"deliveryconfirmation", true},
                          {"method", aNotification.fService},
                          {"recipients", {{"container", aContainer}, {"services", std::move(lServices)}}}};
  if (!aNotification.fRandomDelay.is_null()) {
    lMessage[Fold(aNotification.fService)] = {{"randomdelay", aNotification.fRandomDelay}};
  }
  return lMessage.dump();
}

}  // namespace promoe::sim
