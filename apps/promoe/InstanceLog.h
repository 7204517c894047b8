#pragma once

#include <string>
#include <vector>

namespace promoe {

// Why the last OPEN in the current directory failed, as its instance log (LogFiles/PromoEngine/kIN_PROMOE_*.log)
// tells it: the error lines and the verdict written since the last "***** START *****", without their time
// stamps. The log is written in the background, so this waits up to two seconds for the verdict line.
// Empty when there is no such log.
std::vector<std::string> LastOpenFailureReasons();

}  // namespace promoe
