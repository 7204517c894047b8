#include "base/HostInfo.h"

#include <filesystem>

#include "base/PathText.h"
#include "base/TextUtils.h"
#include "base/Utf8Path.h"

namespace promoe {

std::string GetHostDirectory() {
  // Asked of the system once: every platform client (one per look-up of a sale) starts from it. Never
  // destroyed, for threads may still make clients while the process exits.
  static const std::string& sDirectory = *new std::string([] {
    const std::filesystem::path lPath = Utf8Path(GetHostExecutablePath());
    if (lPath.empty()) return std::string();
    std::string lDirectory = PathToUtf8(lPath.parent_path());
    if (lDirectory.empty() || !IsPathSeparator(lDirectory.back())) lDirectory += kPathSeparator;
    return lDirectory;
  }());
  return sDirectory;
}

std::string GetHostName() { return PathToUtf8(Utf8Path(GetHostExecutablePath()).stem()); }

std::string GetSwitchValue(const std::vector<std::string>& aArguments, std::string_view aName, bool aWhole) {
  // Simple case mapping keeps the UTF-16 length, so the name's length in code units marks where a
  // separator must follow in the argument.
  const size_t lNameUnits = Utf16Length(aName);
  for (const std::string& lArgument : aArguments) {
    // A bare match ends the search, so without aWhole a later "name=value" for the same name is
    // not reached.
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
