#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace promoe::sim {

// A reload notification as the platform's notification service sends it to its subscribers.
struct ReloadNotification {
  std::string fService;              // "PromoEngineReload" or "PromoEngineTestReload"
  std::vector<std::string> fStores;  // recipients: the values of the attribute "Store"
  nlohmann::json fRandomDelay;       // number or text; null leaves the service member out of the message
  std::string fMessageId;            // empty: a new random one
};

// From the admin request {"service", "stores": [...], "randomDelay", "messageId"}. Throws std::invalid_argument
// when "service" is missing or not a text, or "stores" is not an array of texts.
ReloadNotification ReloadNotificationFromJson(const nlohmann::json& aBody);

// {"envelope": {"authtoken", "messageid", "created", "expireon", "deliveryconfirmation", "method": service,
//  "recipients": {"container", "services": [{"id": service, "attributes": [{"name": "Store", "values"}]}]}},
//  service in lower case: {"randomdelay": delay}}; dates are local time with a final "Z".
std::string ReloadMessageText(const ReloadNotification& aNotification, const std::string& aContainer);

}  // namespace promoe::sim
