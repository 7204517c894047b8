#include "base/DurableFile.h"

#include <windows.h>

namespace promoe {

bool SyncToDisk(const std::filesystem::path& aPath) {
  std::error_code lError;
  // NTFS journals the entries of a directory itself; only file contents need flushing.
  if (std::filesystem::is_directory(aPath, lError)) return true;
  HANDLE lFile = ::CreateFileW(aPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lFile == INVALID_HANDLE_VALUE) return false;
  const bool lFlushed = ::FlushFileBuffers(lFile) != 0;
  ::CloseHandle(lFile);
  return lFlushed;
}

}  // namespace promoe
