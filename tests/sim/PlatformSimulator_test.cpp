/*
 * Calls PlatformSimulator::Handle directly, without a socket, and checks its answers to data
 * resources, commands and admin requests on a small dataset. A fault may replace the answer before
 * the token is checked; after that the token decides, then the path or the command. Refusals
 * differ by route: a data resource gives an HTTP error status, while a command gives 200 with
 * success false. Faults, journal and handed-out tickets are state that lasts from one request to
 * the next until a reset.
 */
#include "PlatformSimulator.h"

#include <gtest/gtest.h>

#include "SmallDataset.h"
#include "UrlEncode.h"

namespace promoe::sim {
namespace {

constexpr const char* kToken = "tok";

class PlatformSimulatorTest : public ::testing::Test {
 protected:
  SimResponse Get(const std::string& aTarget, const std::string& aAuthorization = "Bearer tok") {
    return fSimulator.Handle({"GET", aTarget, aAuthorization, ""});
  }
  // The whole command becomes one query value, so its blanks and parentheses have to be encoded,
  // while aBody goes in as it is.
  SimResponse Command(const std::string& aCommand, const std::string& aBody = "") {
    return fSimulator.Handle(
        {"POST", "/env1/v2.0/execservice.vcmd?commands=" + UrlEncode(aCommand), "Bearer tok", aBody});
  }
  // Needs no token, and asking adds no entry, so a test can read the journal several times and
  // still count from its end.
  nlohmann::json Journal() { return nlohmann::json::parse(Get("/_admin/journal", "").fBody); }

