/*
 * Reads a file from disk into a string and reports why when it can't, telling a missing file and a
 * directory from other failures. The size asked for beforehand is only a first guess: the read
 * loop follows the file if it grows or shrinks meanwhile.
 */
#include "base/WholeFile.h"

#include <windows.h>

#include <algorithm>

namespace promoe {

namespace {

// Closes the handle on every return path of ReadWholeFile. Copying is deleted because two owners
// would close the same handle twice.
class FileHandle {
 public:
  explicit FileHandle(HANDLE aHandle) : fHandle(aHandle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fHandle != INVALID_HANDLE_VALUE) ::CloseHandle(fHandle);
  }
  HANDLE Get() const { return fHandle; }

 private:
  HANDLE fHandle;
};

}  // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes) {
  aBytes.clear();
  // Shared for writing and deleting too: a swap of the cache directories may rename it meanwhile.
  const FileHandle lFile(::CreateFileW(aPath.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
  if (lFile.Get() == INVALID_HANDLE_VALUE) {
    const DWORD lError = ::GetLastError();
    if (lError == ERROR_FILE_NOT_FOUND || lError == ERROR_PATH_NOT_FOUND) return WholeFileRead::NotFound;
    // A directory cannot be opened this way.
    const DWORD lAttributes = ::GetFileAttributesW(aPath.c_str());
    if (lAttributes != INVALID_FILE_ATTRIBUTES && (lAttributes & FILE_ATTRIBUTE_DIRECTORY))
      return WholeFileRead::NotAFile;
    return WholeFileRead::Failed;
  }
  if (::GetFileType(lFile.Get()) != FILE_TYPE_DISK) return WholeFileRead::NotAFile;
  LARGE_INTEGER lSize{};
  if (!::GetFileSizeEx(lFile.Get(), &lSize)) return WholeFileRead::Failed;
  const auto lExpected = static_cast<size_t>(lSize.QuadPart);
  // The spare byte lets an unchanged file finish in one full read: 10 bytes into a buffer of 11
  // leaves room, so the loop stops. A buffer filled to the last byte means the file grew, and it
  // is doubled.
  aBytes.resize(lExpected + 1);
  size_t lDone = 0;
  for (;;) {
    // ReadFile counts in a DWORD, so larger buffers are read in pieces of at most 1 GiB.
    const DWORD lWanted = static_cast<DWORD>(std::min<size_t>(aBytes.size() - lDone, 1u << 30));
    DWORD lRead = 0;
    if (!::ReadFile(lFile.Get(), aBytes.data() + lDone, lWanted, &lRead, nullptr)) return WholeFileRead::Failed;
    lDone += lRead;
    if (lRead == 0 || (lDone >= lExpected && lDone < aBytes.size())) break;
    if (lDone == aBytes.size()) aBytes.resize(aBytes.size() * 2);
  }
  aBytes.resize(lDone);
  return WholeFileRead::Read;
}

}  // namespace promoe
