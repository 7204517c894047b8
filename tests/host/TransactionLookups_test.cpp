#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"

// The platform look-ups of a sale (usage limits, membership, prices, raffle tickets) seen through
// APPLYPROMO from several tills at once, against a platform that answers slowly or never.

namespace promoe {
namespace {

using test::Call;
using test::CallResult;
using test::Contains;
using Clock = std::chrono::steady_clock;

constexpr int kTills = 8;
// The sample grocery basket asks the platform for a usage count and a membership during the sale.
constexpr const char* kBasket = "grocery.xml";
constexpr const char* kUsageView = "vPromoDefinitionUsage";

struct TillSale {
  CallResult fAnswer;
  std::chrono::milliseconds fTime{0};
};

class TransactionLookupsTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartSim(test::ExamplesDirectory() / "platform");
  }

  void Open(int aLookupTimeoutSec, int aLookupBackOffSec) {
    test::ParameterKeys lKeys = test::WithKey(SimKeys(), "Store", "S001;S002;S003");
    lKeys = test::WithKey(lKeys, "LookupTimeoutSec", std::to_string(aLookupTimeoutSec));
    lKeys = test::WithKey(lKeys, "LookupBackOffSec", std::to_string(aLookupBackOffSec));
    const CallResult lOpen = Call(OPEN, test::ParametersXml(lKeys));
    ASSERT_EQ(lOpen.fReturnCode, 0) << lOpen.fResult;
    WaitForBackgroundWork();
  }

  static TillSale Sell() {
    const Clock::time_point lStart = Clock::now();
    TillSale lSale;
    lSale.fAnswer = Call(APPLYPROMO, test::SampleBasketInput(kBasket));
    lSale.fTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lStart);
    return lSale;
  }

  // The tills sell the basket at the same moment.
  static std::vector<TillSale> SellAtOnce() {
    std::vector<TillSale> lSales(kTills);
    std::atomic<int> lReady{0};
    std::vector<std::thread> lTills;
    for (TillSale& lSale : lSales) {
      lTills.emplace_back([&lSale, &lReady] {
        ++lReady;
        while (lReady.load() < kTills) std::this_thread::yield();
        lSale = Sell();
      });
    }
    for (std::thread& lTill : lTills) lTill.join();
    return lSales;
  }

  static std::chrono::milliseconds Slowest(const std::vector<TillSale>& aSales) {
    std::chrono::milliseconds lSlowest{0};
    for (const TillSale& lSale : aSales) lSlowest = std::max(lSlowest, lSale.fTime);
    return lSlowest;
  }

  size_t UsageRequests() const { return fSim->Requests(kUsageView).size(); }
};

TEST_F(TransactionLookupsTest, TillsAskThePlatformSideBySide) {
  Open(5, 10);
  ASSERT_EQ(Sell().fAnswer.fReturnCode, 0);
  const size_t lBefore = UsageRequests();
  ASSERT_GT(lBefore, 0u) << "the basket no longer asks the platform during the sale";

  // Taking turns on one connection, the last till would wait for all eight answers: 3.2 s.
  constexpr int kDelayMs = 400;
  fSim->Fault("delay", "kPromoDefinitionUsage", kDelayMs);
  const std::vector<TillSale> lSales = SellAtOnce();
  for (const TillSale& lSale : lSales) EXPECT_EQ(lSale.fAnswer.fReturnCode, 0) << lSale.fAnswer.fResult;
  EXPECT_GE(UsageRequests(), lBefore + kTills);
  EXPECT_LT(Slowest(lSales), std::chrono::milliseconds(kDelayMs * kTills * 3 / 4));
  RecordProperty("SlowestOfEightSalesWithAnswersAfter400msMs", static_cast<int>(Slowest(lSales).count()));
}

TEST_F(TransactionLookupsTest, AHungPlatformHoldsEachSaleNoLongerThanTheLookupBoundThenPausesTheLookups) {
  constexpr int kLookupTimeoutSec = 1;
  constexpr int kBackOffSec = 3;
  Open(kLookupTimeoutSec, kBackOffSec);
  const TillSale lHealthy = Sell();
  ASSERT_EQ(lHealthy.fAnswer.fReturnCode, 0);

  // Accepts every request and never answers.
  fSim->Fault("delay", "*", 600000);
  const Clock::time_point lHung = Clock::now();
  const std::vector<TillSale> lSales = SellAtOnce();
  for (const TillSale& lSale : lSales) {
    EXPECT_EQ(lSale.fAnswer.fReturnCode, 0) << lSale.fAnswer.fResult;
    EXPECT_EQ(lSale.fAnswer.fResult, lSales[0].fAnswer.fResult);
  }
  // Generous over the bound: the machine is shared. Before, each waited for the load's 60 s bound, in turn.
  EXPECT_LT(Slowest(lSales), std::chrono::seconds(kLookupTimeoutSec + 2));
  RecordProperty("SlowestOfEightSalesAgainstAHungPlatformMs", static_cast<int>(Slowest(lSales).count()));

  // Inside the pause a sale asks nothing and answers as the others did, at once.
  const size_t lAsked = UsageRequests();
  const TillSale lPaused = Sell();
  EXPECT_EQ(lPaused.fAnswer.fResult, lSales[0].fAnswer.fResult);
  EXPECT_LT(lPaused.fTime, std::chrono::milliseconds(kLookupTimeoutSec * 1000));
  EXPECT_EQ(UsageRequests(), lAsked);

  // After it (it began when the first look-up gave up), the platform is asked again and answers as
  // before the fault.
  fSim->Reset();
  std::this_thread::sleep_until(lHung + std::chrono::seconds(kLookupTimeoutSec + kBackOffSec) +
                                std::chrono::milliseconds(300));
  const TillSale lRecovered = Sell();
  EXPECT_EQ(lRecovered.fAnswer.fResult, lHealthy.fAnswer.fResult);
  EXPECT_GT(UsageRequests(), 0u);

  const std::string lLogs = ReadInstanceLogs();
  size_t lPauses = 0;
  for (size_t lAt = lLogs.find("Platform look-ups paused for 3 s after: "); lAt != std::string::npos;
       lAt = lLogs.find("Platform look-ups paused for 3 s after: ", lAt + 1))
    ++lPauses;
  EXPECT_EQ(lPauses, 1u);
}

}  // namespace
}  // namespace promoe
