#pragma once

#include <filesystem>

namespace promoe {

// Forces what the system still holds in memory of a file, or of a directory's entries, onto the disk,
// so that a power cut after a later rename cannot leave a renamed directory of empty files or lose the
// rename itself. False when the system reports that the data could not be written.
bool SyncToDisk(const std::filesystem::path& aPath);

}  // namespace promoe
