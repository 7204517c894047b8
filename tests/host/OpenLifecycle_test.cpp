#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"
#include "host/WSSManagerStart.h"
#include "host/tBackgroundTasks.h"

namespace promoe {
namespace {

using namespace std::chrono_literals;
using test::Call;
using test::ParametersXml;
using test::tCallResult;
using test::WaitUntil;
using test::WithKey;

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

}  // namespace
}  // namespace promoe
