#pragma once

#include <string>
#include <vector>

namespace promoe {

// promoe check DIR...
// Checks each catalogue directory (a platform-sim dataset or a cache directory, PEFilesCache) against the
// records the library reads, without opening the library: every finding on stdout, one line each, then a
// count. Returns 0 when no directory has errors (warnings allowed), 1 when one has, 2 on a usage error.
int RunCheckCommand(const std::vector<std::string>& aArguments);

}  // namespace promoe
