#pragma once

#include <cstdint>
#include <filesystem>

namespace promoe::bench {

// The log writer reports lines it had to drop, at most every five seconds, as
// "Log backpressure: dropped N lines (total=T)."; this is how long to wait after a burst for the
// report to be written.
inline constexpr int kBackpressureReportWaitMs = 5600;

// The lines reported dropped in the log files of aDirectory (rotated files included), summed over
// every writer that wrote there; 0 when none was dropped.
int64_t ReportedDroppedLines(const std::filesystem::path& aDirectory);
// The lines the log files of aDirectory hold.
int64_t LoggedLines(const std::filesystem::path& aDirectory);

}  // namespace promoe::bench
