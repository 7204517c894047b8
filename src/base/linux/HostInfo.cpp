/*
 * Asks Linux about the running process and its machine; a failed lookup gives an empty result.
 */
#include "base/HostInfo.h"

#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace promoe {

std::string GetHostExecutablePath() {
  std::error_code lError;
  const std::filesystem::path lPath = std::filesystem::read_symlink("/proc/self/exe", lError);
  return lError ? std::string() : lPath.string();
}

std::vector<std::string> GetHostArguments() {
  std::ifstream lFile("/proc/self/cmdline", std::ios::binary);
  const std::string lText((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
  std::vector<std::string> lArguments;
  size_t lStart = 0;
  // Each argument ends in a zero byte: "app\0-x\0\0" gives "app", "-x" and "", so empty arguments
  // keep their place.
  while (lStart < lText.size()) {
    size_t lEnd = lText.find('\0', lStart);
    if (lEnd == std::string::npos) lEnd = lText.size();
    lArguments.emplace_back(lText, lStart, lEnd - lStart);
    lStart = lEnd + 1;
  }
  if (!lArguments.empty()) lArguments.erase(lArguments.begin());  // the program name
  return lArguments;
}

std::string GetComputerName() {
  char lName[HOST_NAME_MAX + 1] = {};
  // The last byte is held back and stays zero, because a name cut to fit need not be terminated.
  if (gethostname(lName, sizeof lName - 1) != 0) return {};
  return lName;
}

}  // namespace promoe
