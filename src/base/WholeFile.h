#pragma once

#include <filesystem>
#include <string>

namespace promoe {

enum class WholeFileRead { Read, NotFound, NotAFile, Failed };

// Reads the whole regular file at aPath into aBytes with as few system calls as the system allows: one
// open that also tells a missing file, the size from the open file, one read. A file that grows while it
// is read is read to its new end.
WholeFileRead ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes);

}  // namespace promoe
