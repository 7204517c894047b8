#pragma once

#include <filesystem>
#include <string>

namespace promoe::bench {

// A fresh directory under /tmp, removed with everything in it by the destructor. The library keeps
// its cache and log directories under the current directory, so each catalogue gets its own.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& aPrefix);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return fPath; }

 private:
  std::filesystem::path fPath;
};

}  // namespace promoe::bench
