#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace promoe {

// Numbered texts compiled into the library, read like string resources.
using tZR_StringTable = std::map<int32_t, std::string>;

// The version history of this library: "KEY=value" texts from identifier 10000 upward.
const tZR_StringTable& VersionResources();

}  // namespace promoe