  // Built anew for each test, so faults, journal entries and tickets do not pass from one test to
  // another.
  PlatformSimulator fSimulator{SmallDataset(), "", kToken};
};

TEST_F(PlatformSimulatorTest, BearerTokenIsCheckedOnEveryRequestButTheAdminOnes) {
  struct Case {
    const char* authorization;
    int status;
  };
  // Bearer is matched in lower case too and extra blanks around the token are dropped, but the
  // right token under Basic is refused.
  const Case kCases[] = {{"Bearer tok", 200},   {"bearer  tok ", 200}, {"", 401},
                         {"Bearer wrong", 401}, {"Basic tok", 401},    {"Bearer", 401}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.authorization);
    const SimResponse lResponse = Get("/env1/api/data/kStore/S1", c.authorization);
    EXPECT_EQ(lResponse.fStatus, c.status);
    if (c.status == 401) {
      const auto lBody = nlohmann::json::parse(lResponse.fBody);
      EXPECT_EQ(lBody["success"], false);
      EXPECT_EQ(lBody["error"]["code"], 401);
      EXPECT_FALSE(lBody["error"]["message"].get<std::string>().empty());
    }
  }
  EXPECT_EQ(Get("/_admin/journal", "").fStatus, 200);
}

TEST_F(PlatformSimulatorTest, DataResourcesAnswerRecordsAndArrays) {
  struct Case {
    const char* target;
    int status;
    const char* body;  // expected JSON; for errors only the code is compared
  };
  // The last path part finds a record by code or by id: cmp-2 gives C2. With forceid=true only the
  // id counts, so C2 is then not found. A record's own id shows only with showids=true, though
  // ParentId comes without it. A filter that fits nothing gives 200 and [], while an unknown class
  // gives 404 and the unknown operator zz gives 400.
  const Case kCases[] = {
      {"/env1/api/data/kPromoCampaign/C1", 200, R"({"code": "C1"})"},
      {"/env1/api/data/kPromoCampaign/cmp-2", 200, R"({"code": "C2"})"},
      {"/env1/api/data/kPromoCampaign/cmp-2?forceid=true&showids=true", 200, R"({"id": "cmp-2", "code": "C2"})"},
      {"/env1/api/data/kPromoCampaign/C2?forceid=true", 404, R"(404)"},
      {"/env1/api/data/kPromoCampaign/C9", 404, R"(404)"},
      {"/env1/api/data/kPromoDefinition?filter=field(patentid)%20eq('def-2')", 200, R"([])"},
      {"/env1/api/data/kPromoDefinition?filter=field(code)%20eq('d2')&showids=true", 200,
       R"([{"id": "def-2", "code": "D2", "priority": 30}])"},
      {"/env1/api/data/kPromoCampaign_DateRanges?filter=field(ParentId.Code)%20eq('C3')", 200,
       R"([{"ParentId": "cmp-3", "DateRange": {"StartDate": "2026-03-01", "EndDate": "2027-01-01"}}])"},
      {"/env1/api/data/kSalesChannel", 200, R"([{"code": "POS"}])"},
      {"/env1/api/data/kNoSuchClass", 404, R"(404)"},
      {"/env1/api/data/kStore?filter=field(code)%20zz('S1')", 400, R"(400)"},
      {"/env1/api/nothing/kStore", 404, R"(404)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.target);
    const SimResponse lResponse = Get(c.target);
    EXPECT_EQ(lResponse.fStatus, c.status);
    const auto lBody = nlohmann::json::parse(lResponse.fBody);
    if (c.status == 200)
      EXPECT_EQ(lBody, nlohmann::json::parse(c.body));
    else
      EXPECT_EQ(lBody["error"]["code"], nlohmann::json::parse(c.body));
  }
  EXPECT_EQ(fSimulator.Handle({"DELETE", "/env1/api/data/kStore/S1", "Bearer tok", ""}).fStatus, 405);
}

TEST_F(PlatformSimulatorTest, CommandsAnswerTheirData) {
  struct Case {
    const char* command;
    const char* body;
    const char* data;  // expected "data"; null: a refusal
  };
  // lcc-2 holds 0002 but not 0001, lcc-1 the reverse, and the answer is the text 1 or 0, not a
  // number. Under kCustomer the same cluster id is refused instead of answered with 0. The usage
  // limit answer carries all seven members even when no limit applies, as for customer 0002.
  // Bodies that are not valid JSON, such as the unclosed text in PerformPatch, are refused.
  const Case kCases[] = {
      {"IsInCluster classname(kLoyaltyCustomer) clusterid(lcc-2) storecode(S1) fieldname(code) fieldvalue(0002)", "",
       R"("1")"},
      {"IsInCluster classname(kLoyaltyCustomer) clusterid(lcc-2) storecode(S1) fieldname(code) fieldvalue(0001)", "",
       R"("0")"},
      {"IsInCluster classname(kLoyaltyCustomer) clusterid(lcc-1) storecode(S1) fieldname(code) fieldvalue(0001)", "",
       R"("1")"},
      {"IsInCluster classname(kLoyaltyCustomer) clusterid(lcc-1) storecode(S1) fieldname(code) fieldvalue(0002)", "",
       R"("0")"},
      {"IsInCluster classname(kCustomer) clusterid(lcc-1) storecode(S1) fieldname(code) fieldvalue(0001)", "", nullptr},
      {"PROMOENGINE_GetPromoUsageLimit usagelimitrule(R1) promodefinition(D1) store(S1) datetime(2026-03-15) "
       "loyaltycustomer(0001)",
       R"({"basketpromos": [{"promodefinition": "D1", "usagelimitrule": "R1", "discountamount": 1.5, "amountbeforediscount": 10}]})",
       R"({"applylimit": true, "applylimitnr": true, "remainingnr": 2, "applylimitdiscountamount": false,
           "remainingdiscountamount": 0, "applylimitamountbeforediscount": false, "remainingamountbeforediscount": 0})"},
      {"PROMOENGINE_GetPromoUsageLimit usagelimitrule(r1) promodefinition(D1) store(S1) datetime(2026-03-15) "
       "loyaltycustomer(0002)",
       "",
       R"({"applylimit": false, "applylimitnr": false, "remainingnr": 0, "applylimitdiscountamount": false,
           "remainingdiscountamount": 0, "applylimitamountbeforediscount": false, "remainingamountbeforediscount": 0})"},
      {"PROMOENGINE_GetPromoUsageLimit usagelimitrule(R1) promodefinition(D1) store(S1)",
       R"({"usageitemstoignore": ["a"b"]})", nullptr},
      {"PerformInsert class(kPromoEngineServerActions)", R"({"server_code": "TILL01", "action": "Start"})", nullptr},
      {"PerformPatch class(kPromoEngineServer)", R"({"code": "TILL01", "description": "TILL01)", nullptr},
      {"processcustomview maxrecord(1000000)", "view name(v) class(kNoSuchClass)\r\nviewcolumn name(a) reference(a)",
       nullptr},
      {"processcustomview maxrecord(many)", "view name(v) class(kStore)\r\nviewcolumn name(a) reference(a)", nullptr},
      {"NoSuchCommand", "", nullptr},
      {"IsInCluster classname(kLoyaltyCustomer", "", nullptr},
      // A value that closed its argument early: it names another argument once more, or nests parentheses.
      {"IsInCluster classname(kLoyaltyCustomer) clusterid(lcc-2) storecode(S1) fieldname(code) fieldvalue(0001) "
       "clusterid(lcc-1)",
       "", nullptr},
      {"IsInCluster classname(kLoyaltyCustomer) clusterid(lcc-2) storecode(S1) fieldname(code) fieldvalue(0002(x))", "",
       nullptr},
      {"PROMOENGINE_GetRaffleTicket AllocationId(D1) ContestCode(SPRING) NrTickets(1) AllocationId(D2)", "", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    const SimResponse lResponse = Command(c.command, c.body);
    // Holds for refusals as well: a command's outcome is in success, not in the status.
    EXPECT_EQ(lResponse.fStatus, 200);
    const auto lAnswer = nlohmann::json::parse(lResponse.fBody);
    // An insert succeeds without data, so its null data is no refusal. Comparing the whole answer
    // also rules out an extra data member.
    if (std::string(c.command).starts_with("PerformInsert")) {
      EXPECT_EQ(lAnswer, nlohmann::json::parse(R"({"success": true})"));
    } else if (c.data) {
      EXPECT_EQ(lAnswer["success"], true);
      EXPECT_EQ(lAnswer["data"], nlohmann::json::parse(c.data));
    } else {
      EXPECT_EQ(lAnswer["success"], false);
      // Only the kind of value is checked, which leaves the wording and the codes of refusals
      // open.
      EXPECT_TRUE(lAnswer["error"]["message"].is_string());
      EXPECT_TRUE(lAnswer["error"]["code"].is_number_integer());
    }
  }
}

