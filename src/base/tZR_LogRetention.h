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

// The diagnostic files of the platform clients pile up in a tree of their own, aRoot/yyyy/mm/dd, one file
// per request and per answer, named yyyymmddhhnnsszzz_<name>.log. Deletes such files, the earliest stamp
// first, until those of the tree hold no more than aMaxSize bytes, and then the day, month and year
// folders left empty. Nothing else under aRoot is touched or counted; nothing is raised. Answers how many
// files were deleted and how many bytes the tree's diagnostic files hold afterwards.
struct DiagnosticTreeSize {
  size_t fDeleted = 0;
  uintmax_t fRemaining = 0;
};
DiagnosticTreeSize KeepDiagnosticTreeWithin(const std::string& aRoot, int64_t aMaxSize);

// Keeps the diagnostic tree aRoot within LogDirectoryMaxSize as files of aBytes are added to it: the tree is
// walked at its first file of the process, then only once what was added since may have passed the
// bound, and a walk over the bound deletes down to nine tenths of it, so a full tree of many days costs a
// walk for each tenth of the bound written, not one per file. Today's folder is never removed. Any thread.
void DiagnosticFileAdded(const std::string& aRoot, uintmax_t aBytes);

}  // namespace promoe
