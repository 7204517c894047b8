/*
 * Runs reloads of the promotion instance against a platform simulator and checks which requests
 * are accepted, delayed, joined or refused. The fixture opens three stores and keeps the opened
 * instance, so a test can tell a swap by comparing it with the global gPromoE. A test then asks
 * for a reload through the RELOAD call or ReloadPE, waits for the background work to end, and
 * judges the outcome by gPromoE, the simulator's journal and the instance logs.
 * ProgrammedReloadDateTime is shared by all requests and decides whether a new one is refused. The
 * last test needs no simulator: it compares an instance with its duplicate.
 */
#include "instance/ReloadPE.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"
#include "base/DateTime.h"
#include "host/ResultEnvelope.h"
#include "instance/InstanceState.h"
#include "instance/OpenParameters.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {
namespace {

using test::Contains;

using test::Call;
using test::CallResult;
using test::ParametersXml;
using test::WithKey;

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" is found twice in "aaa". The part must not be empty, or it would match at every position.
size_t Count(const std::string& aText, const std::string& aPart) {
  size_t lCount = 0;
  for (size_t lAt = aText.find(aPart); lAt != std::string::npos; lAt = aText.find(aPart, lAt + 1)) ++lCount;
  return lCount;
}

// An instance loaded from the sample chain, a fresh journal and no programmed reload.
class ReloadTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
    ASSERT_EQ(Call(OPEN, ParametersXml(WithKey(SimKeys(), "Store", "S001;S002;S003"))).fReturnCode, 0);
    WaitForBackgroundWork();
    // Opening the instance leaves its own requests in the journal. They are cleared only after the
    // background work has ended, so the exact record counts in the tests cover nothing but the
    // reloads.
    fSim->Reset();
    fOpened = gPromoE;
  }
  void TearDown() override {
    // Lets go of the instance before the base fixture tears down, so that the test is not what
    // keeps it alive during that step.
    fOpened.reset();
    HostFixture::TearDown();
  }
  // The instance logs, once this test too has let go of the opened instance.
  std::string Logs() {
    // Leaves fOpened null, so a test makes its comparisons of gPromoE with fOpened before it calls
    // this.
    fOpened.reset();
    return ReadInstanceLogs();
  }
  // RELOAD answers with this same success envelope when the reload is refused or fails later,
  // since the load runs in the background. The envelope therefore says nothing about the outcome,
  // which has to be read from the journal or from gPromoE.
  void ExpectEnvelopeA(const CallResult& aCall) {
    EXPECT_EQ(aCall.fReturnCode, 0);
    EXPECT_EQ(aCall.fResult, EnvelopeSuccess(test::ApplicationLogFile()));
  }

  // The instance that OPEN installed. Holding it also keeps its address from being reused, so
  // gPromoE != fOpened reliably means that a swap took place.
  std::shared_ptr<kIN_PROMOE> fOpened;
};

TEST_F(ReloadTest, TwoReloadsInARowEachSwapInANewInstance) {
  const std::weak_ptr<kIN_PROMOE> lFirst = fOpened;
  const size_t lLinks = fOpened->Engine().LinkList().size();
  // The fixture's own reference would keep the first instance alive and lFirst could never expire.
  // The link count has to be read before this.
  fOpened.reset();

  ExpectEnvelopeA(Call(RELOAD, nullptr));
  WaitForBackgroundWork();
  EXPECT_TRUE(lFirst.expired());  // the replaced instance is freed once nothing uses it
  const std::weak_ptr<kIN_PROMOE> lSecond = gPromoE;
  EXPECT_EQ(gPromoE->Engine().LinkList().size(), lLinks);

  ExpectEnvelopeA(Call(RELOAD, nullptr));
  WaitForBackgroundWork();
  EXPECT_TRUE(lSecond.expired());
  EXPECT_EQ(gPromoE->Engine().LinkList().size(), lLinks);
  // The programmed moment stays set after a reload. With no delay it already lies in the past,
  // which is why the second RELOAD was not refused.
  EXPECT_GT(ProgrammedReloadDateTime, DateTime());
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
  EXPECT_TRUE(std::filesystem::exists("PEFilesCache/kPromoLink.json"));

  const auto lReceived = Actions("ReloadReceived");
  ASSERT_EQ(lReceived.size(), 2u);
  for (const auto& lRecord : lReceived) {
    // An accepted request is recorded with a null success, as its outcome is not known yet; a
    // refused one is recorded with "No".
    EXPECT_TRUE(lRecord["success"].is_null());
    EXPECT_EQ(lRecord["reloadautomatic"], "No");
    EXPECT_EQ(lRecord["reloadtimechoosed"], 0);
  }
  const auto lReloads = Actions("Reload");
  ASSERT_EQ(lReloads.size(), 2u);
  for (const auto& lRecord : lReloads) {
    EXPECT_EQ(lRecord["success"], "Yes");
    EXPECT_EQ(lRecord["result"], "");
  }
  // Two ReloadReceived patches and two ReloadEnd patches, without random delay.
  const auto lStates = ServerStates();
  ASSERT_EQ(lStates.size(), 4u);
  for (const std::string& lState : lStates) EXPECT_TRUE(Contains(lState, "\"delaytimechoosed\": \"0\"")) << lState;

  const std::string lLog = Logs();
  EXPECT_EQ(Count(lLog, "***** [lTempPromoE] END Load Config New PE => Replaced PE Instance *****\r\n"), 2u);
  EXPECT_EQ(Count(lLog, "***** RELOAD PROMOE : Random Delay Limit [0] (sec) *****\r\n"), 2u);
}

