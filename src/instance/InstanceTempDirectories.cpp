/*
 * Records the instance directories made by this process and deletes the others found under a root.
 * Registering and sweeping share one lock, and a sweep holds it to its end, so a directory
 * registered meanwhile waits.
 */
#include "instance/InstanceTempDirectories.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "base/Utf8Path.h"

namespace promoe {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInstancePrefix = "PE_Instance_";

struct LiveDirectories {
  std::mutex fLock;
  std::set<fs::path> fPaths;  // absolute and normal, so that any spelling of one directory matches
};

// Never destroyed: instances may still be made while the statics of the process end.
LiveDirectories& Live() {
  static LiveDirectories* const sLive = new LiveDirectories;
  return *sLive;
}

fs::path Normal(const std::string& aDirectory) {
  // The text alone is normalised, so "/t/./a/../b" becomes "/t/b" and links are not resolved.
  std::error_code lError;
  return fs::absolute(Utf8Path(aDirectory), lError).lexically_normal();
}

}  // namespace

void InstanceTempDirectories::Register(const std::string& aDirectory) {
  std::lock_guard lGuard(Live().fLock);
  Live().fPaths.insert(Normal(aDirectory));
}

std::vector<std::string> InstanceTempDirectories::SweepLeftovers(const std::string& aRoot) {
  std::lock_guard lGuard(Live().fLock);
  std::erase_if(Live().fPaths, [](const fs::path& aPath) {
    std::error_code lMissing;
    return !fs::exists(aPath, lMissing);
  });
  // Collected first and deleted afterwards, so that the iteration never runs over a directory
  // being changed. A root that cannot be opened yields no entries.
  std::vector<fs::path> lLeftovers;
  std::error_code lError;
  for (fs::directory_iterator lEntry(Utf8Path(aRoot), lError), lEnd; !lError && lEntry != lEnd;
       lEntry.increment(lError)) {
    const std::string lName = PathToUtf8(lEntry->path().filename());
    if (lName.starts_with(kInstancePrefix) && !Live().fPaths.contains(Normal(PathToUtf8(lEntry->path()))))
      lLeftovers.push_back(lEntry->path());
  }
  std::vector<std::string> lSwept;
  for (const fs::path& lLeftover : lLeftovers) {
    fs::remove_all(lLeftover, lError);
    // Each removal resets lError, so one failure only drops that name from the answer.
    if (!lError) lSwept.push_back(PathToUtf8(lLeftover.filename()));
  }
  return lSwept;
}

}  // namespace promoe
