#pragma once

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
  bool Open(const std::string& aPath);
  // Writes all of aText at the end of the file; false when any of it could not be written.
  bool Append(const std::string& aText);
  // A failed close may mean the data never reached the file.
  bool Close();

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t fHandle = kClosed;  // the system's descriptor or handle
};

// Size in bytes of the file at aPath, -1 when it cannot be read (for instance when missing).
int64_t FileSizeOf(const std::string& aPath);
// Renames aFrom to aTo unless aTo exists: an earlier file is never replaced. False when refused.
bool RenameNoReplace(const std::string& aFrom, const std::string& aTo);

}  // namespace promoe