// A programmed moment still in the future makes both kinds of request end as refused: no load
// starts, the instance stays, and the moment set by the earlier reload is not moved.
TEST_F(ReloadTest, PendingProgrammedReloadRefusesOtherRequests) {
  struct Case {
    const char* fName;
    std::function<void()> fRequest;
  };
  const Case lCases[] = {
      {"RELOAD", [this] { ExpectEnvelopeA(Call(RELOAD, nullptr)); }},
      {"push message with a delay limit", [] { EXPECT_TRUE(ReloadPE(600, false)); }},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    // Each case starts with an empty journal, so exactly one ReloadReceived is expected per case.
    // The log is not emptied, which is why the count after the loop is 2.
    fSim->Reset();
    ProgrammedReloadDateTime = DateTime::Now().AddSeconds(300);
    const DateTime lProgrammed = ProgrammedReloadDateTime;
    lCase.fRequest();
    WaitForBackgroundWork();
    EXPECT_EQ(gPromoE, fOpened);
    EXPECT_EQ(ProgrammedReloadDateTime, lProgrammed);
    EXPECT_TRUE(ServerStates().empty());
    EXPECT_TRUE(Actions("ReloadStart").empty());
    const auto lReceived = ActionTexts("ReloadReceived");
    ASSERT_EQ(lReceived.size(), 1u);
    EXPECT_TRUE(Contains(lReceived[0],
                         ",\"success\": \"No\",\"result\": \"Abort Reload due to another programmed reload\","
                         "\"reloadautomatic\": \"No\","))
        << lReceived[0];
  }
  EXPECT_EQ(Count(Logs(), "*****      Abort Reload due to another programmed reload *****\r\n"), 2u);
}

// The after-start flag overrides the refusal. The pending moment 300 seconds ahead is replaced by
// one 5 seconds ahead, the drawn delay, so the new moment must fall between lBefore + 5 and
// lBefore + 300.
TEST_F(ReloadTest, ReloadAfterStartIsAcceptedWhileAnotherIsPending) {
  ProgrammedReloadDateTime = DateTime::Now().AddSeconds(300);
  fTiming->fRandomSeconds = 5;
  const DateTime lBefore = DateTime::Now();
  EXPECT_TRUE(ReloadPE(600, true));
  EXPECT_GE(ProgrammedReloadDateTime, lBefore.AddSeconds(5));
  EXPECT_LT(ProgrammedReloadDateTime, lBefore.AddSeconds(300));
  WaitForBackgroundWork();
  EXPECT_NE(gPromoE, fOpened);
  // Comparing the whole vector also proves that there was a single sleep: 5 seconds drawn, 5000
  // milliseconds slept.
  EXPECT_EQ(fTiming->fSleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(5000)});

  // No ReloadReceived patch for the reload after start; its end is patched as automatic.
  const auto lStates = ServerStates();
  ASSERT_EQ(lStates.size(), 1u);
  EXPECT_TRUE(Contains(lStates[0], ",\"lastreloadautomatic\": \"Yes\",\"lastreloadsuccess\": \"Yes\",")) << lStates[0];
  for (const char* lAction : {"ReloadReceived", "ReloadStart", "Reload"}) {
    SCOPED_TRACE(lAction);
    const auto lRecords = Actions(lAction);
    ASSERT_EQ(lRecords.size(), 1u);
    EXPECT_EQ(lRecords[0]["reloadautomatic"], "Yes");
    EXPECT_EQ(lRecords[0]["reloaddelayparam"], 600);
    EXPECT_EQ(lRecords[0]["reloadtimechoosed"], 5);
  }
}

