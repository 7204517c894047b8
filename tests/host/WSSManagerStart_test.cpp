#include "instance/WSSManagerStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "HostTestSupport.h"
#include "instance/InstanceState.h"
#include "instance/kIN_PROMOE.h"

namespace promoe {
namespace {

using test::Call;
using test::ParametersXml;
using test::WithKey;

// Polls aCondition for a while; the notification service answers on its own threads.
bool Eventually(const std::function<bool()>& aCondition) {
  for (int lAttempt = 0; lAttempt < 500; ++lAttempt) {
    if (aCondition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return aCondition();
}

class WSSManagerStartTest : public test::HostFixture {};

// The manager that OPEN starts subscribes to the platform's notifications, and a notification that
// names a served store reloads the catalogue with the delay limit it carries.
TEST_F(WSSManagerStartTest, NotificationForAServedStoreReloadsTheCatalogue) {
  SetWSSManagerFactory({});
  StartSim(test::ExamplesDirectory() / "platform");
  ASSERT_EQ(Call(OPEN, ParametersXml(WithKey(SimKeys(), "Store", "S001;S002"))).fReturnCode, 0);
  WaitForBackgroundWork();
  const kIN_PROMOE* lOpened = gPromoE.get();
  ASSERT_TRUE(Eventually([this] {
    const nlohmann::json lState = fSim->WebSocketState();
    for (const auto& lConnection : lState["connections"])
      for (const auto& lService : lConnection["services"])
        if (lService.value("id", "") == "PromoEngineReload") return true;
    return false;
  })) << fSim->WebSocketState().dump();

  fSim->PushReload("PromoEngineReload", {"S002"}, 45);
  // The reload runs from the client's thread; its last report says it has ended.
  ASSERT_TRUE(Eventually([this] { return !Actions("Reload").empty(); }));
  WaitForBackgroundWork();
  EXPECT_EQ(fTiming->fRandomLimits, std::vector<int32_t>{45});
  EXPECT_NE(gPromoE.get(), lOpened);
  const auto lReloads = Actions("Reload");
  ASSERT_EQ(lReloads.size(), 1u);
  EXPECT_EQ(lReloads[0]["success"], "Yes");
  EXPECT_EQ(lReloads[0]["reloadautomatic"], "No");
}

}  // namespace
}  // namespace promoe
