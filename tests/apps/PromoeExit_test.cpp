#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommandRun.h"
#include "platform/TempDirectory.h"
#include "support/PlatformSimProcess.h"
#include "support/SourceDirectory.h"

// How soon a host that loaded the library ends once it returns from main, whatever the platform
// does: the reports, the reload and the reload manager's connection that are still waiting on the
// platform give up at once. `promoe session` with nothing on stdin opens the library, returns from
// main and so ends as any host does.

namespace promoe::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using ParameterKeyList = std::vector<std::pair<std::string, std::string>>;

// OPEN from cache files takes a fraction of a second and the end 2 s at most: the rest is the
// margin of a shared machine. Before, the end waited for the platform: 60 s per request.
constexpr std::chrono::seconds kRunBound{5};

// examples/params.xml on the simulator, each key of aKeys set to its value.
std::string Parameters(const std::string& aHost, const ParameterKeyList& aKeys) {
  std::string lText = test::ReadAll(SourceDirectory() / "examples" / "params.xml");
  ParameterKeyList lKeys = {{"MorbelinHost", aHost}, {"MorbelinBearer", "sim-token"}};
  lKeys.insert(lKeys.end(), aKeys.begin(), aKeys.end());
  for (const auto& [lKey, lValue] : lKeys)
    lText = std::regex_replace(lText, std::regex("<" + lKey + ">[^<]*</" + lKey + ">"),
                               "<" + lKey + ">" + lValue + "</" + lKey + ">");
  return lText;
}

class PromoeExitTest : public ::testing::Test {
 protected:
  PromoeExitTest() : fSim(SourceDirectory() / "examples" / "platform") {
    fs::create_directories(fDirectory.Path() / "work");
  }

  void WriteParameters(const ParameterKeyList& aKeys) {
    std::ofstream(fDirectory.Path() / "params.xml", std::ios::binary) << Parameters(fSim.Url(), aKeys);
  }

  // promoe with the Parameters file and working directory, and how long it ran.
  CommandRun Promoe(const std::string& aCommand, std::chrono::milliseconds& aTime) {
    const Clock::time_point lStart = Clock::now();
    CommandRun lRun =
        RunCommand(PromoeProgram(), {aCommand, "--params", "params.xml", "--workdir", "work"}, fDirectory.Path());
    aTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lStart);
    return lRun;
  }

  TempDirectory fDirectory;
  PlatformSimChildProcess fSim;
};

TEST_F(PromoeExitTest, AStartFromCacheFilesEndsAtOnceWhileItsReloadAndReportsWaitOnAHungPlatform) {
  // The reload after the start begins at once.
  WriteParameters({{"StartReloadDelaySec", "0"}});
  std::chrono::milliseconds lTime{0};
  ASSERT_EQ(Promoe("loaded-data", lTime).fExitCode, 0);

  // Accepts every request and never answers: the reports, the reload's load and the reload manager's
  // request for its address all wait on it when the host ends.
  fSim.Fault("delay", "*", 600000);
  const CommandRun lRun = Promoe("session", lTime);
  EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  EXPECT_NE(lRun.fErr.find("catalogue: from the cache files"), std::string::npos) << lRun.fErr;
  EXPECT_LT(lTime, kRunBound);
  EXPECT_FALSE(fSim.Requests("PerformInsert").empty());
  ::testing::Test::RecordProperty("RunMs", static_cast<int>(lTime.count()));
}

TEST_F(PromoeExitTest, AHostEndsAtOnceWhileTheReloadManagerWaitsForItsConnection) {
  // Nothing listens there: the connection is refused and tried again, and Connect waits for it.
  WriteParameters({{"WSSUrl", "127.0.0.1:9/demo/ws"}, {"WSSTLS", "0"}});
  std::chrono::milliseconds lTime{0};
  const CommandRun lRun = Promoe("session", lTime);
  EXPECT_EQ(lRun.fExitCode, 0) << lRun.fErr;
  EXPECT_NE(lRun.fErr.find("catalogue: from the platform"), std::string::npos) << lRun.fErr;
  EXPECT_LT(lTime, kRunBound);
  ::testing::Test::RecordProperty("RunMs", static_cast<int>(lTime.count()));
}

}  // namespace
}  // namespace promoe::test
