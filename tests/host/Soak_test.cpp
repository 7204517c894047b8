#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"

namespace promoe {
namespace {

using namespace std::chrono_literals;
using test::Call;
using test::ParametersXml;
using test::WaitUntil;
using test::WithKey;

// The sanitizers keep freed memory aside (ASan's quarantine) or shadow every byte, so resident memory
// says nothing about leaks there; LeakSanitizer checks the ASan run at exit instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentMemoryMeaningful = false;
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif

constexpr int kSellers = 8;
constexpr int kCallsPerSeller = 60;
constexpr int kSwaps = 9;
constexpr size_t kThreadMargin = 2;
constexpr size_t kResidentMargin = 8u << 20;

enum tkCall : size_t { ApplyPromo, CustomerPrices, LoadedData, CallKinds };

// The report tells when its instance loaded: the one thing two loads of one catalogue tell apart.
std::string WithoutLoadTime(std::string aText) {
  const std::string lOpen = "<LoadDateTime>";
  const size_t lStart = aText.find(lOpen);
  const size_t lEnd = aText.find("</LoadDateTime>");
  if (lStart != std::string::npos && lEnd != std::string::npos && lEnd > lStart)
    aText.erase(lStart + lOpen.size(), lEnd - lStart - lOpen.size());
  return aText;
}

// The calls of a selling thread and the answer of each on one catalogue, asked on one thread.
struct SoakAnswers {
  std::string fText[CallKinds];
};

class SoakTest : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    fChain[0] = test::ExamplesDirectory() / "platform";
    fChain[1] = test::WriteChangedSampleChain(fDirectory / "changed-chain");
    StartSim(fChain[0]);
    fInputs[ApplyPromo] = test::SampleBasketInput("grocery.xml");
    fInputs[CustomerPrices] = test::SampleRequestInput("customer_prices.xml");
    fInputs[LoadedData] = "<LoadedData/>";
  }
  std::string Parameters() const { return ParametersXml(WithKey(SimKeys(), "Store", "S001;S002;S003")); }
  std::string Answer(tkCall aCall) const {
    static constexpr test::ExportFunction kExports[CallKinds] = {APPLYPROMO, GETCUSTOMERPRICES, LOADEDDATA};
    const test::CallResult lCall = Call(kExports[aCall], fInputs[aCall]);
    return lCall.fReturnCode == 0 ? WithoutLoadTime(lCall.fResult) : "(failed) " + lCall.fResult;
  }
  // The platform serves chain aChain and the instance is reloaded from it; the answers on one thread.
  SoakAnswers AnswersOfChain(int aChain) {
    fSim->LoadData(fChain[aChain]);
    EXPECT_EQ(Call(RELOAD, nullptr).fReturnCode, 0);
    WaitForBackgroundWork();
    SoakAnswers lAnswers;
    for (size_t lCall = 0; lCall < CallKinds; ++lCall) lAnswers.fText[lCall] = Answer(static_cast<tkCall>(lCall));
    return lAnswers;
  }

  std::filesystem::path fChain[2];
  std::string fInputs[CallKinds];
};