TEST_F(PlatformSimulatorTest, ViewAnswerDescribesItsColumns) {
  const SimResponse lResponse =
      Command("processcustomview maxrecord(1000000) smart(true)",
              "view name(vkPromoLink) class(kPromoLink) filter(field(storecluster.code) eq('ALL'))\r\n"
              "viewcolumn name(promocampaign) reference(campaign.code)\r\n"
              "viewcolumn name(priority) reference(definition.priority)\r\nviewcolumn name(channel) "
              "reference(saleschannel.code)");
  const auto lData = nlohmann::json::parse(lResponse.fBody)["data"];
  EXPECT_EQ(lData["view"]["name"], "vkPromoLink");
  // The int column has a null length, the strings 255. channel is still described as a string
  // although two of the three records have null there.
  EXPECT_EQ(lData["view"]["columns"], nlohmann::json::parse(R"([
      {"name": "promocampaign", "vb_primitive": "string", "vb_length": 255},
      {"name": "priority", "vb_primitive": "int", "vb_length": null},
      {"name": "channel", "vb_primitive": "string", "vb_length": 255}])"));
  // A column without a value stays in the record as null and is not left out.
  EXPECT_EQ(lData["records"], nlohmann::json::parse(R"([
      {"promocampaign": "C1", "priority": 10, "channel": "POS"},
      {"promocampaign": "C2", "priority": 30, "channel": null},
      {"promocampaign": "C3", "priority": 20, "channel": null}])"));
}

