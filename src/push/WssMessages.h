#pragma once

#include <cstdint>
#include <string>

#include "base/DateTime.h"
#include "push/kWssSubscriberInfo.h"

namespace promoe {

// The JSON texts the subscription client writes to the notification server. Every character below 32
// or above 127 is written as a \u escape. "created" and "expireon" are local time in the platform's
// form (ISO with milliseconds and a final "Z", not converted to UTC); "messageid" is a new random
// UUID, upper-case without braces; "authtoken" is the nil UUID.

// {"envelope": {authtoken, messageid, recipients: null, created, expireon (+120 minutes),
//  deliveryconfirmation: true, method: aMethod}, aMethod: recipients object}
// for aMethod "WSregister" or "WSderegister".
std::string RegistrationMessage(const std::string& aMethod, const kWssSubscriberInfo& aSubscriberInfo, DateTime aNow);

// {"envelope": {authtoken, messageid, created, expireon (+aDuration seconds), deliveryconfirmation: true,
//  method: aMethod, recipients: recipients object}, aMethod: the JSON value of aJSONBody}.
// Throws std::invalid_argument when aJSONBody is not JSON.
std::string ApplicationMessage(const kWssSubscriberInfo& aSubscriberInfo, const std::string& aMethod,
                               const std::string& aJSONBody, int32_t aDuration, DateTime aNow);

}  // namespace promoe