TEST_F(ReloadTest, RandomDelayIsDrawnBelowTheLimitAndProgramsTheReload) {
  fTiming->fRandomSeconds = 300;
  const DateTime lBefore = DateTime::Now();
  EXPECT_TRUE(ReloadPE(600, false));
  // ReloadPE reads the clock somewhere between lBefore and lAfter, so the programmed moment is
  // bracketed by both plus the 300 seconds drawn, without assuming how long the call takes.
  const DateTime lAfter = DateTime::Now();
  EXPECT_EQ(fTiming->fRandomLimits, std::vector<int32_t>{600});
  EXPECT_GE(ProgrammedReloadDateTime, lBefore.AddSeconds(300));
  EXPECT_LE(ProgrammedReloadDateTime, lAfter.AddSeconds(300));
  WaitForBackgroundWork();
  EXPECT_EQ(fTiming->fSleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(300000)});
  const auto lStates = ServerStates();
  ASSERT_EQ(lStates.size(), 2u);
  EXPECT_TRUE(Contains(lStates[0],
                       ",\"delaytimelimit\": \"600\",\"delaytimechoosed\": \"300\",\"lastreloadautomatic\": \"No\","))
      << lStates[0];
  // Until the programmed moment has passed, RELOAD is refused.
  ExpectEnvelopeA(Call(RELOAD, nullptr));
  WaitForBackgroundWork();
  const auto lReceived = Actions("ReloadReceived");
  ASSERT_EQ(lReceived.size(), 2u);
  EXPECT_EQ(lReceived[1]["success"], "No");

  const std::string lLog = Logs();
  EXPECT_TRUE(Contains(lLog, "*****      Random value Choosed 300 (sec)  => Sleep 300000  (msec) *****\r\n"));
}

// A failed load must leave no trace in what is being served: same instance, same link count, same
// cache file byte for byte, and nothing left in the temporary directory. The failure reason has to
// reach the journal, the server state and the log alike.
TEST_F(ReloadTest, PlatformDownKeepsTheOldCatalogueAndRemovesTheTemporaryDirectory) {
  const size_t lLinks = fOpened->Engine().LinkList().size();
  const std::string lLinkFile = test::ReadFile("PEFilesCache/kPromoLink.json");
  fSim->Fault("down", "kPromoLink");
  ExpectEnvelopeA(Call(RELOAD, nullptr));
  WaitForBackgroundWork();

  EXPECT_EQ(gPromoE, fOpened);
  EXPECT_EQ(gPromoE->Engine().LinkList().size(), lLinks);
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
  EXPECT_EQ(test::ReadFile("PEFilesCache/kPromoLink.json"), lLinkFile);
  EXPECT_EQ(LastMorbelinDownDateTime, DateTime());  // a reload leaves the start's memory alone
  const auto lReloads = Actions("Reload");
  ASSERT_EQ(lReloads.size(), 1u);
  EXPECT_EQ(lReloads[0]["success"], "No");
  EXPECT_EQ(lReloads[0]["result"], "PE not available and FileCaches not available or corrupted");
  const auto lStates = ServerStates();
  // The first patch reports the request received, the second the end of the reload, so the failure
  // is looked for in the second.
  ASSERT_EQ(lStates.size(), 2u);
  EXPECT_TRUE(Contains(lStates[1],
                       ",\"lastreloadsuccess\": \"No\",\"lastreloadfailurereason\": \"PE not available and "
                       "FileCaches not available or corrupted\"}]"))
      << lStates[1];
  EXPECT_TRUE(Contains(
      Logs(), "ERROR : Reload process Failed => PE not available and FileCaches not available or corrupted\r\n"));
}

