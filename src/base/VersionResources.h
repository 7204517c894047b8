#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace promoe {

// Numbered texts compiled into the library, read like string resources.
using StringTable = std::map<int32_t, std::string>;

// The version history of this library: "KEY=value" texts from identifier 10000 upward.
const StringTable& VersionResources();

}  // namespace promoe
