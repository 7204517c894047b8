#include "instance/LoadDeadlineTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace promoe {
namespace {

using namespace std::chrono_literals;

// A platform that answers at once, or (fHang) never: then a request ends as curl would end it, when
// its total timeout has passed or its abort check says so.
class FakeTransport : public IHttpTransport {
 public:
  HttpResponse Send(const HttpRequest& aRequest) override {
    {
      std::lock_guard lGuard(fLock);
      fSent.push_back(aRequest);
    }
    HttpResponse lResponse;
    if (!fHang) {
      lResponse.fStatus = 200;
      return lResponse;
    }
    const auto lEnd = std::chrono::steady_clock::now() + aRequest.fTotalTimeout;
    while (std::chrono::steady_clock::now() < lEnd) {
      if (aRequest.fAbort && aRequest.fAbort()) {
        lResponse.fErrorText = "Callback aborted";
        return lResponse;
      }
      std::this_thread::sleep_for(5ms);
    }
    lResponse.fErrorText = "Timeout was reached";
    return lResponse;
  }
  std::vector<HttpRequest> Sent() {
    std::lock_guard lGuard(fLock);
    return fSent;
  }

  std::atomic<bool> fHang{false};

 private:
  std::mutex fLock;
  std::vector<HttpRequest> fSent;
};

class LoadDeadlineTransportTest : public ::testing::Test {
 protected:
  LoadDeadlineTransportTest() {
    auto lFake = std::make_unique<FakeTransport>();
    fFake = lFake.get();
    fTransport = std::make_unique<LoadDeadlineTransport>(std::move(lFake));
  }
  FakeTransport* fFake = nullptr;
  std::unique_ptr<LoadDeadlineTransport> fTransport;
};

// The transaction look-ups of a serving instance keep their own bounds, and a cancel meant for a
// load that has already ended (the reload swapped its instance in meanwhile) leaves them alone.
TEST_F(LoadDeadlineTransportTest, OutsideALoadRequestsKeepTheirBoundsAndCancelChangesNothing) {
  fTransport->Cancel();
  fTransport->BeginLoad(600s);
  EXPECT_EQ(fTransport->Send(HttpRequest{}).fStatus, 200);
  EXPECT_FALSE(fTransport->EndLoad());
  fTransport->Cancel();

  const HttpResponse lAnswer = fTransport->Send(HttpRequest{});
  EXPECT_EQ(lAnswer.fStatus, 200) << lAnswer.fErrorText;
  ASSERT_EQ(fFake->Sent().size(), 2u);
  EXPECT_EQ(fFake->Sent()[1].fTotalTimeout, HttpRequest{}.fTotalTimeout);
}

// A platform that never answers: the request in flight ends at the deadline, the next one is not
// even sent, and the load learns that the deadline cut it.
TEST_F(LoadDeadlineTransportTest, TheDeadlineCutsTheRequestInFlightAndRefusesTheNext) {
  fFake->fHang = true;
  fTransport->BeginLoad(1s);
  const auto lStart = std::chrono::steady_clock::now();
  const HttpResponse lCut = fTransport->Send(HttpRequest{});
  EXPECT_LT(std::chrono::steady_clock::now() - lStart, 10s);
  EXPECT_EQ(lCut.fErrorText.rfind("Load deadline of 1 s passed", 0), 0u) << lCut.fErrorText;
  EXPECT_LE(fFake->Sent()[0].fTotalTimeout, 1000ms);
  EXPECT_LE(fFake->Sent()[0].fConnectTimeout, 1000ms);

  const HttpResponse lRefused = fTransport->Send(HttpRequest{});
  EXPECT_EQ(lRefused.fErrorText, "Load deadline of 1 s passed");
  EXPECT_EQ(fFake->Sent().size(), 1u);
  EXPECT_TRUE(fTransport->EndLoad());
  EXPECT_FALSE(fTransport->Cancelled());
}

// A cancelled load: the request in flight stops at its next abort check, later ones are not sent.
TEST_F(LoadDeadlineTransportTest, CancelEndsTheLoadsRequestsAtOnce) {
  fFake->fHang = true;
  fTransport->BeginLoad(600s);
  HttpResponse lInFlight;
  std::thread lLoad([&] { lInFlight = fTransport->Send(HttpRequest{}); });
  while (fFake->Sent().empty()) std::this_thread::sleep_for(1ms);
  const auto lStart = std::chrono::steady_clock::now();
  fTransport->Cancel();
  lLoad.join();
  EXPECT_LT(std::chrono::steady_clock::now() - lStart, 10s);
  EXPECT_EQ(lInFlight.fErrorText, "Load cancelled");
  EXPECT_EQ(fTransport->Send(HttpRequest{}).fErrorText, "Load cancelled");
  EXPECT_EQ(fFake->Sent().size(), 1u);
  EXPECT_FALSE(fTransport->EndLoad());
  EXPECT_TRUE(fTransport->Cancelled());
}

}  // namespace
}  // namespace promoe
