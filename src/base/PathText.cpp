/*
 * Tests and joins paths as text alone, without asking the file system.
 */
#include "base/PathText.h"

namespace promoe {

bool IsAbsolutePath(std::string_view aPath) {
  if (!aPath.empty() && IsPathSeparator(aPath.front())) return true;
#ifdef _WIN32
  const bool lDriveLetter = aPath.size() >= 2 && aPath[1] == ':' &&
                            ((aPath[0] >= 'A' && aPath[0] <= 'Z') || (aPath[0] >= 'a' && aPath[0] <= 'z'));
  if (lDriveLetter) return true;
#endif
  return false;
}

std::string JoinPath(std::string_view aDirectory, std::string_view aName) {
  // Returns before the stripping below, so a rooted aName stays rooted here, while "logs/" and
  // "/a" join to "logs/a"; it also keeps back() off an empty string.
  if (aDirectory.empty()) return std::string(aName);
  while (!aName.empty() && IsPathSeparator(aName.front())) aName.remove_prefix(1);
  std::string lPath(aDirectory);
  if (!IsPathSeparator(lPath.back())) lPath += kPathSeparator;
  lPath += aName;
  return lPath;
}

}  // namespace promoe