// Eight threads sell while RELOAD, push notifications and repeated OPEN swap the instance between
// two catalogues. Every answer is the one-thread answer of one catalogue or the other, and the
// process holds as many threads, and about as much memory, afterwards as before.
TEST_F(SoakTest, SellingThroughReloadsPushesAndOpensKeepsAnswersAndResources) {
  SetWSSManagerFactory({});
  ASSERT_EQ(Call(OPEN, Parameters()).fReturnCode, 0);
  ASSERT_TRUE(WaitUntil([this] { return test::SubscribedConnections(*fSim) == std::vector<size_t>{1}; }));
  const SoakAnswers lExpected[2] = {AnswersOfChain(1), AnswersOfChain(0)};
  ASSERT_NE(lExpected[0].fText[ApplyPromo], lExpected[1].fText[ApplyPromo]) << "the two catalogues answer alike";
  for (const SoakAnswers& lAnswers : lExpected)
    for (const std::string& lText : lAnswers.fText) ASSERT_EQ(lText.rfind("(failed)", 0), std::string::npos) << lText;

  std::atomic<int> lCalls{0};
  std::atomic<int> lMismatches{0};
  std::mutex lFirstLock;
  std::string lFirstMismatch;
  const auto lSell = [&](int aSeller, int aCount) {
    for (int lIndex = 0; lIndex < aCount; ++lIndex) {
      const auto lCall = static_cast<tkCall>((aSeller + lIndex) % CallKinds);
      const std::string lText = Answer(lCall);
      if (lText != lExpected[0].fText[lCall] && lText != lExpected[1].fText[lCall] && lMismatches++ == 0) {
        std::lock_guard lGuard(lFirstLock);
        lFirstMismatch = lText.substr(0, 2000);
      }
      ++lCalls;
    }
  };
  const auto lSellOnThreads = [&](int aCount) {
    std::vector<std::thread> lSellers;
    for (int lSeller = 0; lSeller < kSellers; ++lSeller) lSellers.emplace_back(lSell, lSeller, aCount);
    return lSellers;
  };
  // A first round lets the allocator set up what eight threads need before anything is measured.
  for (std::thread& lSeller : lSellOnThreads(3)) lSeller.join();
  WaitForBackgroundWork();
  const size_t lThreadsBefore = test::ThreadCount();
  const size_t lResidentBefore = test::ResidentBytes();
  lCalls = 0;

  std::vector<std::thread> lSellers = lSellOnThreads(kCallsPerSeller);
  // The swaps are spread over the selling: each waits until its share of the calls has been made.
  for (int lSwap = 0; lSwap < kSwaps; ++lSwap) {
    const int lShare = (lSwap + 1) * kSellers * kCallsPerSeller / (kSwaps + 1);
    WaitUntil([&] { return lCalls >= lShare; }, 60s);
    const int lChain = lSwap % 2 == 0 ? 1 : 0;
    switch (lSwap % 3) {
      case 0:
        fSim->LoadData(fChain[lChain]);
        EXPECT_EQ(Call(RELOAD, nullptr).fReturnCode, 0);
        break;
      case 1:
        fSim->LoadData(fChain[lChain]);
        fSim->PushReload("PromoEngineReload", {"S001"}, 0);
        break;
      default:
        EXPECT_EQ(Call(OPEN, Parameters()).fReturnCode, 0);
        break;
    }
  }
  for (std::thread& lSeller : lSellers) lSeller.join();
  WaitForBackgroundWork();

  // The figures, for the XML report (--gtest_output=xml).
  RecordProperty("ThreadsBefore", static_cast<int>(lThreadsBefore));
  RecordProperty("ThreadsAfter", static_cast<int>(test::ThreadCount()));
  RecordProperty("ResidentKiBBefore", static_cast<int>(lResidentBefore / 1024));
  RecordProperty("ResidentKiBAfter", static_cast<int>(test::ResidentBytes() / 1024));
  EXPECT_EQ(lCalls, kSellers * kCallsPerSeller);
  EXPECT_EQ(lMismatches, 0) << "first answer from neither catalogue:\n" << lFirstMismatch;
  EXPECT_TRUE(WaitUntil([&] { return test::ThreadCount() <= lThreadsBefore + kThreadMargin; }))
      << test::ThreadCount() << " threads after, " << lThreadsBefore << " before";
  if (kResidentMemoryMeaningful) {
    const size_t lResidentAfter = test::ResidentBytes();
    EXPECT_LE(lResidentAfter, lResidentBefore + kResidentMargin)
        << lResidentAfter / 1024 << " KiB resident after, " << lResidentBefore / 1024 << " KiB before";
  }
  EXPECT_TRUE(WaitUntil([this] { return test::SubscribedConnections(*fSim) == std::vector<size_t>{1}; }))
      << fSim->WebSocketState().dump();
  EXPECT_TRUE(std::filesystem::is_empty("PEFilesCacheTemp"));
}

}  // namespace
}  // namespace promoe
