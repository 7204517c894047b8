#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace promoe {

// Why the last OPEN in the current directory failed, as its instance log (LogFiles/PromoEngine/kIN_PROMOE_*.log)
// tells it: the error lines and the verdict written since the last "***** START *****", without their time
// stamps. The log is written in the background, so this waits up to two seconds for the verdict line.
// Empty when there is no such log.
std::vector<std::string> LastOpenFailureReasons();

// The newest instance log of the current directory: daily files, so the greatest name is the latest day.
// Empty when there is none.
std::filesystem::path NewestInstanceLog();

// Where the instance log stood at a moment: its newest file and that file's size then.
struct InstanceLogPosition {
  std::filesystem::path fLog;
  std::uintmax_t fSize = 0;
};
InstanceLogPosition InstanceLogMark();

}  // namespace promoe
