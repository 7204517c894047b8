/*
 * Checks the JSON texts of the lifecycle records as exact strings, so member order, spacing and
 * the choice between null, text and number are all fixed here. A tPENotifyData goes into a builder
 * together with the outcome flags, and the returned text is compared without any instance or
 * platform. Store and link arrays take two steps: StoreArrayText and PromoLinksArrayText turn
 * lists into JSON text, which the builders then insert as it stands. The instance name is tested
 * apart, as it is put together from global variables guarded by a lock.
 */
#include "instance/LifecycleRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "base/DateTime.h"
#include "base/HostInfo.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "instance/InstanceState.h"
#include "instance/LifecycleReports.h"

namespace promoe {
namespace {

// Gives the three times different values, and likewise the delay limit (600) and the chosen delay
// (42), so a builder that mixes up two fields produces a different text. Flags not set here keep
// their defaults and appear as "No" in the expectations.
tPENotifyData SampleData() {
  tPENotifyData lData;
  lData.fPEInstanceName = "PE-TILL01:5000";
  lData.fMorbelinServer = "https://platform.test";
  lData.fEnvironment = "prod";
  // Must not be empty: the test searches each record for this text to show that the token is not
  // written.
  lData.fBearer = "bearer-secret";
  // This is finished JSON, not a list; the server state carries it unquoted as the value of
  // "store".
  lData.fStore = R"(["S001","S002"])";
  lData.fLoadOldCampaigns = true;
  lData.fEnablePromoChoices = true;
  lData.fNrPastDaysLoaded = 30;
  lData.fNrRetry = 2;
  lData.fPromoEngineTestInstance = true;
  lData.fReloadDelayParam = 600;
  lData.fReloadDelayChoosed = 42;
  lData.fMsgReceivedTime = DateTime::Encode({2026, 3, 14, 10, 0, 0, 123});
  lData.fLoadConfigStartTime = DateTime::Encode({2026, 3, 14, 10, 0, 1, 0});
  lData.fLoadConfigEndTime = DateTime::Encode({2026, 3, 14, 10, 0, 2, 500});
  lData.fPromoLinks = R"([{"promodefinition" : "D1", "promocampaign" : "C1", "promochannel" : ""}])";
  return lData;
}

// Member texts shared by the expectations below.
const std::string kOptions =
    R"("loadoldcampaigns": "Yes","cumulativelogiconbenefit": "No","enablepromochoices": "Yes","loadtestpromo": "No",)"
    R"("promoenginetestinstance": "Yes")";
// Starts with its own comma because it follows the options; StartReceived ends without it.
const std::string kLinks =
    R"(,"promolinks" : [{"promodefinition" : "D1", "promocampaign" : "C1", "promochannel" : ""}])";

// Runs each builder on the same data, so differences between the expected texts come from the kind
// of record and the flags passed in. A member that does not apply yet is written as null in some
// records and left out in others, and both forms are fixed here.
TEST(LifecycleRecords, EachRecordHasItsMembersInOrder) {
  struct Case {
    const char* fName;
    // The builders take different arguments; the lambdas bind the extra ones so that all cases
    // share one signature.
    std::function<std::string(const tPENotifyData&)> fBuild;
    std::string fExpected;
  };
  const Case lCases[] = {
      {"StartReceived", BuildStartReceivedAction,
       R"({"server_code": "PE-TILL01:5000","action": "StartReceived","datetime": "2026-03-14T10:00:00.123",)"
       R"("loadconfigstarttime": null,"loadconfigendtime": null,"nrpastdaysloaded": 30,"reloaddelayparam": 600,)"
       R"("nrretry": 2,"success": null,"result": null,)" +
           kOptions + "}"},
      {"Start",
       [](const tPENotifyData& aData) {
         // Once the load is over, both load times are filled in and the outcome is "Yes" or "No";
         // in StartReceived the same members are null although the data already holds the times.
         return BuildStartAction(aData, /*aSuccess=*/true, "Success : Loaded with Cache Files");
       },
       R"({"server_code": "PE-TILL01:5000","action": "Start","datetime": "2026-03-14T10:00:00.123",)"
       R"("loadconfigstarttime": "2026-03-14T10:00:01.000","loadconfigendtime": "2026-03-14T10:00:02.500",)"
       R"("nrpastdaysloaded": 30,"reloaddelayparam": 600,"nrretry": 2,"success": "Yes",)"
       R"("result": "Success : Loaded with Cache Files",)" +
           kOptions + kLinks + "}"},
      {"ReloadReceived accepted",
       [](const tPENotifyData& aData) {
         // An accepted reload has no outcome yet, so "success" and "result" are null. The load
         // times stay null too, even though the sample data has them.
         return BuildReloadReceivedAction(aData, /*aReloadAfterStart=*/false, /*aAccepted=*/true, "");
       },
       R"({"server_code": "PE-TILL01:5000","action": "ReloadReceived","datetime": "2026-03-14T10:00:00.123",)"
       R"("loadconfigstarttime": null,"loadconfigendtime": null,"nrpastdaysloaded": 30,"reloaddelayparam": 600,)"
       R"("reloadtimechoosed": 42,"nrretry": 2,"success": null,"result": null,"reloadautomatic": "No",)" +
           kOptions + kLinks + "}"},
      {"ReloadReceived refused",
       [](const tPENotifyData& aData) {
         // A refusal is final, so this record already carries "No" and the reason.
         return BuildReloadReceivedAction(aData, /*aReloadAfterStart=*/false, /*aAccepted=*/false,
                                          "Abort Reload due to another programmed reload");
       },
       R"({"server_code": "PE-TILL01:5000","action": "ReloadReceived","datetime": "2026-03-14T10:00:00.123",)"
       R"("loadconfigstarttime": null,"loadconfigendtime": null,"nrpastdaysloaded": 30,"reloaddelayparam": 600,)"
       R"("reloadtimechoosed": 42,"nrretry": 2,"success": "No",)"
       R"("result": "Abort Reload due to another programmed reload","reloadautomatic": "No",)" +
           kOptions + kLinks + "}"},
      {"ReloadStart",
       [](const tPENotifyData& aData) { return BuildReloadStartAction(aData, /*aReloadAfterStart=*/true); },
       R"({"server_code": "PE-TILL01:5000","action": "ReloadStart","datetime": "2026-03-14T10:00:00.123",)"
       R"("loadconfigstarttime": "2026-03-14T10:00:01.000","loadconfigendtime": null,"nrpastdaysloaded": 30,)"
       R"("reloaddelayparam": 600,"reloadtimechoosed": 42,"nrretry": 2,"success": null,"result": null,)"
       R"("reloadautomatic": "Yes",)" +
           kOptions + kLinks + "}"},
      {"Reload",
       [](const tPENotifyData& aData) {
         // "datetime" is the start of the load here, 10:00:01.000, whereas the other action
         // records give the time the message was received, 10:00:00.123.
         return BuildReloadAction(aData, /*aSuccess=*/false, "PE down", /*aReloadAfterStart=*/false);
       },
       R"({"server_code": "PE-TILL01:5000","action": "Reload","datetime": "2026-03-14T10:00:01.000",)"
       R"("loadconfigstarttime": "2026-03-14T10:00:01.000","loadconfigendtime": "2026-03-14T10:00:02.500",)"
       R"("nrpastdaysloaded": 30,"reloaddelayparam": 600,"reloadtimechoosed": 42,"nrretry": 2,"success": "No",)"
       R"("result": "PE down","reloadautomatic": "No",)" +
           kOptions + kLinks + "}"},
      {"server state Start",
       [](const tPENotifyData& aData) {
         // A start clears the reload members by sending them as null. aAutomatic is true yet
         // "lastreloadautomatic" stays null, so the flag has no effect in this state. The delay
         // limit is the text "600" here, but the number 600 in the action records.
         return BuildServerStateJson(aData, tkServerState::ss_Start, /*aSuccess=*/false, /*aAutomatic=*/true,
                                     "Load Config FAILED");
       },
       R"([{"code": "PE-TILL01:5000","description": "PE-TILL01:5000","promoenginetestinstance": "Yes",)"
       R"("store": ["S001","S002"],"laststart": "2026-03-14T10:00:00.123","startdelaytimelimit": "600",)"
       R"("laststartbegin": "2026-03-14T10:00:01.000","laststartend": "2026-03-14T10:00:02.500",)"
       R"("laststartsuccess": "No","laststartresult": "Load Config FAILED","delaytimelimit": null,)"
       R"("delaytimechoosed": null,"lastreload": null,"lastreloadstart": null,"lastreloadend": null,)"
       R"("lastreloadautomatic": null,"lastreloadsuccess": null,"lastreloadfailurereason": null}])"},
      {"server state ReloadReceived",
       [](const tPENotifyData& aData) {
         // The success flag and the message are passed only to show that they do not appear: both
         // members are null. "lastreloadautomatic" is "No" although aAutomatic is true. The start
         // and end of the reload are left out altogether, not sent as null.
         return BuildServerStateJson(aData, tkServerState::ss_ReloadReceived, /*aSuccess=*/true, /*aAutomatic=*/true,
                                     "ignored");
       },
       R"([{"code": "PE-TILL01:5000","description": "PE-TILL01:5000","promoenginetestinstance": "Yes",)"
       R"("store": ["S001","S002"],"lastreload": "2026-03-14T10:00:00.123","delaytimelimit": "600",)"
       R"("delaytimechoosed": "42","lastreloadautomatic": "No","lastreloadsuccess": null,)"
       R"("lastreloadfailurereason": null}])"},
      {"server state ReloadEnd",
       [](const tPENotifyData& aData) {
         // Only this state takes over aAutomatic, as "Yes". After a success the failure reason is
         // an empty text, not null.
         return BuildServerStateJson(aData, tkServerState::ss_ReloadEnd, /*aSuccess=*/true, /*aAutomatic=*/true, "");
       },
       R"([{"code": "PE-TILL01:5000","description": "PE-TILL01:5000","promoenginetestinstance": "Yes",)"
       R"("store": ["S001","S002"],"lastreload": "2026-03-14T10:00:00.123","delaytimelimit": "600",)"
       R"("delaytimechoosed": "42","lastreloadstart": "2026-03-14T10:00:01.000",)"
       R"("lastreloadend": "2026-03-14T10:00:02.500","lastreloadautomatic": "Yes","lastreloadsuccess": "Yes",)"
       R"("lastreloadfailurereason": ""}])"},
  };
  const tPENotifyData lData = SampleData();
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(lCase.fName);
    const std::string lText = lCase.fBuild(lData);
    EXPECT_EQ(lText, lCase.fExpected);
    // Guards the expectations themselves: a typing error copied into both the builder and the
    // expected text would still have to be valid JSON.
    EXPECT_TRUE(nlohmann::json::accept(lText));
    EXPECT_EQ(lText.find("bearer-secret"), std::string::npos);
  }
}

// Starts from a default tPENotifyData, where no time has been set and both lists are empty.
TEST(LifecycleRecords, ZeroTimesAndEmptyArraysAndTheLastMemberOfStartReceived) {
  tPENotifyData lData;
  lData.fStore = StoreArrayText({});
  lData.fPromoLinks = PromoLinksArrayText({});
  EXPECT_EQ(lData.fStore, "[]");
  EXPECT_EQ(lData.fPromoLinks, "[]");
  // An empty list of links still gives the member, as [], instead of dropping it.
  EXPECT_TRUE(BuildStartAction(lData, true, "").ends_with(R"(,"promoenginetestinstance": "No","promolinks" : []})"));
  // A time of zero is written as a date, 1899-12-30, the day zero of this date type, and not as
  // null.
  EXPECT_NE(BuildServerStateJson(lData, tkServerState::ss_Start, true, false, "")
                .find(R"(,"store": [],"laststart": "1899-12-30T00:00:00.000",)"),
            std::string::npos);
  // Both values are tried because this option is the last member of StartReceived: the closing
  // brace must follow it directly, with no comma and no links.
  for (const bool lTestInstance : {false, true}) {
    SCOPED_TRACE(lTestInstance);
    lData.fPromoEngineTestInstance = lTestInstance;
    EXPECT_TRUE(BuildStartReceivedAction(lData).ends_with(std::string(R"(,"promoenginetestinstance": ")") +
                                                          (lTestInstance ? "Yes" : "No") + "\"}"));
  }
}

// The links hold the addresses of the local campaign and definitions, so these must outlive the
// list. One campaign shared by two links is repeated in each entry.
TEST(LifecycleRecords, ArraysOfStoresAndLinks) {
  kPromoCampaign lCampaign;
  lCampaign.fCode = "C1";
  kPromoDefinition lFirst;
  lFirst.fCode = "D1";
  kPromoDefinition lSecond;
  lSecond.fCode = "D2";
  kPromoLinkList lLinks;
  lLinks.push_back({&lCampaign, &lFirst, "POS", nullptr});
  lLinks.push_back({&lCampaign, &lSecond, "", nullptr});
  EXPECT_EQ(PromoLinksArrayText(lLinks),
            R"([{"promodefinition" : "D1", "promocampaign" : "C1", "promochannel" : "POS"},)"
            R"({"promodefinition" : "D2", "promocampaign" : "C1", "promochannel" : ""}])");
  // Only the store code goes into the array; the second member of each pair, such as "PG1", does
  // not appear.
  EXPECT_EQ(StoreArrayText({{"S001", "PG1"}, {"S002", ""}}), R"(["S001","S002"])");
}

// Quotes and backslashes in texts cannot break a record: it reads back with the same values.
TEST(LifecycleRecords, TextValuesAreEscaped) {
  tPENotifyData lData;
  // Left unescaped, the quotes would end the JSON text early and \1 would be an invalid escape, so
  // the parse below would throw.
  lData.fPEInstanceName = R"(PE "north"\1-TILL01)";
  // The builder inserts this text as it stands, so the quote in the store code has to be escaped
  // while the array is made.
  lData.fStore = StoreArrayText({{R"(S"1)", ""}});
  lData.fPromoLinks = PromoLinksArrayText({});
  const nlohmann::json lStart =
      nlohmann::json::parse(BuildStartAction(lData, /*aSuccess=*/false, R"(status "quoted" \ end)"));
  EXPECT_EQ(lStart["server_code"], lData.fPEInstanceName);
  EXPECT_EQ(lStart["result"], R"(status "quoted" \ end)");
  // The server state is an array holding one object, hence the index 0 before "store".
  const nlohmann::json lState = nlohmann::json::parse(
      BuildServerStateJson(lData, tkServerState::ss_Start, /*aSuccess=*/false, /*aAutomatic=*/false, ""));
  EXPECT_EQ(lState[0]["store"][0], R"(S"1)");
}

// Each separator belongs to its optional part: "-" appears only with an instance name and ":" only
// with a port. With both empty, the computer name stands alone.
TEST(LifecycleRecords, InstanceNameOfInstanceNameComputerAndPort) {
  struct Case {
    const char* fInstanceName;
    const char* fQEBPort;
    std::string fExpected;
  };
  // Asked from the system at run time, so the expectations hold on whatever machine runs the test.
  const std::string lComputer = GetComputerName();
  const Case lCases[] = {
      {"PE", "5000", "PE-" + lComputer + ":5000"},
      {"", "5000", lComputer + ":5000"},
      {"PE", "", "PE-" + lComputer},
      {"", "", lComputer},
  };
  for (const Case& lCase : lCases) {
    SCOPED_TRACE(std::string(lCase.fInstanceName) + "/" + lCase.fQEBPort);
    {
      // Both globals are set under one lock, so no reader sees the name of one case with the port
      // of another. The inner block releases it before BuildInstanceName is called.
      std::lock_guard lGuard(gInstanceNameLock);
      gInstanceName = lCase.fInstanceName;
      gQEBPort = lCase.fQEBPort;
    }
    EXPECT_EQ(BuildInstanceName(), lCase.fExpected);
  }
  // The globals live as long as the process, so they are emptied to keep the last case from
  // reaching later tests.
  std::lock_guard lGuard(gInstanceNameLock);
  gInstanceName.clear();
  gQEBPort.clear();
}

}  // namespace
}  // namespace promoe
