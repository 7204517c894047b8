/*
 * Appends to one file through a descriptor and tracks its size in fSize from the open onward; two
 * helpers work on paths alone.
 */
#include "base/AppendFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace promoe {

bool AppendFile::Open(const std::string& aPath) {
  Close();
  const int lHandle = ::open(aPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (lHandle < 0) return false;
  struct stat lStat {};
  // The count starts from what the file already holds; if fstat fails it starts at 0 and the open
  // still succeeds.
  fSize = ::fstat(lHandle, &lStat) == 0 ? static_cast<int64_t>(lStat.st_size) : 0;
  fHandle = lHandle;
  fPath = aPath;
  return true;
}

bool AppendFile::Append(const char* aData, size_t aSize) {
  size_t lDone = 0;
  while (lDone < aSize) {
    // One write may take only part: after 300 of 1000 bytes the next pass sends 700 from offset
    // 300. On failure, the bytes already written stay counted in fSize.
    const ssize_t lWritten = ::write(static_cast<int>(fHandle), aData + lDone, aSize - lDone);
    if (lWritten < 0 && errno == EINTR) continue;
    if (lWritten <= 0) return false;
    lDone += static_cast<size_t>(lWritten);
    fSize += lWritten;
  }
  return true;
}

bool AppendFile::Close() {
  fPath.clear();
  if (!IsOpen()) return true;
  const int lResult = ::close(static_cast<int>(fHandle));
  fHandle = kClosed;
  return lResult == 0;
}

int64_t FileSizeOf(const std::string& aPath) {
  struct stat lStat {};
  if (::stat(aPath.c_str(), &lStat) != 0) return -1;
  return static_cast<int64_t>(lStat.st_size);
}

bool RenameNoReplace(const std::string& aFrom, const std::string& aTo) {
  // The kernel refuses if aTo exists, so the check and the rename are one step.
  return ::renameat2(AT_FDCWD, aFrom.c_str(), AT_FDCWD, aTo.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace promoe
