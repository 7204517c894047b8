#pragma once

#include <map>
#include <string>

#include "push/kWssServiceAttribute.h"

namespace promoe {

// One service of a subscription. Attributes are kept by name in ordinal order, the order in which
// the registration message lists them and the signature digests them.
struct kWssService {
  std::string fId;
  std::map<std::string, kWssServiceAttribute> fAttributes;
};

}  // namespace promoe
