#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "HostTestSupport.h"

// The host calls that send a lifecycle report against a platform that accepts every request and
// never answers: the report goes out beside the call, which answers without waiting for it.

namespace promoe {
namespace {

using test::Call;
using Clock = std::chrono::steady_clock;

// Loading from cache files takes a fraction of a second; the rest is the margin of a shared machine.
// Before, OPEN waited 60 s for the ReloadReceived report and RELOAD 120 s.
constexpr std::chrono::seconds kCallBound{3};

class HungPlatformTest : public test::HostFixture {};

TEST_F(HungPlatformTest, OpenFromCacheFilesAndReloadAnswerWithoutWaitingForTheirReports) {
  StartSim(test::ExamplesDirectory() / "platform");
  test::ParameterKeys lKeys = test::WithKey(SimKeys(), "Store", "S001;S002;S003");
  // The reloads' loads and the reports give up soon, so the test's background work ends soon.
  lKeys = test::WithKey(lKeys, "LoadConfigTimeoutSec", "2");
  lKeys = test::WithKey(lKeys, "LookupTimeoutSec", "1");
  const std::string lParameters = test::ParametersXml(lKeys);
  ASSERT_EQ(Call(OPEN, lParameters).fReturnCode, 0);
  WaitForBackgroundWork();

  fSim->Fault("delay", "*", 600000);
  Clock::time_point lStart = Clock::now();
  const test::CallResult lOpen = Call(OPEN, lParameters);
  EXPECT_LT(Clock::now() - lStart, kCallBound);
  EXPECT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;

  lStart = Clock::now();
  const test::CallResult lReload = Call(RELOAD, nullptr);
  EXPECT_LT(Clock::now() - lStart, kCallBound);
  EXPECT_EQ(lReload.fReturnCode, 0) << lReload.fResult;

  // Both were sent all the same, from the background; the platform received them.
  WaitForBackgroundWork();
  EXPECT_EQ(Actions("ReloadReceived").size(), 2u);
}

}  // namespace
}  // namespace promoe
