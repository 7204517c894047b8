#include "base/AppendFile.h"

#include <windows.h>

#include <algorithm>

#include "base/Utf8Path.h"

namespace promoe {

bool AppendFile::Open(const std::string& aPath) {
  Close();
  // FILE_APPEND_DATA alone makes every write land at the end, as O_APPEND does; other writers of the
  // same log, and a rename by the rotation of another writer, are allowed while it is open.
  const HANDLE lHandle =
      ::CreateFileW(Utf8Path(aPath).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lHandle == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER lSize{};
  fSize = ::GetFileSizeEx(lHandle, &lSize) ? lSize.QuadPart : 0;
  fHandle = reinterpret_cast<intptr_t>(lHandle);
  fPath = aPath;
  return true;
}

bool AppendFile::Append(const char* aData, size_t aSize) {
  size_t lDone = 0;
  while (lDone < aSize) {
    const DWORD lChunk = static_cast<DWORD>(std::min<size_t>(aSize - lDone, 1u << 30));
    DWORD lWritten = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(fHandle), aData + lDone, lChunk, &lWritten, nullptr) || lWritten == 0)
      return false;
    lDone += lWritten;
    fSize += lWritten;
  }
  return true;
}

bool AppendFile::Close() {
  fPath.clear();
  if (!IsOpen()) return true;
  const BOOL lResult = ::CloseHandle(reinterpret_cast<HANDLE>(fHandle));
  fHandle = kClosed;
  return lResult != 0;
}

int64_t FileSizeOf(const std::string& aPath) {
  WIN32_FILE_ATTRIBUTE_DATA lData{};
  if (!::GetFileAttributesExW(Utf8Path(aPath).c_str(), GetFileExInfoStandard, &lData)) return -1;
  return (static_cast<int64_t>(lData.nFileSizeHigh) << 32) | lData.nFileSizeLow;
}

bool RenameNoReplace(const std::string& aFrom, const std::string& aTo) {
  // Without MOVEFILE_REPLACE_EXISTING the move is refused when aTo exists.
  return ::MoveFileExW(Utf8Path(aFrom).c_str(), Utf8Path(aTo).c_str(), 0) != 0;
}

}  // namespace promoe
