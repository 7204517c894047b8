#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace promoe {

// Log retention: the log files of a directory hold at most a bound of bytes together. A writer
// renames its file when it grows past the writer's size limit, and those rotated files are what
// piles up, so after each rotation (and before a writer's first line) the rotated files of its
// directory are deleted, oldest first, until the directory's log files fit the bound again. Only
// rotated files are ever deleted: a writer's current file, the file of an earlier day and files a
// host keeps beside ours stay, though every *.log file counts towards the bound.

// 1 GiB.
constexpr int64_t kDefaultLogDirectoryMaxSize = int64_t{1} << 30;

// The bound, in bytes, that every log directory of the process keeps; OPEN sets it from its
// Parameters. Any thread.
int64_t LogDirectoryMaxSize();
void SetLogDirectoryMaxSize(int64_t aBytes);

// Whether aName is the name of a rotated log file: <name>_yyyymmddhhnnsszzz.log.
bool IsRotatedLogFileName(std::string_view aName);

// Deletes rotated log files of aDirectory (not of its subdirectories), the earliest rotation stamp
// first, until its *.log files hold no more than aMaxSize bytes or none of them is a rotated file.
// A file that cannot be read or deleted is passed over; nothing is raised. Answers how many files
// were deleted.
size_t KeepLogDirectoryWithin(const std::string& aDirectory, int64_t aMaxSize);

}  // namespace promoe