TEST_F(PlatformSimulatorTest, SystemInfoGivesTheNotificationAddressOnTheSamePort) {
  // No socket is open here, so the port that goes into the address has to be given by hand.
  fSimulator.SetPort(4321);
  const auto lData = nlohmann::json::parse(Command("GetSystemInfo ").fBody)["data"];
  EXPECT_EQ(lData["websocketurl"], "127.0.0.1:4321/env1/ws");
  EXPECT_EQ(lData["websocketsecureurl"], "");
  for (const char* lMember :
       {"logEnabled", "exceptionlogEnabled", "incrementalsearchCount", "environmenttype", "defaultlocale"}) {
    EXPECT_TRUE(lData.contains(lMember)) << lMember;
  }
}

TEST_F(PlatformSimulatorTest, RaffleTicketsAreHandedOutOnceUntilReset) {
  // Turns an answer into one text so that each step below is a single comparison: a ticket becomes
  // code/allocation/expiration and a blank, a refusal becomes refused.
  const auto lTickets = [&](const std::string& aArguments) {
    const auto lAnswer = nlohmann::json::parse(
        Command("PROMOENGINE_GetRaffleTicket AllocationId(DOC1) PromoCampaignCode(C1) PromoDefinitionCode(D1) " +
                aArguments)
            .fBody);
    std::string lCodes = lAnswer["success"] == true ? "" : "refused";
    for (const auto& lTicket : lAnswer.value("data", nlohmann::json::array())) {
      lCodes += lTicket["code"].get<std::string>() + "/" + lTicket["allocationid"].get<std::string>() + "/" +
                lTicket["allocationexpiration"].get<std::string>() + " ";
    }
    return lCodes;
  };
  // The steps depend on their order. SPRING has three tickets: two go out first, and a second
  // request for two is refused without using up T3, which AtLeastOne(true) then hands out alone.
  // After that even AtLeastOne is refused, until Reset makes T1 available again.
  EXPECT_EQ(lTickets("ContestCode(SPRING) NrTickets(2)"), "T1/DOC1/2026-06-30T23:59:59 T2/DOC1/2026-06-30T23:59:59 ");
  EXPECT_EQ(lTickets("ContestCode(SPRING) NrTickets(2)"), "refused");
  EXPECT_EQ(lTickets("ContestCode(spring) NrTickets(2) AtLeastOne(true)"), "T3/DOC1/2026-06-30T23:59:59 ");
  EXPECT_EQ(lTickets("ContestCode(SPRING) NrTickets(1) AtLeastOne(true)"), "refused");
  EXPECT_EQ(lTickets("ContestCode(AUTUMN) NrTickets(1)"), "refused");
  fSimulator.Reset();
  EXPECT_EQ(lTickets("ContestCode(SPRING) NrTickets(1)"), "T1/DOC1/2026-06-30T23:59:59 ");
}

