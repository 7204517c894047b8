#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace promoe {

// The file-system side of a log file, and the only place that touches it: an open handle that
// appends, the size of what it holds, and the renaming that rotates it.
class tZR_LogAppendFile {
 public:
  tZR_LogAppendFile() = default;
  tZR_LogAppendFile(const tZR_LogAppendFile&) = delete;
  tZR_LogAppendFile& operator=(const tZR_LogAppendFile&) = delete;
  ~tZR_LogAppendFile() { Close(); }

  bool IsOpen() const { return fHandle >= 0; }
  // The path it was opened on; empty while closed.
  const std::string& Path() const { return fPath; }
  // Opens aPath for appending, creating it when missing, and learns its size; false on failure.
  bool Open(const std::string& aPath);
  // Appends the whole of aData; false on failure. Every append goes to the end of the file, also
  // when another writer appends to the same file.
  bool Append(const char* aData, size_t aSize);
  // The file's size as opened plus what was appended since.
  int64_t Size() const { return fSize; }
  // False when the data may not have reached the file.
  bool Close();

  // Size of the file at aPath in bytes, -1 when it cannot be read.
  static int64_t SizeOf(const std::string& aPath);
  // Renames aFrom to aTo unless aTo exists; false when refused.
  static bool RenameNoReplace(const std::string& aFrom, const std::string& aTo);

 private:
  int fHandle = -1;
  int64_t fSize = 0;
  std::string fPath;
};

}  // namespace promoe