TEST_F(ReloadTest, TransactionsGoOnWhileTheNewInstanceLoadsAndSeeOneCatalogueOrTheOther) {
  const std::string lBasket = test::SampleBasketInput("grocery.xml");
  const CallResult lBefore = Call(APPLYPROMO, lBasket);
  ASSERT_EQ(lBefore.fReturnCode, 0) << lBefore.fResult;
  // Without a promotion in the first answer, the changed discount could not show in later ones and
  // the comparison would prove nothing.
  ASSERT_TRUE(Contains(lBefore.fResult, "<PromoDefinition>"));

  // The platform changes a discount; the new instance's link request takes a while.
  fSim->LoadData(test::WriteChangedSampleChain(fDirectory / "changed-chain"));
  // Holds the new load for 1.5 seconds, which leaves the ten sales of the first round time to
  // finish before the swap. Both the changed data and the delay must be in place before RELOAD.
  fSim->Fault("delay", "kPromoLink", 1500);
  ExpectEnvelopeA(Call(RELOAD, nullptr));
  const auto lSwapped = [this] {
    // The background reload replaces gPromoE while the test runs, so it is read under the lock.
    std::shared_lock lLock(gPromoELock);
    return gPromoE != fOpened;
  };

  // Two threads keep selling while the new catalogue loads, then through the swap until each has
  // seen the new discount.
  std::vector<std::string> lAnswers[2];
  std::vector<std::thread> lThreads;
  for (auto& lThreadAnswers : lAnswers)
    lThreads.emplace_back([&lBasket, &lThreadAnswers] {
      for (int lIndex = 0; lIndex < 5; ++lIndex) lThreadAnswers.push_back(Call(APPLYPROMO, lBasket).fResult);
    });
  for (std::thread& lThread : lThreads) lThread.join();
  EXPECT_FALSE(lSwapped()) << "the transactions waited for the load";
  for (const auto& lThreadAnswers : lAnswers)
    for (const std::string& lAnswer : lThreadAnswers) EXPECT_EQ(lAnswer, lBefore.fResult);

  // The joined threads are dropped so that the vector can take the second round.
  lThreads.clear();
  // Ends the second round after 30 seconds if the new discount never shows, so a failed swap fails
  // the test instead of hanging it.
  const auto lDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (auto& lThreadAnswers : lAnswers)
    lThreads.emplace_back([&lBasket, &lThreadAnswers, &lBefore, lDeadline] {
      // The call comes before the test, so back() always has an element. A thread stops at its
      // first answer that differs from the old one, which makes its last answer the one expected
      // from the new catalogue.
      do lThreadAnswers.push_back(Call(APPLYPROMO, lBasket).fResult);
      while (lThreadAnswers.back() == lBefore.fResult && std::chrono::steady_clock::now() < lDeadline);
    });
  for (std::thread& lThread : lThreads) lThread.join();
  WaitForBackgroundWork();
  ASSERT_TRUE(lSwapped());

  const std::string lAfter = Call(APPLYPROMO, lBasket).fResult;
  // If both catalogues gave the same answer, the checks below would pass without showing any swap.
  ASSERT_NE(lAfter, lBefore.fResult);
  EXPECT_TRUE(Contains(lAfter, "Weekend fruit -15%")) << "the receipt text did not change, only the rate";
  for (const auto& lThreadAnswers : lAnswers) {
    EXPECT_EQ(lThreadAnswers.back(), lAfter);
    for (const std::string& lAnswer : lThreadAnswers)
      EXPECT_TRUE(lAnswer == lBefore.fResult || lAnswer == lAfter) << "an answer from neither catalogue:\n" << lAnswer;
  }
}

