#pragma once

#include <string>

namespace promoe {

// One OPEN of the instance: reads the Parameters of aInput and reports the start to the platform;
// unless the platform-down interval still runs, loads a new instance beside the one serving (from the
// cache files when they look usable, else from the platform) and swaps it in, and a start from the
// cache files programs a reload from the platform. OPEN calls take turns. Answers whether this start
// loaded a catalogue; throws when the Parameters cannot be read or a store is listed twice, and the
// instance serving stays then.
bool OpenInstance(const std::string& aInput);

}  // namespace promoe