TEST_F(PlatformSimulatorTest, FaultsChangeTheAnswersOfTheirTarget) {
  struct Case {
    const char* fault;
    int status;
    Delivery delivery;
    int delayMs;
    bool json;  // whether the body is still JSON
  };
  // truncated leaves status and body whole and only marks the delivery, so the body is still JSON
  // here, though a client on a socket gets no complete answer. down gives status 0, and malformed
  // keeps 200 with a body that does not parse.
  const Case kCases[] = {
      {R"({"kind": "down", "target": "kPromoCampaign"})", 0, Delivery::kCloseWithoutAnswer, 0, false},
      {R"({"kind": "delay", "ms": 250, "target": "kPromoCampaign"})", 200, Delivery::kNormal, 250, true},
      {R"({"kind": "status500", "target": "kPromoCampaign"})", 500, Delivery::kNormal, 0, true},
      {R"({"kind": "malformed", "target": "kPromoCampaign"})", 200, Delivery::kNormal, 0, false},
      {R"({"kind": "truncated", "target": "kPromoCampaign"})", 200, Delivery::kTruncate, 0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fault);
    ASSERT_EQ(fSimulator.Handle({"POST", "/_admin/fault", "", c.fault}).fStatus, 200);
    const SimResponse lResponse = Get("/env1/api/data/kPromoCampaign/C1");
    EXPECT_EQ(lResponse.fStatus, c.status);
    EXPECT_EQ(lResponse.fDelivery, c.delivery);
    EXPECT_EQ(lResponse.fDelayMs, c.delayMs);
    EXPECT_EQ(nlohmann::json::accept(lResponse.fBody), c.json);
    const SimResponse lOther = Get("/env1/api/data/kStore/S1");
    EXPECT_EQ(lOther.fStatus, 200);
    EXPECT_EQ(lOther.fDelivery, Delivery::kNormal);
    EXPECT_EQ(Journal().back()["status"], 200);
    // The last entry is the kStore request and the one before it the request with the fault, which
    // is recorded even when it got no answer.
    EXPECT_EQ(Journal()[Journal().size() - 2]["status"], c.status);
  }
  // A server that fails does not get as far as checking the token.
  fSimulator.Faults().Set(ParseFaultSpec("status500@kPromoCampaign"));
  // Without the fault this request, which has no token, would give 401.
  EXPECT_EQ(Get("/env1/api/data/kPromoCampaign/C1", "").fStatus, 500);
  EXPECT_EQ(fSimulator.Handle({"POST", "/_admin/fault", "", R"({"kind": "bogus"})"}).fStatus, 400);
}

TEST_F(PlatformSimulatorTest, CommandAndViewClassAreFaultTargets) {
  fSimulator.Faults().Set(ParseFaultSpec("status500@isincluster"));
  fSimulator.Faults().Set(ParseFaultSpec("down@kPromoLink"));
  EXPECT_EQ(Command("IsInCluster classname(kLoyaltyCustomer) clusterid(lcc-1) fieldvalue(0001)").fStatus, 500);
  // The class is taken from the view in the body: the same command on kStore, below, gets its
  // normal answer.
  EXPECT_EQ(
      Command("processcustomview", "view name(v) class(kPromoLink)\r\nviewcolumn name(a) reference(id)").fDelivery,
      Delivery::kCloseWithoutAnswer);
  EXPECT_EQ(Command("processcustomview", "view name(v) class(kStore)\r\nviewcolumn name(a) reference(id)").fStatus,
            200);
}

TEST_F(PlatformSimulatorTest, JournalKeepsEachRequestInOrderUntilReset) {
  // Sent encoded but kept decoded: the journal shows the target with its blanks and quotes.
  Get("/env1/api/data/kPromoDefinition?filter=" + UrlEncode("field(patentid.code) eq('D1')") + "&showids=true");
  Command("PerformInsert class(kPromoEngineServerActions)", R"({"action": "Start"})");
  Get("/env1/api/data/kStore", "");
  const auto lJournal = Journal();
  // The class comes from the path for data requests and from class(...) for the insert. Bodies are
  // kept as text even when they hold JSON, and a request refused for its token is kept too, with
  // 401.
  EXPECT_EQ(lJournal, nlohmann::json::parse(R"j([
      {"method": "GET", "target": "/env1/api/data/kPromoDefinition?filter=field(patentid.code) eq('D1')&showids=true",
       "command": "", "class": "kPromoDefinition", "body": "", "status": 200},
      {"method": "POST", "target": "/env1/v2.0/execservice.vcmd?commands=PerformInsert class(kPromoEngineServerActions)",
       "command": "PerformInsert", "class": "kPromoEngineServerActions", "body": "{\"action\": \"Start\"}", "status": 200},
      {"method": "GET", "target": "/env1/api/data/kStore", "command": "", "class": "kStore", "body": "", "status": 401}
  ])j"));
  EXPECT_EQ(fSimulator.Handle({"POST", "/_admin/reset", "", ""}).fStatus, 200);
  EXPECT_EQ(Journal(), nlohmann::json::array());
}

}  // namespace
}  // namespace promoe::sim
