#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace promoe {

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDirectory {
 public:
  TempDirectory() {
    std::string lTemplate = (std::filesystem::temp_directory_path() / "promoe_base_XXXXXX").string();
    if (!mkdtemp(lTemplate.data())) throw std::runtime_error("cannot create a temporary directory");
    fPath = lTemplate;
  }
  ~TempDirectory() {
    std::error_code lError;
    std::filesystem::remove_all(fPath, lError);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // Without a final separator.
  const std::string& Path() const { return fPath; }
  std::string operator/(const std::string& aName) const { return fPath + "/" + aName; }

 private:
  std::string fPath;
};

inline std::string ReadWholeFile(const std::string& aPath) {
  std::ifstream lFile(aPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
}

// The lines of a log file; each must end in CR LF, a line without it is returned with a "<no CRLF>" mark.
inline std::vector<std::string> ReadLogLines(const std::string& aPath) {
  const std::string lText = ReadWholeFile(aPath);
  std::vector<std::string> lLines;
  size_t lStart = 0;
  while (lStart < lText.size()) {
    const size_t lEnd = lText.find("\r\n", lStart);
    if (lEnd == std::string::npos) {
      lLines.push_back(lText.substr(lStart) + "<no CRLF>");
      break;
    }
    lLines.push_back(lText.substr(lStart, lEnd - lStart));
    lStart = lEnd + 2;
  }
  return lLines;
}

inline std::vector<std::string> FileNamesIn(const std::string& aDirectory) {
  std::vector<std::string> lNames;
  for (const auto& lEntry : std::filesystem::directory_iterator(aDirectory))
    lNames.push_back(lEntry.path().filename().string());
  std::sort(lNames.begin(), lNames.end());
  return lNames;
}

}  // namespace promoe
