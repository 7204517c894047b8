#pragma once

#include <string>
#include <vector>

namespace promoe {

// promoe apply --params PARAMS.xml [--summary] BASKET.xml [BASKET.xml ...]
// Opens the library once with the Parameters file, then evaluates each basket. Prints each answer
// (or its summary) to stdout and each failure envelope to stderr. Returns the process exit code:
// 0 when every call succeeded, 1 when one failed, 2 on a usage error.
int RunApplyCommand(const std::vector<std::string>& aArguments);

}  // namespace promoe
