#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"
#include "base/DateTime.h"
#include "host/ResultEnvelope.h"
#include "instance/InstanceState.h"
#include "instance/ReloadPE.h"
#include "instance/WSSManagerStart.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {
namespace {

using test::Contains;

using namespace std::chrono_literals;
using test::Call;
using test::CallResult;
using test::DescriptorCount;
using test::ParametersXml;
using test::SubscribedConnections;
using test::ThreadCount;
using test::WaitUntil;
using test::WithKey;

// OPEN against the sample chain, which serves the stores S001 to S003.
class OpenLifecycleTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
  }
  test::ParameterKeys SampleKeys() const { return WithKey(SimKeys(), "Store", "S001;S002;S003"); }
  CallResult Open() { return Call(OPEN, ParametersXml(SampleKeys())); }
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

// Each OPEN from the cache files starts a reload manager and programs a reload that waits for its
// delay; the next OPEN ends both, so the process holds what one OPEN needs however often the host
// opens, and CLOSE in between changes nothing.
TEST_F(OpenLifecycleTest, RepeatedOpenAndCloseEndWhatTheEarlierOpensStarted) {
  SetWSSManagerFactory({});
  SetReloadTiming({[](int32_t) { return 3000; }, {}});  // the programmed reloads really wait, 50 minutes
  ASSERT_EQ(Open().fReturnCode, 0);                     // from the platform: the cache files now exist
  ASSERT_EQ(Open().fReturnCode, 0);
  ASSERT_GT(ProgrammedReloadDateTime, DateTime::Now().AddSeconds(2900));
  ASSERT_TRUE(WaitUntil([this] { return SubscribedConnections(*fSim) == std::vector<size_t>{1}; }));
  ASSERT_TRUE(WaitUntil([this] { return Actions("Start").size() == 2; }));
  std::this_thread::sleep_for(300ms);  // the report threads end after their last request
  const size_t lThreads = ThreadCount();
  const size_t lDescriptors = DescriptorCount();

  for (int lIndex = 0; lIndex < 15; ++lIndex) {
    ASSERT_EQ(Open().fReturnCode, 0) << lIndex;
    ASSERT_EQ(Call(CLOSE, nullptr).fReturnCode, 0);
  }
  // A manager that a later request replaces may show as the one subscribed connection for a moment:
  // the last manager is the one whose connection stays.
  const auto lOneLastingSubscription = [this] {
    const auto lSubscribed = [this] {
      const nlohmann::json lConnections = fSim->WebSocketState()["connections"];
      return lConnections.size() == 1 && lConnections[0]["services"].size() == 1 ? lConnections[0]["id"]
                                                                                 : nlohmann::json();
    };
    const nlohmann::json lFirst = lSubscribed();
    if (lFirst.is_null()) return false;
    std::this_thread::sleep_for(500ms);
    return lSubscribed() == lFirst;
  };
  const bool lSettled = WaitUntil([&] {
    return ThreadCount() <= lThreads + 2 && DescriptorCount() <= lDescriptors + 4 &&
           std::filesystem::is_empty("PEFilesCacheTemp") && lOneLastingSubscription();
  });
  EXPECT_TRUE(lSettled);
  EXPECT_LE(ThreadCount(), lThreads + 2);
  EXPECT_LE(DescriptorCount(), lDescriptors + 4);
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));  // a waiting reload holds no instance
  EXPECT_EQ(SubscribedConnections(*fSim), std::vector<size_t>{1}) << fSim->WebSocketState().dump();
  EXPECT_TRUE(Actions("ReloadStart").empty());  // every programmed reload still waited, or was ended

  // The last OPEN's reload waits still; it ends as the process would end it.
  CancelReloads();
  EXPECT_EQ(ProgrammedReloadDateTime, DateTime());
}

