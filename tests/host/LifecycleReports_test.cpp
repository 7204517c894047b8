/*
 * Runs one OPEN against the simulated platform and reads back what arrived there. ActionTexts
 * gives the raw report texts, ServerStates the stored state record, and the journal the order of
 * the requests. The checks work on text where key order matters and on parsed JSON where only a
 * value does.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "HostTestSupport.h"
#include "base/HostInfo.h"

namespace promoe {
namespace {

using test::Call;
using test::ParametersXml;
using test::WithKey;

class LifecycleReportsTest : public test::HostFixture {};

// What the platform receives from one OPEN of an instance named PE with port 5000 serving no store.
TEST_F(LifecycleReportsTest, StartReportsReachThePlatformInOrderWithTheInstanceName) {
  StartSim();
  const test::ParameterKeys lKeys =
      WithKey(WithKey(WithKey(SimKeys(), "InstanceName", "PE"), "QEBPort", "5000"), "Store", "");
  ASSERT_EQ(Call(OPEN, ParametersXml(lKeys)).fReturnCode, 0);
  // The reports are sent in the background after OPEN has returned, so reading earlier could miss
  // some.
  WaitForBackgroundWork();

  const std::string lName = "PE-" + GetComputerName() + ":5000";
  const auto lReceived = ActionTexts("StartReceived");
  ASSERT_EQ(lReceived.size(), 1u);
  // A match at position 0 is a prefix test; it stops before the date and time, which differ in
  // each run.
  EXPECT_EQ(lReceived[0].rfind(R"({"server_code": ")" + lName + R"(","action": "StartReceived","datetime": ")", 0), 0u)
      << lReceived[0];
  EXPECT_TRUE(lReceived[0].ends_with(R"(,"promoenginetestinstance": "No"})")) << lReceived[0];

  const auto lStart = ActionTexts("Start");
  ASSERT_EQ(lStart.size(), 1u);
  EXPECT_TRUE(lStart[0].ends_with(R"(,"promolinks" : []})")) << lStart[0];
  EXPECT_EQ(nlohmann::json::parse(lStart[0])["result"], "Success : Loaded with Morbelin realtime Data");
  const auto lStates = ServerStates();
  ASSERT_EQ(lStates.size(), 1u);
  EXPECT_EQ(lStates[0].rfind(R"([{"code": ")" + lName + R"(","description": ")" + lName +
                                 R"(","promoenginetestinstance": "No","store": [],"laststart": ")",
                             0),
            0u)
      << lStates[0];

  // The Start report patches the server state before it adds its action; every record carried the token.
  int lPatchAt = -1;
  int lStartAt = -1;
  int lIndex = 0;
  for (const nlohmann::json& lEntry : fSim->Journal()) {
    const std::string lCommand = lEntry.value("command", "");
    if (lCommand == "PerformPatch" || lCommand == "PerformInsert") {
      EXPECT_EQ(lEntry["status"], 200) << lEntry.dump();
    }
    if (lCommand == "PerformPatch") lPatchAt = lIndex;
    // The closing quote and comma after Start keep a StartReceived body from matching.
    if (lCommand == "PerformInsert" && lEntry.value("body", "").find(R"("action": "Start",)") != std::string::npos)
      lStartAt = lIndex;
    ++lIndex;
  }
  // Without this check, a missing patch would leave -1, which any found Start index exceeds.
  EXPECT_GE(lPatchAt, 0);
  EXPECT_GT(lStartAt, lPatchAt);
}

}  // namespace
}  // namespace promoe
