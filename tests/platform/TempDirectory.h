#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace promoe {

// A fresh directory under the system's temporary directory, removed with everything in it at the end.
class TempDirectory {
 public:
  TempDirectory() {
    static std::atomic<int> sCounter{0};
    fPath = std::filesystem::temp_directory_path() /
            ("promoe_test_" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++));
    std::filesystem::remove_all(fPath);
    std::filesystem::create_directories(fPath);
  }
  ~TempDirectory() {
    std::error_code lError;
    std::filesystem::remove_all(fPath, lError);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return fPath; }

 private:
  std::filesystem::path fPath;
};

}  // namespace promoe
