/*
 * Builds the JSON texts for the notification server. Both public functions put an envelope first
 * and a member named after the method second. They differ in where the recipients stand: under the
 * method member for a registration, inside the envelope for an application message. The ordered
 * JSON type keeps members as inserted, so the order of the statements is the order in the text.
 */
#include "push/WssMessages.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/Guid.h"
#include "platform/tZR_Json.h"

namespace promoe {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kNilUuid = "00000000-0000-0000-0000-000000000000";
constexpr int kRegistrationLifetimeSeconds = 120 * 60;

std::string NewMessageId() {
  const std::string lGuid = NewGuidText();
  // Drops the first and last character, the braces around the GUID text: 38 characters become 36.
  return lGuid.substr(1, lGuid.size() - 2);
}

// {"container", "services": [{"id", "attributes": [{"name", "values": [...]}]}]}
Json RecipientsObject(const kWssSubscriberInfo& aSubscriberInfo) {
  Json lServices = Json::array();
  for (const auto& [lId, lService] : aSubscriberInfo.Services()) {
    // Started as an explicit array so that a service without attributes is written as [], where a
    // default Json would be written as null.
    Json lAttributes = Json::array();
    for (const auto& [lName, lAttribute] : lService.fAttributes) {
      lAttributes.push_back({{"name", lAttribute.fName}, {"values", lAttribute.fValues}});
    }
    lServices.push_back({{"id", lService.fId}, {"attributes", std::move(lAttributes)}});
  }
  return {{"container", aSubscriberInfo.Container()}, {"services", std::move(lServices)}};
}

std::string AsciiText(Json aMessage) {
  tZR_Json lJson;
  lJson.SetJSON(std::move(aMessage));
  return lJson.Text();
}

}  // namespace

std::string RegistrationMessage(const std::string& aMethod, const kWssSubscriberInfo& aSubscriberInfo, DateTime aNow) {
  Json lEnvelope = {{"authtoken", kNilUuid},
                    {"messageid", NewMessageId()},
                    {"recipients", nullptr},
                    {"created", FormatPlatformDateTime(aNow)},
                    {"expireon", FormatPlatformDateTime(aNow.AddSeconds(kRegistrationLifetimeSeconds))},
                    {"deliveryconfirmation", true},
                    {"method", aMethod}};
  Json lMessage = Json::object();
  lMessage["envelope"] = std::move(lEnvelope);
  lMessage[aMethod] = RecipientsObject(aSubscriberInfo);
  return AsciiText(std::move(lMessage));
}

std::string ApplicationMessage(const kWssSubscriberInfo& aSubscriberInfo, const std::string& aMethod,
                               const std::string& aJSONBody, int32_t aDuration, DateTime aNow) {
  // With exceptions off, bad input yields a discarded value, which the next line turns into
  // std::invalid_argument before any part of the message is built.
  Json lBody = Json::parse(aJSONBody, nullptr, false);
  if (lBody.is_discarded()) throw std::invalid_argument("The packet body is not JSON: " + aJSONBody);
  Json lEnvelope = {{"authtoken", kNilUuid},
                    {"messageid", NewMessageId()},
                    {"created", FormatPlatformDateTime(aNow)},
                    {"expireon", FormatPlatformDateTime(aNow.AddSeconds(aDuration))},
                    {"deliveryconfirmation", true},
                    {"method", aMethod},
                    {"recipients", RecipientsObject(aSubscriberInfo)}};
  Json lMessage = Json::object();
  lMessage["envelope"] = std::move(lEnvelope);
  lMessage[aMethod] = std::move(lBody);
  return AsciiText(std::move(lMessage));
}

}  // namespace promoe
