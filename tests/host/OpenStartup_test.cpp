/*
 * Drives the OPEN export against a simulated platform and checks where the catalogue came from:
 * the platform, the cache files or neither. The tests judge a start by the returned envelope, the
 * live instance, the files on disk, the reports sent to the platform and the instance logs. They
 * share global state, such as gPromoE and the two recorded date times, and directories relative to
 * the working directory. OPEN leaves work running in the background, so a test waits for that work
 * before it reads reports, alters cache files or resets the simulator.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "HostTestSupport.h"
#include "base/DateTime.h"
#include "base/HostInfo.h"
#include "host/ResultEnvelope.h"
#include "instance/InstanceState.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {
namespace {

using test::Contains;

using test::Call;
using test::CallResult;
using test::ParametersXml;
using test::WithKey;

// OPEN against the sample chain of examples/platform, which serves the stores S001 to S003.
class OpenStartupTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
  }
  // WithKey calls nest, so a test overrides a single key by wrapping this result once more, as the
  // tests with Store S001 or NrRetry do.
  test::ParameterKeys SampleKeys() const {
    return WithKey(WithKey(SimKeys(), "Store", "S001;S002;S003"), "StartReloadDelaySec", "120");
  }
  CallResult Open() { return Call(OPEN, ParametersXml(SampleKeys())); }
  // Back to a directory without cache files or logs, a fresh journal and no recorded manager.
  void Restart() {
    // Work left from the previous case could still use the instance or write into the directories
    // removed below.
    WaitForBackgroundWork();
    // The instance goes before its directories, because dropping it flushes its log into LogFiles.
    gPromoE.reset();
    for (const char* lDirectory : {"PEFilesCache", "PEFilesCacheTemp", "LogFiles"})
      std::filesystem::remove_all(lDirectory);
    fSim->Reset();
    // Each case expects exactly one manager start, so those of the previous case must not be
    // counted.
    fManagers->fStarts.clear();
  }
  // Takes the latest Start report. The placeholder turns a missing report into a readable mismatch
  // instead of a call to back() on an empty list. Call it after WaitForBackgroundWork, or the
  // report may not have arrived.
  std::string StartResult() const {
    const auto lStarts = Actions("Start");
    return lStarts.empty() ? std::string("(no Start report)") : lStarts.back().value("result", "");
  }
};

TEST_F(OpenStartupTest, FirstStartFromThePlatformMovesTheCacheFilesIntoPlace) {
  struct Case {
    const char* fName;
    std::function<void()> fPrepare;
    const char* fReason;
  };
  // In the second case the directory and a campaign file exist, yet the start still goes to the
  // platform: without the link file the cache is not used.
  const Case lCases[] = {
      {"no cache directory", [] {}, "PEFilesCache Dir not found"},
      {"cache directory without the link file",
       [] {
         std::filesystem::create_directories("PEFilesCache");
         std::ofstream("PEFilesCache/kPromoCampaign-CMP-OLD.json") << "{}";
       },
       "kPromoLink.json not found"},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    Restart();
    lCase.fPrepare();
    const CallResult lCall = Open();
    EXPECT_EQ(lCall.fReturnCode, 0);
    EXPECT_EQ(lCall.fResult, EnvelopeSuccess(test::ApplicationLogFile()));
    // Fatal, because the next checks dereference the instance.
    ASSERT_NE(gPromoE, nullptr);
    EXPECT_FALSE(gPromoE->Engine().LinkList().empty());
    EXPECT_FALSE(gPromoE->Engine().Loader().UseCacheFiles());
    EXPECT_TRUE(std::filesystem::exists("PEFilesCache/kPromoLink.json"));
    EXPECT_TRUE(std::filesystem::exists("PEFilesCache/kPromoCampaign-CMP-APPAREL.json"));
    EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
    // A start from the platform programs no reload.
    EXPECT_EQ(ProgrammedReloadDateTime, DateTime());
    // A programmed reload would have recorded the limit of its random delay here, as the cache
    // start in the next test does with 120.
    EXPECT_TRUE(fTiming->fRandomLimits.empty());

    WaitForBackgroundWork();
    ASSERT_EQ(fManagers->fStarts.size(), 1u);
    const WSSManagerStart& lManager = fManagers->fStarts[0];
    EXPECT_EQ(lManager.fServer, fSim->Url());
    EXPECT_EQ(lManager.fBearer, test::PlatformSimChildProcess::kToken);
    EXPECT_EQ(lManager.fEnvironment, test::PlatformSimChildProcess::kEnvironment);
    EXPECT_EQ(lManager.fStore, "S001;S002;S003");
    EXPECT_EQ(lManager.fCacheDirectory, (fDirectory / "PEFilesCacheStaticInfo").string());
    EXPECT_EQ(StartResult(), "Success : Loaded with Morbelin realtime Data");

    // Read after the checks on gPromoE, since reading the logs drops the instance to flush them.
    const std::string lLog = ReadInstanceLogs();
    // The instance identifier between the braces differs from run to run, so the move line is
    // matched as two fragments around it.
    for (const std::string& lLine :
         {"***** Use File Cache Disable Reason [" + std::string(lCase.fReason) + "] ***** \r\n",
          std::string("***** Move Cache Files from TempDirectory [PEFilesCacheTemp/PE_Instance_{"),
          std::string("}] => to final directory [PEFilesCache] ***** \r\n"),
          std::string("***** Load Config SUCCESS => ErrorOnLoadFromCacheFiles [0] ErrorOnLoadFromMorbelin [0] =>  "
                      "Reset LastMorbelinDownDateTime [1899-12-30T00:00:00.000] ***** \r\n")}) {
      SCOPED_TRACE(lLine);
      EXPECT_TRUE(Contains(lLog, lLine));
    }
  }
}

// The first OPEN fills the cache. The second serves from it at once, while a background reload
// fetches the catalogue from the platform.
TEST_F(OpenStartupTest, StartFromCacheFilesProgramsAReloadFromThePlatform) {
  ASSERT_EQ(Open().fReturnCode, 0);
  WaitForBackgroundWork();
  // Clears the journal so that the reports checked below belong to the second OPEN alone.
  fSim->Reset();
  // Fixes the random draw, which makes the due time and the sleep predictable: 7 s drawn gives one
  // sleep of 7000 ms.
  fTiming->fRandomSeconds = 7;

  const DateTime lBefore = DateTime::Now();
  const CallResult lCall = Open();
  const DateTime lAfter = DateTime::Now();
  EXPECT_EQ(lCall.fReturnCode, 0);
  EXPECT_EQ(lCall.fResult, EnvelopeSuccess(test::ApplicationLogFile()));
  // The delay is drawn below StartReloadDelaySec, and the reload is due once it has passed.
  EXPECT_EQ(fTiming->fRandomLimits, std::vector<int32_t>{120});
  // The call computes its due time somewhere between the two clock readings, so the result must
  // lie from lBefore + 7 s to lAfter + 7 s.
  EXPECT_GE(ProgrammedReloadDateTime, lBefore.AddSeconds(7));
  EXPECT_LE(ProgrammedReloadDateTime, lAfter.AddSeconds(7));

  WaitForBackgroundWork();
  EXPECT_EQ(fTiming->fSleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(7000)});
  EXPECT_EQ(StartResult(), "Success : Loaded with Cache Files");
  const auto lReloads = Actions("Reload");
  ASSERT_EQ(lReloads.size(), 1u);
  EXPECT_EQ(lReloads[0]["success"], "Yes");
  EXPECT_EQ(lReloads[0]["reloadautomatic"], "Yes");
  // The reload replaced the instance that started from the cache files with one from the platform.
  EXPECT_FALSE(gPromoE->Engine().Loader().UseCacheFiles());
  EXPECT_FALSE(gPromoE->Engine().LinkList().empty());
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
  EXPECT_TRUE(Contains(ReadInstanceLogs(), "***** PROGRAMMED RELOAD PROMOE AFTER START *****  ["));
}

// In both cases kPromoLink.json is still present, so the cache is tried first and the damage shows
// only during loading. The same OPEN must then recover from the platform.
TEST_F(OpenStartupTest, DamagedCacheFilesFallBackToThePlatform) {
  struct Case {
    const char* fName;
    std::function<void()> fDamage;
  };
  // The first text breaks off inside a JSON literal and cannot be parsed. In the second case the
  // links are intact, but a campaign file is gone.
  const Case lCases[] = {
      {"link file unreadable", [] { std::ofstream("PEFilesCache/kPromoLink.json") << "{\"links\": [tru"; }},
      {"campaign file missing", [] { std::filesystem::remove("PEFilesCache/kPromoCampaign-CMP-APPAREL.json"); }},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    Restart();
    ASSERT_EQ(Open().fReturnCode, 0);
    WaitForBackgroundWork();
    lCase.fDamage();
    fSim->Reset();

    const CallResult lCall = Open();
    EXPECT_EQ(lCall.fReturnCode, 0);
    EXPECT_FALSE(gPromoE->Engine().Loader().UseCacheFiles());
    EXPECT_FALSE(gPromoE->Engine().LinkList().empty());
    // The platform's answers repaired the cache; the first instance's temporary directory is gone.
    EXPECT_TRUE(std::filesystem::exists("PEFilesCache/kPromoCampaign-CMP-APPAREL.json"));
    EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
    // A fallback counts as a start from the platform, so no reload is programmed even though cache
    // files existed.
    EXPECT_EQ(ProgrammedReloadDateTime, DateTime());
    WaitForBackgroundWork();
    EXPECT_EQ(StartResult(), "Success : Loaded with Morbelin realtime Data");
    const std::string lLog = ReadInstanceLogs();
    EXPECT_TRUE(Contains(lLog, "***** Error on Cache Files => Try to load data from Morbelin ***** \r\n"));
    EXPECT_FALSE(Contains(lLog, "Load Config FAILED"));
  }
}

// A store cluster that serves none of the stores is cached as the empty file, as earlier versions wrote it
// too; a till that starts from such a cache with the platform down sells with the rest of the catalogue.
TEST_F(OpenStartupTest, AnEmptyStoreClusterFileStartsOffline) {
  const test::ParameterKeys lKeys = WithKey(SampleKeys(), "Store", "S001");
  ASSERT_EQ(Call(OPEN, ParametersXml(lKeys)).fReturnCode, 0);
  WaitForBackgroundWork();
  ASSERT_TRUE(std::filesystem::exists("PEFilesCache/kStore-WEB-STORE.txt"));
  // The file must exist and be empty: a missing file would be a damaged cache, while an empty one
  // is a valid answer.
  EXPECT_EQ(std::filesystem::file_size("PEFilesCache/kStore-WEB-STORE.txt"), 0u);

  // With no target named, the fault covers every request, so the next OPEN can succeed only from
  // the cache files.
  fSim->Fault("down");
  const CallResult lOpen = Call(OPEN, ParametersXml(lKeys));
  ASSERT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
  EXPECT_TRUE(gPromoE->Engine().Loader().UseCacheFiles());
  const CallResult lApply = Call(APPLYPROMO, test::SampleBasketInput("grocery.xml"));
  ASSERT_EQ(lApply.fReturnCode, 0) << lApply.fResult;
  EXPECT_TRUE(Contains(lApply.fResult, "<PromoDefinition>FRESH-EACH-050</PromoDefinition><Order>")) << lApply.fResult;
}

// The loader's request and answer files go under the host executable's directory, as the reports' do,
// in dated folders: <host directory>/logfiles/PromoEngine/yyyy/mm/dd.
TEST_F(OpenStartupTest, PlatformClientFilesLandUnderTheHostsLogFiles) {
  const std::filesystem::path lTree = std::filesystem::path(GetHostDirectory()) / "logfiles" / "PromoEngine";
  // Collects the answer files lying exactly four path components below the tree: yyyy, mm, dd and
  // the file name. A file written straight into the tree has one component and is not counted. The
  // error code overload yields no entries when the tree does not exist yet.
  const auto lCampaignAnswers = [&] {
    std::set<std::filesystem::path> lFiles;
    std::error_code lError;
    for (const auto& lEntry : std::filesystem::recursive_directory_iterator(lTree, lError)) {
      const std::filesystem::path lRelative = lEntry.path().lexically_relative(lTree);
      if (Contains(lEntry.path().filename().string(), "_data_kPromoCampaign_CMP-GROCERY") &&
          std::distance(lRelative.begin(), lRelative.end()) == 4)
        lFiles.insert(lEntry.path());
    }
    return lFiles;
  };
  // The tree lies outside the test's own directory and may hold files of earlier runs, so the test
  // looks for growth, not for a fixed count.
  const std::set<std::filesystem::path> lBefore = lCampaignAnswers();
  ASSERT_EQ(Call(OPEN, ParametersXml(WithKey(SampleKeys(), "EnableMorbelinClientLog", "1"))).fReturnCode, 0);
  WaitForBackgroundWork();
  EXPECT_GT(lCampaignAnswers().size(), lBefore.size()) << lTree;
  // A relative path would have put the files in the working directory instead.
  EXPECT_FALSE(std::filesystem::exists("PromoEngine"));
}

// Ten million retries of a request that fails at once end with the load's deadline: the attempt
// that meets the deadline is the last one, and OPEN answers soon after it.
TEST_F(OpenStartupTest, RetriesEndAtTheLoadDeadline) {
  fSim->Fault("down", "kPromoLink");
  const auto lStart = std::chrono::steady_clock::now();
  const CallResult lOpen =
      Call(OPEN, ParametersXml(WithKey(WithKey(SampleKeys(), "NrRetry", "10000000"), "LoadConfigTimeoutSec", "1")));
  EXPECT_EQ(lOpen.fReturnCode, -1);
  // Leaves 4 s of slack above the 1 s deadline for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - lStart, std::chrono::seconds(5));

  const std::string lLog = ReadInstanceLogs();
  const size_t lDeadline = lLog.find(" : Load deadline of 1 s passed");
  // Must be fatal: a search starting at npos finds nothing, so the next check would pass without
  // having proved anything.
  ASSERT_NE(lDeadline, std::string::npos);
  EXPECT_EQ(lLog.find("LoadLinks Attempt ", lDeadline), std::string::npos);
  EXPECT_TRUE(Contains(lLog, "***** Load Config DEADLINE of LoadConfigTimeoutSec [1] sec PASSED *****"));
}

// The first OPEN fails and records when the platform was down. The second falls within the idle
// interval of 1800 s and is turned away without a new load.
TEST_F(OpenStartupTest, PlatformDownWithoutCacheAnswersBThenTheRetryGateCloses) {
  fSim->Fault("down", "kPromoLink");
  // LoadOldCampaigns is set for this OPEN only, which lets the reports below show whose options
  // they carry.
  const CallResult lFirst = Call(OPEN, ParametersXml(WithKey(SampleKeys(), "LoadOldCampaigns", "1")));
  EXPECT_EQ(lFirst.fReturnCode, -1);
  EXPECT_EQ(lFirst.fResult, EnvelopeLoadFailure(test::ApplicationLogFile()));
  EXPECT_GT(LastMorbelinDownDateTime, DateTime());
  EXPECT_FALSE(std::filesystem::exists("PEFilesCache/kPromoLink.json"));
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
  // The failed instance serves transactions with an empty catalogue.
  const CallResult lApply = Call(APPLYPROMO, test::SampleBasketInput("grocery.xml"));
  EXPECT_EQ(lApply.fReturnCode, 0) << lApply.fResult;
  EXPECT_FALSE(Contains(lApply.fResult, "<PromoDefinition>"));

  WaitForBackgroundWork();
  // Kept only to compare addresses: the refused OPEN must leave the same instance in place.
  const kIN_PROMOE* lFailed = gPromoE.get();
  const DateTime lDown = LastMorbelinDownDateTime;
  const CallResult lSecond = Open();
  EXPECT_EQ(lSecond.fReturnCode, -1);
  EXPECT_EQ(lSecond.fResult, EnvelopeLoadFailure(test::ApplicationLogFile()));
  EXPECT_EQ(gPromoE.get(), lFailed);
  // The refused OPEN does not renew the recorded time, so repeated attempts cannot keep extending
  // the interval.
  EXPECT_EQ(LastMorbelinDownDateTime, lDown);

  WaitForBackgroundWork();
  EXPECT_EQ(fManagers->fStarts.size(), 1u);  // the closed gate starts no manager
  const auto lStarts = Actions("Start");
  ASSERT_EQ(lStarts.size(), 2u);
  EXPECT_EQ(lStarts[0]["success"], "No");
  EXPECT_EQ(lStarts[0]["result"],
            "Load Config FAILED => => ErrorOnLoadFromCacheFiles [0] ErrorOnLoadFromMorbelin [1] => SET "
            "LastMorbelinDownDateTime [1899-12-30T00:00:00.000]");
  EXPECT_EQ(lStarts[1]["success"], "No");
  // rfind with position 0 matches only at the start of the text, so this is a prefix test;
  // whatever follows the interval is left open.
  EXPECT_EQ(lStarts[1]["result"].get<std::string>().rfind(
                "Start Aborted due to no retry idle intervall: LastMorbelinDownDateTime [" +
                    FormatLocalDateTime(true, lDown) + "], Iddle Intervall [1800] sec",
                0),
            0u)
      << lStarts[1]["result"];
  // The closed gate reports the options of the instance kept from the earlier OPEN; StartReceived
  // those of the Parameters it was given.
  EXPECT_EQ(lStarts[1]["loadoldcampaigns"], "Yes");
  const auto lReceived = Actions("StartReceived");
  ASSERT_EQ(lReceived.size(), 2u);
  EXPECT_EQ(lReceived[1]["loadoldcampaigns"], "No");

  const std::string lLog = ReadInstanceLogs();
  // The second and third fragments stop before the time and the instance identifier, which change
  // with each run.
  for (const char* lLine :
       {"***** Error on Loading Data From Morbelin => Load Config FAILED ***** \r\n",
        "***** Load Config FAILED => => ErrorOnLoadFromCacheFiles [0] ErrorOnLoadFromMorbelin [1] => "
        "SET LastMorbelinDownDateTime [",
        "***** Remove Temp Cache Files [PEFilesCacheTemp/PE_Instance_{"}) {
    SCOPED_TRACE(lLine);
    EXPECT_TRUE(Contains(lLog, lLine));
  }
}

}  // namespace
}  // namespace promoe
