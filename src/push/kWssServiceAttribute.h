#pragma once

#include <string>
#include <vector>

namespace promoe {

// One attribute of a subscribed service: a name and its values, in the order they were added. A
// value is held once, whatever its case (kWssSubscriberInfo::Add sees to that).
struct kWssServiceAttribute {
  std::string fName;
  std::vector<std::string> fValues;
};

}  // namespace promoe
