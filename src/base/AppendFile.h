#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace promoe {

// A file opened for appending, as the log thread writes it: created when missing, shared with other
// writers of the same file, closed when the object goes. Paths are UTF-8.
class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile() { Close(); }

  bool IsOpen() const { return fHandle != kClosed; }
  // The path it was opened on; empty while closed.
  const std::string& Path() const { return fPath; }
  // Opens aPath, learning its size; false on failure.
  bool Open(const std::string& aPath);
  // Writes all of aData at the end of the file; false when any of it could not be written.
  bool Append(const char* aData, size_t aSize);
  bool Append(const std::string& aText) { return Append(aText.data(), aText.size()); }
  // The file's size as opened plus what was appended through this handle since.
  int64_t Size() const { return fSize; }
  // A failed close may mean the data never reached the file.
  bool Close();

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t fHandle = kClosed;  // the system's descriptor or handle
  int64_t fSize = 0;
  std::string fPath;
};

// Size in bytes of the file at aPath, -1 when it cannot be read (for instance when missing).
int64_t FileSizeOf(const std::string& aPath);
// Renames aFrom to aTo unless aTo exists: an earlier file is never replaced. False when refused.
bool RenameNoReplace(const std::string& aFrom, const std::string& aTo);

}  // namespace promoe
