/*
 * Writes the three-store dataset while the base class's arguments are evaluated, so the file
 * exists before the base constructor runs.
 */
#include "PushSim.h"

#include <fstream>

namespace promoe {

namespace {

const std::filesystem::path& WithThreeStores(const std::filesystem::path& aDataDirectory) {
  std::filesystem::create_directories(aDataDirectory);
  // The temporary stream closes when this statement ends, so the file is complete on return.
  std::ofstream(aDataDirectory / "kStore.json")
      << R"([{"id":"s1","code":"S1"},{"id":"s2","code":"S2"},{"id":"s3","code":"S3"}])";
  return aDataDirectory;
}

}  // namespace

PushSim::PushSim(const std::filesystem::path& aDataDirectory, const std::string& aToken, unsigned short aPort)
    : PlatformSimChildProcess(WithThreeStores(aDataDirectory), aToken, aPort) {}

}  // namespace promoe
