#include "base/HostInfo.h"

#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/TextUtils.h"

namespace promoe {

std::string GetHostExecutablePath() {
  std::error_code lError;
  const std::filesystem::path lPath = std::filesystem::read_symlink("/proc/self/exe", lError);
  return lError ? std::string() : lPath.string();
}

std::string GetHostDirectory() {
  const std::filesystem::path lPath = GetHostExecutablePath();
  if (lPath.empty()) return {};
  std::string lDirectory = lPath.parent_path().string();
  if (lDirectory.empty() || lDirectory.back() != '/') lDirectory += '/';
  return lDirectory;
}

std::string GetHostName() { return std::filesystem::path(GetHostExecutablePath()).stem().string(); }

std::vector<std::string> GetHostArguments() {
  std::ifstream lFile("/proc/self/cmdline", std::ios::binary);
  const std::string lText((std::istreambuf_iterator<char>(lFile)), std::istreambuf_iterator<char>());
  std::vector<std::string> lArguments;
  size_t lStart = 0;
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
  if (gethostname(lName, sizeof lName - 1) != 0) return {};
  return lName;
}

std::string GetSwitchValue(const std::vector<std::string>& aArguments, std::string_view aName, bool aWhole) {
  // Simple case mapping keeps the UTF-16 length, so the name's length in code units marks where a
  // separator must follow in the argument.
  const size_t lNameUnits = Utf8ToUtf16(aName).size();
  for (const std::string& lArgument : aArguments) {
    if (SameText(lArgument, aName)) return aWhole ? lArgument : std::string();
    const std::string lPrefix = LeftUtf16(lArgument, lNameUnits);
    if (lPrefix.size() < lArgument.size() && (lArgument[lPrefix.size()] == ':' || lArgument[lPrefix.size()] == '=') &&
        SameText(lPrefix, aName))
      return aWhole ? lArgument : lArgument.substr(lPrefix.size() + 1);
  }
  return {};
}

std::string GetSwitchValue(std::string_view aName, bool aWhole) {
  return GetSwitchValue(GetHostArguments(), aName, aWhole);
}

}  // namespace promoe
