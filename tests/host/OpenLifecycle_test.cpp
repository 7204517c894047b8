#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"
#include "base/DateTime.h"
#include "host/HostState.h"
#include "host/ResultEnvelope.h"
#include "host/WSSManagerStart.h"
#include "host/kIN_PROMOE.h"
#include "host/tBackgroundTasks.h"

namespace promoe {
namespace {

using namespace std::chrono_literals;
using test::Call;
using test::ParametersXml;
using test::tCallResult;
using test::WaitUntil;
using test::WithKey;

bool Contains(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

// The reload managers connected to the simulator's notification service, and the services each holds.
std::vector<size_t> SubscribedConnections(const test::tPlatformSim& aSim) {
  const nlohmann::json lState = aSim.WebSocketState();
  std::vector<size_t> lServices;
  for (const auto& lConnection : lState["connections"]) lServices.push_back(lConnection["services"].size());
  return lServices;
}

// OPEN against the sample chain, which serves the stores S001 to S003.
class OpenLifecycleTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
  }
  void TearDown() override {
    // The managers of these tests are real: the last one goes before the simulator does.
    BackgroundTasks().Keep(kWSSManagerSlot, nullptr).reset();
    HostFixture::TearDown();
  }
  test::tParameterKeys SampleKeys() const { return WithKey(SimKeys(), "Store", "S001;S002;S003"); }
  tCallResult Open() { return Call(OPEN, ParametersXml(SampleKeys())); }
};

TEST_F(OpenLifecycleTest, RepeatedOpenHoldsOneReloadManager) {
  SetWSSManagerFactory({});
  for (int lIndex = 0; lIndex < 10; ++lIndex) ASSERT_EQ(Open().fReturnCode, 0) << lIndex;
  WaitForBackgroundWork();
  ASSERT_TRUE(WaitUntil([this] { return SubscribedConnections(*fSim) == std::vector<size_t>{1}; }))
      << fSim->WebSocketState().dump();

  // One manager, so a notification asks for one reload.
  fSim->Reset();
  fSim->PushReload("PromoEngineReload", {"S002"}, 0);
  ASSERT_TRUE(WaitUntil([this] { return !Actions("Reload").empty(); }));
  WaitForBackgroundWork();
  std::this_thread::sleep_for(200ms);  // time for a second manager's reload request, were there one
  EXPECT_EQ(Actions("ReloadReceived").size(), 1u);
}

// LoadConfigTimeoutSec bounds a load as a whole: past it the remaining requests fail at once, the
// load counts as failed and the earlier state stays.
TEST_F(OpenLifecycleTest, LoadDeadlineEndsASlowLoadAsFailed) {
  struct Case {
    const char* fName;
    // OPEN starts from the cache files, and the reload it programs meets the slow platform.
    bool fFromCacheFiles;
  };
  for (const Case& lCase : {Case{"first OPEN", false}, Case{"reload after a start from the cache files", true}}) {
    SCOPED_TRACE(lCase.fName);
    WaitForBackgroundWork();
    gPromoE.reset();
    LastMorbelinDownDateTime = DateTime();
    ProgrammedReloadDateTime = DateTime();
    std::filesystem::remove_all("PEFilesCache");
    std::filesystem::remove_all("LogFiles");
    fSim->Reset();
    if (lCase.fFromCacheFiles) {
      ASSERT_EQ(Open().fReturnCode, 0);
      WaitForBackgroundWork();
      fSim->Reset();
    }
    // Every definition answers after 2.5 s: the 34 of the sample would take about 85 s.
    fSim->Fault("delay", "kPromoDefinition", 2500);
    const auto lStart = std::chrono::steady_clock::now();
    const tCallResult lCall = Call(OPEN, ParametersXml(WithKey(SampleKeys(), "LoadConfigTimeoutSec", "1")));
    std::shared_ptr<kIN_PROMOE> lOpened = gPromoE;
    WaitForBackgroundWork();
    const auto lTook = std::chrono::steady_clock::now() - lStart;

    EXPECT_LT(lTook, 30s);
    if (lCase.fFromCacheFiles) {
      EXPECT_EQ(lCall.fReturnCode, 0);
      EXPECT_EQ(gPromoE, lOpened);
      const auto lReloads = Actions("Reload");
      ASSERT_EQ(lReloads.size(), 1u);
      EXPECT_EQ(lReloads[0]["success"], "No");
      EXPECT_EQ(lReloads[0]["result"], "PE not available and FileCaches not available or corrupted");
    } else {
      EXPECT_EQ(lCall.fReturnCode, -1);
      EXPECT_EQ(lCall.fResult, EnvelopeLoadFailure(test::ApplicationLogFile()));
      EXPECT_GT(LastMorbelinDownDateTime, DateTime());
      EXPECT_FALSE(std::filesystem::exists("PEFilesCache/kPromoLink.json"));
    }
    EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
    lOpened.reset();
    EXPECT_TRUE(
        Contains(ReadInstanceLogs(), "***** Load Config DEADLINE of LoadConfigTimeoutSec [1] sec PASSED *****"));
  }
}

}  // namespace
}  // namespace promoe