// A storm of requests while a reload loads makes one more load, not one each: the first runs, one
// waits for it and the rest join the waiting one.
TEST_F(ReloadTest, RequestsDuringALoadJoinOneWaitingReload) {
  fSim->Fault("delay", "kPromoLink", 1500);
  ExpectEnvelopeA(Call(RELOAD, nullptr));
  // The first reload must already be loading. Requests that came earlier would join it, and no
  // second load would follow.
  ASSERT_TRUE(test::WaitUntil([this] { return !Actions("ReloadStart").empty(); }));
  std::vector<std::thread> lThreads;
  for (int lThread = 0; lThread < 3; ++lThread)
    lThreads.emplace_back([] {
      for (int lIndex = 0; lIndex < 10; ++lIndex) {
        // The result is not checked: a request that falls in the very millisecond just programmed
        // may be refused, which is also why the log check for joined requests asks for at least
        // one and not an exact number.
        ReloadPE(0, /*aReloadAfterStart=*/false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  for (std::thread& lThread : lThreads) lThread.join();
  // Lifts the delay so that the link request of the waiting reload is answered at once.
  fSim->Fault("none", "kPromoLink");
  WaitForBackgroundWork();

  // 31 requests, one RELOAD and three threads of ten, end in two loads.
  EXPECT_EQ(Actions("ReloadStart").size(), 2u);
  EXPECT_EQ(fSim->Requests("kPromoLink").size(), 2u);
  const auto lReloads = Actions("Reload");
  ASSERT_EQ(lReloads.size(), 2u);
  for (const auto& lRecord : lReloads) EXPECT_EQ(lRecord["success"], "Yes");
  // The waiting reload began its load only once the first had ended.
  const auto lStarts = Actions("ReloadStart");
  // The times are compared as text, which orders them properly as long as both are written in the
  // same fixed-width form, largest unit first.
  EXPECT_GE(lStarts[1]["loadconfigstarttime"].get<std::string>(), lReloads[0]["loadconfigendtime"].get<std::string>());
  const std::string lLog = Logs();
  EXPECT_EQ(Count(lLog, "*****      Waits for the reload that is loading *****\r\n"), 1u);
  EXPECT_GE(Count(lLog, "*****      Served by the reload already requested *****\r\n"), 1u);
}

// Requests that come while a reload waits for its delay are served by that reload's load.
TEST_F(ReloadTest, RequestsDuringTheDelayJoinThePendingReload) {
  std::mutex lLock;
  std::condition_variable lChanged;
  bool lSleeping = false;
  bool lReleased = false;
  // A drawn delay of 0 programs the reload for the current moment, so later requests find it past
  // and are not refused. The replaced sleep then holds the reload in its delay for as long as the
  // test wants.
  SetReloadTiming({[](int32_t) { return 0; },
                   [&](std::chrono::milliseconds) {
                     std::unique_lock lGuard(lLock);
                     lSleeping = true;
                     lChanged.notify_all();
                     // The wait gives up lLock while it blocks, so the test thread can take it to
                     // set lReleased.
                     lChanged.wait(lGuard, [&] { return lReleased; });
                     return true;
                   }});
  EXPECT_TRUE(ReloadPE(60, false));
  {
    std::unique_lock lGuard(lLock);
    // The predicate covers a sleep that began before this wait: the flag is already set and no
    // notification is needed.
    lChanged.wait(lGuard, [&] { return lSleeping; });
  }
  // Until lReleased is set the test must not return early, for instance through an ASSERT: the
  // background thread would be left waiting on locals that no longer exist.
  for (int lIndex = 0; lIndex < 5; ++lIndex) {
    // A request in the very millisecond programmed by the one before would be refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ExpectEnvelopeA(Call(RELOAD, nullptr));
  }
  {
    std::lock_guard lGuard(lLock);
    lReleased = true;
    lChanged.notify_all();
  }
  WaitForBackgroundWork();
  // The two functions refer to locals of this test, so they are replaced before it returns, and
  // only after the background work that may still call them has ended.
  SetReloadTiming({});

  // The delayed request and the five RELOADs are each recorded, yet they share one load.
  EXPECT_EQ(Actions("ReloadReceived").size(), 6u);
  EXPECT_EQ(Actions("ReloadStart").size(), 1u);
  EXPECT_NE(gPromoE, fOpened);
  EXPECT_EQ(Count(Logs(), "*****      Served by the reload already requested *****\r\n"), 5u);
}

// The duplicate of an instance, as the reload builds it: every option carried over, its own GUID.
TEST(ReloadDuplicate, KeepsEveryOptionAndTakesItsOwnTemporaryDirectory) {
  struct Case {
    const char* fName;
    test::ParameterKeys fKeys;
  };
  test::ParameterKeys lAllOn = test::DefaultKeys();
  for (const char* lSwitch :
       {"LoadOldCampaigns", "CumulativeLogicOnBenefit", "EnablePromoChoices", "SaveClusterCacheToFile", "LoadTestPromo",
        "PromoEngineTestInstance", "EnableLoyaltyCustomerCrmService", "EnableMorbelinClientLog",
        "SmartProcessCustomView", "EnableCartLinePreOrder", "EnableCartLineRowSplit"})
    lAllOn = WithKey(lAllOn, lSwitch, "1");
  const Case lCases[] = {
      {"every switch on", WithKey(WithKey(WithKey(WithKey(lAllOn, "Store", "S001;S002"), "NrRetry", "4"),
                                          "CartLineRowSplitMaxLines", "250"),
                                  "EngineTrace", "decisions")},
      {"every switch off",
       WithKey(WithKey(WithKey(test::DefaultKeys(), "SmartProcessCustomView", "0"), "NrPastDaysLoaded", "-2"),
               "EngineTrace", "off")},
  };
  const std::filesystem::path lPrevious = std::filesystem::current_path();
  const std::filesystem::path lDirectory = std::filesystem::temp_directory_path() / "promoe_host_duplicate";
  std::filesystem::create_directories(lDirectory);
  // The instances work with paths relative to the current directory, so the test moves to a
  // scratch one.
  std::filesystem::current_path(lDirectory);
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    const auto lOriginal = std::make_shared<kIN_PROMOE>(ReadOpenParameters(ParametersXml(lCase.fKeys)), true);
    const std::shared_ptr<kIN_PROMOE> lCopy = lOriginal->DuplicateObj();
    const kPromoLoader& lFrom = lOriginal->Engine().Loader();
    const kPromoLoader& lTo = lCopy->Engine().Loader();
    EXPECT_EQ(lTo.Server(), lFrom.Server());
    EXPECT_EQ(lTo.Environment(), lFrom.Environment());
    EXPECT_EQ(lTo.Token(), lFrom.Token());
    EXPECT_EQ(lCopy->Engine().ManagedStores(), lOriginal->Engine().ManagedStores());
    EXPECT_EQ(lTo.NrPastDaysLoaded(), lFrom.NrPastDaysLoaded());
    EXPECT_EQ(lTo.NrRetry(), lFrom.NrRetry());
    // The getters stand in the same order as the switch names above, so a failure traced with
    // index 0 means LoadOldCampaigns and 10 means EnableCartLineRowSplit.
    const std::vector<std::function<bool(const kPromoLoader&)>> lSwitches = {
        &kPromoLoader::LoadOldCampaigns,
        &kPromoLoader::CumulativeLogicOnBenefit,
        &kPromoLoader::EnablePromoChoices,
        &kPromoLoader::SaveClusterCacheToFile,
        &kPromoLoader::LoadTestPromo,
        &kPromoLoader::PromoEngineTestInstance,
        &kPromoLoader::EnableLoyaltyCustomerCrmService,
        &kPromoLoader::EnableMorbelinClientLog,
        &kPromoLoader::SmartProcessCustomView,
        &kPromoLoader::EnableCartLinePreOrder,
        &kPromoLoader::EnableCartLineRowSplit};
    for (size_t lIndex = 0; lIndex < lSwitches.size(); ++lIndex) {
      SCOPED_TRACE(lIndex);
      EXPECT_EQ(lSwitches[lIndex](lTo), lSwitches[lIndex](lFrom));
    }
    EXPECT_EQ(lCopy->Engine().Options().fEnableCartLineRowSplit, lOriginal->Engine().Options().fEnableCartLineRowSplit);
    EXPECT_EQ(lCopy->Engine().Options().fCartLineRowSplitMaxLines,
              lOriginal->Engine().Options().fCartLineRowSplitMaxLines);
    // A reload that fell back to the full trace would write megabytes per sale.
    EXPECT_NE(lOriginal->Engine().EngineTrace(), tkEngineTrace::et_full);
    EXPECT_EQ(lCopy->Engine().EngineTrace(), lOriginal->Engine().EngineTrace());
    // The duplicate loads from the platform, into a temporary directory of its own.
    EXPECT_FALSE(lTo.UseCacheFiles());
    EXPECT_NE(lCopy->Engine().TempFilesCacheDirectory(), lOriginal->Engine().TempFilesCacheDirectory());
  }
  // Goes back first, since removing the current directory fails on some systems and would leave
  // later tests without a valid one.
  std::filesystem::current_path(lPrevious);
  std::filesystem::remove_all(lDirectory);
}

}  // namespace
}  // namespace promoe