// With an instance serving, OPEN loads the new one beside it: sales go on with the earlier
// catalogue until the swap.
TEST_F(OpenLifecycleTest, OpenWhileAnInstanceServesKeepsSellingUntilTheSwap) {
  ASSERT_EQ(Open().fReturnCode, 0);
  WaitForBackgroundWork();
  const std::shared_ptr<kIN_PROMOE> lServing = gPromoE;
  const std::string lBasket = test::SampleBasketInput("grocery.xml");
  const CallResult lBefore = Call(APPLYPROMO, lBasket);
  ASSERT_EQ(lBefore.fReturnCode, 0) << lBefore.fResult;
  ASSERT_TRUE(Contains(lBefore.fResult, "<PromoDefinition>"));

  // No cache files: the new instance loads from a platform slow to give its links.
  std::filesystem::remove_all("PEFilesCache");
  fSim->Fault("delay", "kPromoLink", 2000);
  std::atomic<bool> lOpenDone{false};
  CallResult lOpen;
  std::thread lOpener([&] {
    lOpen = Open();
    lOpenDone = true;
  });
  ASSERT_TRUE(WaitUntil([] { return !std::filesystem::is_empty("PEFilesCacheTemp"); }));
  const CallResult lDuring = Call(APPLYPROMO, lBasket);
  const bool lAnsweredDuringTheLoad = !lOpenDone;
  lOpener.join();

  EXPECT_TRUE(lAnsweredDuringTheLoad) << "the sale waited for OPEN's load";
  EXPECT_EQ(lDuring.fResult, lBefore.fResult);
  EXPECT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
  EXPECT_NE(gPromoE, lServing);
  EXPECT_EQ(Call(APPLYPROMO, lBasket).fResult, lBefore.fResult);
  EXPECT_TRUE(std::filesystem::exists("PEFilesCache/kPromoLink.json"));
}

// A failed OPEN does not take a good catalogue away: as after a failed reload, the instance serving
// stays. The retry gate still records the failure.
TEST_F(OpenLifecycleTest, FailedOpenWhileAnInstanceServesKeepsIt) {
  ASSERT_EQ(Open().fReturnCode, 0);
  WaitForBackgroundWork();
  const std::shared_ptr<kIN_PROMOE> lServing = gPromoE;
  const std::string lBasket = test::SampleBasketInput("grocery.xml");
  const std::string lBefore = Call(APPLYPROMO, lBasket).fResult;

  std::filesystem::remove_all("PEFilesCache");
  fSim->Fault("down", "kPromoLink");
  const CallResult lOpen = Open();
  EXPECT_EQ(lOpen.fReturnCode, -1);
  EXPECT_EQ(lOpen.fResult, EnvelopeLoadFailure(test::ApplicationLogFile()));
  EXPECT_EQ(gPromoE, lServing);
  EXPECT_GT(LastMorbelinDownDateTime, DateTime());
  EXPECT_EQ(Call(APPLYPROMO, lBasket).fResult, lBefore);
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
  EXPECT_TRUE(Contains(ReadInstanceLogs(),
                       "***** Load Config FAILED => the PE Instance already serving stays in place ***** \r\n"));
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
    const CallResult lCall = Call(OPEN, ParametersXml(WithKey(SampleKeys(), "LoadConfigTimeoutSec", "1")));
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

// A later OPEN ends a reload that is talking to a slow platform at once, instead of letting it run
// and then swap in a copy of the instance the OPEN replaced.
TEST_F(OpenLifecycleTest, OpenCancelsARunningReload) {
  ASSERT_EQ(Open().fReturnCode, 0);
  WaitForBackgroundWork();
  fSim->Fault("delay", "kPromoLink", 20000);
  ASSERT_EQ(Call(RELOAD, nullptr).fReturnCode, 0);
  ASSERT_TRUE(WaitUntil([this] { return !Actions("ReloadStart").empty(); }));

  fSim->Fault("none", "kPromoLink");
  const auto lStart = std::chrono::steady_clock::now();
  ASSERT_EQ(Open().fReturnCode, 0);
  // The reload OPEN programs after its start from the cache files is not the one cancelled.
  ASSERT_TRUE(WaitUntil([this] { return Actions("Reload").size() == 2; }));
  WaitForBackgroundWork();
  EXPECT_LT(std::chrono::steady_clock::now() - lStart, 15s);

  const auto lReloads = Actions("Reload");
  ASSERT_EQ(lReloads.size(), 2u);
  EXPECT_EQ(lReloads[0]["success"], "No");
  EXPECT_EQ(lReloads[0]["result"], "Reload cancelled: a later OPEN replaced the instance");
  EXPECT_EQ(lReloads[1]["success"], "Yes");
  EXPECT_EQ(lReloads[1]["reloadautomatic"], "Yes");
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
}

}  // namespace
}  // namespace promoe
