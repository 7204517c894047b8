#include "base/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace promoe {

bool SyncToDisk(const std::filesystem::path& aPath) {
  const int lFile = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (lFile < 0) return false;
  int lResult = ::fsync(lFile);
  // Some file systems keep no separate record of a directory's entries and refuse to sync one.
  if (lResult != 0 && (errno == EINVAL || errno == EROFS)) lResult = 0;
  ::close(lFile);
  return lResult == 0;
}

}  // namespace promoe
