/*
 * Runs a real `promoe serve` process against a simulated platform and checks its HTTP answers:
 * evaluated baskets, refused requests, the catalogue, the calendar and the page. The fixture
 * writes the platform's address into a copy of the sample parameters and starts one server on it
 * for the suite. The tests reach that server through Send, or through Evaluate for baskets, and
 * compare the JSON with values that belong to the sample files. The last test starts processes of
 * its own, to check arguments and shutdown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "ServeProcess.h"
#include "platform/TempDirectory.h"
#include "platform/linux/CurlHttpTransport.h"
#include "support/PlatformSimProcess.h"
#include "support/SourceDirectory.h"

namespace promoe::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The price simulator against the sample chain: one platform and one `promoe serve` for the suite, which
// only reads.
class ServeTest : public ::testing::Test {
 protected:
  // The order matters: the platform must run before its address can go into params.xml, and the
  // file must be written before the server starts on it. Port 0 lets the system pick a free port,
  // which sServe->Url() then tells.
  static void SetUpTestSuite() {
    sDirectory = std::make_unique<TempDirectory>();
    sPlatform = std::make_unique<PlatformSimChildProcess>(SourceDirectory() / "examples/platform");
    std::string lParameters = test::ReadAll(SourceDirectory() / "examples/params.xml");
    // The pattern also takes the opening bracket of the closing tag, so the replacement has to put
    // one back or the XML breaks.
    lParameters =
        std::regex_replace(lParameters, std::regex("<MorbelinHost>[^<]*<"), "<MorbelinHost>" + sPlatform->Url() + "<");
    lParameters = std::regex_replace(lParameters, std::regex("<MorbelinBearer>[^<]*<"), "<MorbelinBearer>sim-token<");
    // The stream is a temporary, flushed and closed at the end of this statement, so the server
    // finds the whole file.
    std::ofstream(sDirectory->Path() / "params.xml") << lParameters;
    sServe = std::make_unique<ServeProcess>(std::vector<std::string>{"--params", "params.xml", "--port", "0"},
                                            sDirectory->Path());
  }
  // Reverse of the start: the server stops while its platform and directory are still there.
  static void TearDownTestSuite() {
    sServe.reset();
    sPlatform.reset();
    sDirectory.reset();
  }

  // Sends one request to the suite's server. aTarget must start with a slash; it is cut off
  // because Url() already ends in one. aContentType counts only for POST, while aHeaders goes with
  // either method and can hold a Host of its own.
  static HttpResponse Send(const std::string& aMethod, const std::string& aTarget, const std::string& aBody = "",
                           const std::string& aContentType = "application/json",
                           std::vector<std::pair<std::string, std::string>> aHeaders = {}) {
    HttpRequest lRequest;
    lRequest.fMethod = aMethod;
    lRequest.fUrl = sServe->Url() + aTarget.substr(1);
    lRequest.fHeaders = std::move(aHeaders);
    if (aMethod == "POST") lRequest.fHeaders.emplace_back("Content-Type", aContentType);
    lRequest.fBody = aBody;
    return CurlHttpTransport().Send(lRequest);
  }

  // Posts a basket that must be accepted. The status check is an EXPECT because ASSERT needs a
  // function that returns void; a body that is not JSON makes parse throw, which fails the test.
  static json Evaluate(const json& aBasket) {
    const HttpResponse lResponse = Send("POST", "/api/evaluate", aBasket.dump());
    EXPECT_EQ(lResponse.fStatus, 200) << lResponse.fBody;
    return json::parse(lResponse.fBody);
  }

  static inline std::unique_ptr<TempDirectory> sDirectory;
  static inline std::unique_ptr<PlatformSimChildProcess> sPlatform;
  static inline std::unique_ptr<ServeProcess> sServe;
};

// A Saturday morning shop in S001 of a member who has had the welcome discount, at the store's prices.
json SaturdayBasket() {
  // Quantities and prices are text in the first and third line and numbers in the second, so both
  // forms must work. Before discounts the lines come to 6 x 1.09 = 6.54, 2 x 7.95 = 15.90 and 3 x
  // 8.49 = 25.47.
  return {{"store", "S001"},
          {"dateTime", "2026-03-14T10:42:00"},
          {"loyaltyCustomer", "LC-0004711"},
          {"payment", "CARD"},
          {"lines",
           {{{"code", "100231"}, {"description", "Whole milk 1 l"}, {"quantity", "6"}, {"unitPrice", "1.09"}},
            {{"code", "310002"}, {"quantity", 2}, {"unitPrice", 7.95}},
            {{"code", "500120"}, {"quantity", "3"}, {"unitPrice", "8.49"}}}}};
}

// "before | promotion -discount = after | ... = net", one line of the receipt.
std::string PriceSteps(const json& aLine) {
  // get throws when a value is not text, so an amount sent as a JSON number fails the test. A line
  // without steps reads "code before => net".
  std::string lText = aLine["code"].get<std::string>() + " " + aLine["before"].get<std::string>();
  for (const json& lStep : aLine["steps"])
    lText += " | " + lStep["promotion"].get<std::string>() + " -" + lStep["discount"].get<std::string>() + " = " +
             lStep["after"].get<std::string>();
  return lText + " => " + aLine["net"].get<std::string>();
}

// Gives nullptr when the code is not listed. The pointer leads into aExplanation, which must
// outlive it, so do not pass a temporary.
const json* Promotion(const json& aExplanation, const std::string& aCode) {
  for (const json& lPromotion : aExplanation["promotions"])
    if (lPromotion["promotion"] == aCode) return &lPromotion;
  return nullptr;
}

TEST_F(ServeTest, EvaluateShowsEachLinesPriceThroughItsPromotionsAndWhyEachPromotionAppliedOrNot) {
  const json lAnswer = Evaluate(SaturdayBasket());
  const json& lReceipt = lAnswer["receipt"];
  ASSERT_EQ(lReceipt["lines"].size(), 3u);
  // Each step starts from the result of the one before: 6.54 - 0.66 = 5.88, 5.88 - 0.48 = 5.40,
  // 5.40 - 3.00 = 2.40. A change in the order of the promotions therefore shows up here.
  EXPECT_EQ(
      PriceSteps(lReceipt["lines"][0]),
      "100231 6.54 | MEMBER-PRICES -0.66 = 5.88 | DAIRY-4TH-050 -0.48 = 5.40 | FRESH-EACH-050 -3.00 = 2.40 => 2.40");
  EXPECT_EQ(
      PriceSteps(lReceipt["lines"][1]),
      "310002 15.90 | MEMBER-PRICES -1.58 = 14.32 | COFFEE-2ND-50 -3.58 = 10.74 | BREAKFAST-OR -1.00 = 9.74 => 9.74");
  EXPECT_EQ(PriceSteps(lReceipt["lines"][2]),
            "500120 25.47 | MEMBER-PRICES -2.55 = 22.92 | OIL-3FOR2 -7.64 = 15.28 => 15.28");
  // The totals are sums over the three lines: 6.54 + 15.90 + 25.47 = 47.91 before and 2.40 + 9.74
  // + 15.28 = 27.42 net, which leaves 20.49 of discounts.
  EXPECT_EQ(lReceipt["totals"], json({{"before", "47.91"}, {"discounts", "20.49"}, {"net", "27.42"}}));
  EXPECT_EQ(lReceipt["benefits"],
            json::parse(R"([{"kind": "points", "type": "LoyaltyPoints", "promotion": "CARD-30-POINTS",
                                                   "details": [{"name": "LoyaltyProgram", "value": "PRG-CLUB"},
                                                               {"name": "Points", "value": "50"}]},
                                                  {"kind": "points", "type": "LoyaltyPoints", "promotion": "POINTS-PER-10",
                                                   "details": [{"name": "LoyaltyProgram", "value": "PRG-CLUB"},
                                                               {"name": "Points", "value": "20"},
                                                               {"name": "Lines", "value": "1,2,3"},
                                                               {"name": "ReasonCode", "value": "LTR-EARN"}]}])"));
  EXPECT_EQ(lAnswer["warnings"], json::array());

  struct Case {
    std::string fPromotion;
    std::string fOutcome;
    json fAmount;
    std::string fReason;
  };
  // An applied promotion's amount is its sum over the lines, as text: MEMBER-PRICES takes 0.66 +
  // 1.58 + 2.55 = 4.79. A stopped one has JSON null, and its reason names the limit, cluster or
  // trigger that stopped it.
  const Case kCases[] = {
      {"MEMBER-PRICES", "applied", "4.79", "applied, order 1, discount 4.79"},
      {"OIL-3FOR2", "applied", "7.64", "applied, order 2, discount 7.64"},
      {"WELCOME-10", "stopped", nullptr, "period usage limit reached (uses >= limit: 1 >= 1)"},
      {"PTS-X2", "stopped", nullptr, "loyalty customer LC-0004711 is not in cluster GOLD"},
      {"WINE-AGE-MESSAGE", "stopped", nullptr,
       "trigger 1 (OnProductQuantity) not met: needs quantity 1 of product cluster DRINKS on the lines enabled for it"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fPromotion);
    const json* lPromotion = Promotion(lAnswer["explanation"], lCase.fPromotion);
    ASSERT_NE(lPromotion, nullptr);
    EXPECT_EQ((*lPromotion)["outcome"], lCase.fOutcome);
    EXPECT_EQ((*lPromotion)["amount"], lCase.fAmount);
    EXPECT_EQ((*lPromotion)["reason"], lCase.fReason);
  }
}

// The texts hold markup that would change the basket document if it were copied in unescaped. The
// test looks at the document returned as "input" and at the receipt, where the description must be
// the original text again.
TEST_F(ServeTest, TextsOfTheBasketReachTheDocumentAsTextAndComeBackUnchanged) {
  const std::string lDescription = "Milk \"1 l\" <b>&amp;</b></Attr><Line>";
  json lBasket = SaturdayBasket();
  lBasket["lines"][0]["description"] = lDescription;
  // Unescaped, this would close the Code element and open a second one with another code.
  lBasket["loyaltyCustomer"] = "LC-1</Code><Code>LC-0009320";
  const json lAnswer = Evaluate(lBasket);
  const std::string lInput = lAnswer["input"];
  // In the attribute, quotes, ampersands and less-than signs are escaped and greater-than signs
  // stay; the Code element below has both angle brackets escaped. The ampersand of an entity in
  // the text is escaped again, or the description would come back changed.
  EXPECT_NE(lInput.find("Value=\"Milk &quot;1 l&quot; &lt;b>&amp;amp;&lt;/b>&lt;/Attr>&lt;Line>\""), std::string::npos)
      << lInput;
  EXPECT_NE(lInput.find("<Code>LC-1&lt;/Code&gt;&lt;Code&gt;LC-0009320</Code>"), std::string::npos) << lInput;
  ASSERT_EQ(lAnswer["receipt"]["lines"].size(), 3u);
  EXPECT_EQ(lAnswer["receipt"]["lines"][0]["description"], lDescription);
}

TEST_F(ServeTest, APastedBasketDocumentIsEvaluatedAsItStands) {
  // The "document" key carries a whole XML basket in place of the single fields. Its quantity of
  // 1.235 must keep all three decimals.
  const json lAnswer = Evaluate({{"document", test::ReadAll(SourceDirectory() / "examples/baskets/grocery.xml")}});
  EXPECT_EQ(lAnswer["receipt"]["transaction"], "S001-T0042-000187");
  ASSERT_EQ(lAnswer["receipt"]["lines"].size(), 4u);
  EXPECT_EQ(lAnswer["receipt"]["lines"][2]["quantity"], "1.235");
  const json& lNotes = lAnswer["explanation"]["notes"];
  EXPECT_EQ(lNotes.size(), 1u);
  EXPECT_NE(lNotes.dump().find("lists promotion COFFEE-2FOR"), std::string::npos) << lNotes;
}

// An unserved store is a warning, not a refusal: Evaluate still expects status 200, and the
// discounts come to 0.00.
TEST_F(ServeTest, ABasketOfAStoreTheCatalogueDoesNotServeIsEvaluatedWithAWarning) {
  json lBasket = SaturdayBasket();
  lBasket["store"] = "S999";
  const json lAnswer = Evaluate(lBasket);
  EXPECT_EQ(lAnswer["warnings"], json::array({"store 'S999' is not served by this catalogue: no promotion can apply"}));
  EXPECT_EQ(lAnswer["receipt"]["totals"]["discounts"], "0.00");
  EXPECT_EQ(lAnswer["explanation"]["storeServed"], false);
}

// Each case pairs a request with its status and a part of the error text. A part is enough, and
// for the wrong host name it has to stop before the port, which changes from run to run.
TEST_F(ServeTest, RefusedRequestsSayWhatIsWrongWithTheirValue) {
  struct Case {
    std::string fName;
    std::string fMethod;
    std::string fTarget;
    std::string fBody;
    std::string fContentType;
    std::vector<std::pair<std::string, std::string>> fHeaders;
    int fStatus;
    std::string fError;
  };
  // An unfinished body: a case adds the remaining fields and closes the line, the list and the
  // object.
  const std::string kLine = R"({"store": "S001", "dateTime": "2026-03-14T10:42", "lines": [{"code": "100231", )";
  // The pasted document's line breaks are JSON escapes, so the XML reader gets three lines, and
  // 3:3 is the name in the end tag on the third. The oversized body has 5 x 1024 x 1024 = 5242880
  // bytes, above the limit of 4194304; it is all spaces, yet must be refused for its size and not
  // as bad JSON.
  const Case kCases[] = {
      {"not JSON", "POST", "/api/evaluate", "{store", "application/json", {}, 400, "the body is not JSON"},
      {"date",
       "POST",
       "/api/evaluate",
       R"({"store": "S001", "dateTime": "14/03/2026"})",
       "application/json",
       {},
       400,
       "dateTime '14/03/2026' is not a date and time (2026-03-14T10:42)"},
      {"no store",
       "POST",
       "/api/evaluate",
       R"({"dateTime": "2026-03-14T10:42"})",
       "application/json",
       {},
       400,
       "store is missing"},
      {"quantity",
       "POST",
       "/api/evaluate",
       kLine + R"("quantity": "six", "unitPrice": "1.09"}]})",
       "application/json",
       {},
       400,
       "line 1 (100231): quantity 'six' is not a number"},
      {"zero quantity",
       "POST",
       "/api/evaluate",
       kLine + R"("quantity": 0, "unitPrice": "1.09"}]})",
       "application/json",
       {},
       400,
       "line 1 (100231): quantity 0 is not above 0"},
      {"price",
       "POST",
       "/api/evaluate",
       kLine + R"("quantity": 1}]})",
       "application/json",
       {},
       400,
       "line 1 (100231): unitPrice is missing"},
      {"pasted document",
       "POST",
       "/api/evaluate",
       R"({"document": "<PromoDocument>\n  <Header>\n</PromoDocument>"})",
       "application/json",
       {},
       400,
       "document:3:3: Start-end tags mismatch"},
      {"pasted other document",
       "POST",
       "/api/evaluate",
       R"({"document": "<Driver/>"})",
       "application/json",
       {},
       400,
       "document: the root is <Driver>, neither a PromoDocument nor an element that holds one"},
      {"a form of another site",
       "POST",
       "/api/evaluate",
       "store=S001",
       "application/x-www-form-urlencoded",
       {},
       415,
       "the basket must be sent as application/json, not 'application/x-www-form-urlencoded'"},
      {"another host name",
       "GET",
       "/api/catalogue",
       "",
       "",
       {{"Host", "promotions.example:80"}},
       421,
       "this server answers only http://127.0.0.1:"},
      {"calendar date",
       "GET",
       "/api/calendar?store=S001&from=March",
       "",
       "",
       {},
       400,
       "from 'March' is not a date (2026-03-01)"},
      {"calendar days",
       "GET",
       "/api/calendar?store=S001&from=2026-03-01&days=1000",
       "",
       "",
       {},
       400,
       "days '1000' is not a number of days from 1 to 366"},
      {"evaluate by GET", "GET", "/api/evaluate", "", "", {}, 405, "GET /api/evaluate: not allowed"},
      {"unknown path", "GET", "/api/frobnicate", "", "", {}, 404, "/api/frobnicate: no such page or API"},
      {"too large",
       "POST",
       "/api/evaluate",
       std::string(5 * 1024 * 1024, ' '),
       "application/json",
       {},
       413,
       "the request body is larger than 4194304 bytes"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    const HttpResponse lResponse = Send(lCase.fMethod, lCase.fTarget, lCase.fBody, lCase.fContentType, lCase.fHeaders);
    EXPECT_EQ(lResponse.fStatus, lCase.fStatus) << lResponse.fBody;
    // With exceptions off, a body that is not JSON gives a value that is no object, so the next
    // check fails and prints the body. It must come before value(), which throws on anything but
    // an object.
    const json lBody = json::parse(lResponse.fBody, nullptr, false);
    ASSERT_TRUE(lBody.is_object()) << lResponse.fBody;
    EXPECT_NE(lBody.value("error", "").find(lCase.fError), std::string::npos) << lResponse.fBody;
  }
}

TEST_F(ServeTest, CatalogueListsTheStoresAndTheProductsOfTheClustersWithTheStoresPrices) {
  const HttpResponse lResponse = Send("GET", "/api/catalogue?store=S001");
  ASSERT_EQ(lResponse.fStatus, 200) << lResponse.fBody;
  const json lCatalogue = json::parse(lResponse.fBody);
  EXPECT_EQ(lCatalogue["stores"],
            json::parse(R"([{"code": "S001", "language": "en"}, {"code": "S002", "language": "fr"},
                                                   {"code": "S003", "language": "it"}])"));
  EXPECT_EQ(lCatalogue["priceGroup"], "PG-RETAIL");
  const json& lProducts = lCatalogue["products"];
  // Looked up by code, so the order of the products does not matter.
  const auto lMilk =
      std::find_if(lProducts.begin(), lProducts.end(), [](const json& p) { return p["code"] == "100231"; });
  ASSERT_NE(lMilk, lProducts.end());
  EXPECT_EQ(*lMilk, json::parse(R"({"code": "100231", "description": "Whole milk 1 l", "price": "1.09",
                                    "clusters": ["ALL-PRODUCTS", "DAIRY", "FRESH", "GROCERY"]})"));
  const std::vector<std::string> lCards = lCatalogue["loyaltyCustomers"];
  EXPECT_NE(std::find(lCards.begin(), lCards.end(), "LC-0004711"), lCards.end());
  const std::vector<std::string> lCustomers = lCatalogue["customers"];
  EXPECT_NE(std::find(lCustomers.begin(), lCustomers.end(), "C-77102"), lCustomers.end());

  // A store the Parameters do not serve has no price list here.
  const json lOther = json::parse(Send("GET", "/api/catalogue?store=S999").fBody);
  // The same number of products is listed, but the first one's price is JSON null, not 0. There is
  // a first one, because the milk was found in the list of equal size above.
  EXPECT_EQ(lOther["priceGroup"], "");
  ASSERT_EQ(lOther["products"].size(), lProducts.size());
  EXPECT_EQ(lOther["products"][0]["price"], nullptr);
}

TEST_F(ServeTest, CalendarMarksTheDaysEachCampaignOfTheStoreRuns) {
  // Two weeks across the start of the sample chain's campaigns, on Thursday 1 January 2026.
  const HttpResponse lResponse = Send("GET", "/api/calendar?store=S%30%301&from=2025-12-29&days=14");
  ASSERT_EQ(lResponse.fStatus, 200) << lResponse.fBody;
  const json lCalendar = json::parse(lResponse.fBody);
  EXPECT_EQ(lCalendar["store"], "S001");
  ASSERT_EQ(lCalendar["days"].size(), 14u);
  EXPECT_EQ(lCalendar["days"].front(), "2025-12-29");
  EXPECT_EQ(lCalendar["days"].back(), "2026-01-11");
  struct Case {
    std::string fCampaign;
    std::string fActive;  // one letter a day from Monday 29 December: x runs, . does not
    std::string fWeekDays;
  };
  // Letter 4 is 1 January, where CMP-GROCERY starts. Letters 6, 7, 13 and 14 are the weekends of 3
  // and 10 January; a day is marked even though CMP-WEEKEND runs only from 08:00 to 13:00 on it.
  const Case kCases[] = {
      {"CMP-WEEKEND", ".....xx.....xx", "Sat Sun 08:00-13:00"},
      {"CMP-GROCERY", "...xxxxxxxxxxx", ""},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fCampaign);
    const auto lCampaign = std::find_if(lCalendar["campaigns"].begin(), lCalendar["campaigns"].end(),
                                        [&](const json& c) { return c["campaign"] == lCase.fCampaign; });
    ASSERT_NE(lCampaign, lCalendar["campaigns"].end());
    std::string lActive;
    // One text for all the days lets a failure show them at once, and a list of another length
    // fails too.
    for (const json& lDay : (*lCampaign)["active"]) lActive += lDay.get<bool>() ? 'x' : '.';
    EXPECT_EQ(lActive, lCase.fActive);
    EXPECT_EQ((*lCampaign)["weekDays"], lCase.fWeekDays);
  }
}

TEST_F(ServeTest, ThePageIsServedFromTheProgram) {
  struct Case {
    std::string fPath;
    std::string fType;
    std::string fText;
  };
  const Case kCases[] = {
      {"/", "text/html", "<title>Price simulator</title>"},
      {"/page.css", "text/css", "#calendar"},
      {"/page.js", "text/javascript", "textContent"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fPath);
    const HttpResponse lResponse = Send("GET", lCase.fPath);
    EXPECT_EQ(lResponse.fStatus, 200);
    EXPECT_NE(lResponse.fBody.find(lCase.fText), std::string::npos);
  }
}

// Outside the fixture, because it stops its server and the suite's one must go on running.
TEST(ServeCommandTest, RefusesABadPortAndEndsCleanlyOnSigterm) {
  TempDirectory lDirectory;
  // The bad command lines are a port that is no number, one above 65535, a missing port value and
  // a stray argument. The first list spells out its type so that the others can convert to it.
  for (const std::vector<std::string>& lArguments :
       {std::vector<std::string>{"serve", "--params", "p.xml", "--port", "http"},
        {"serve", "--params", "p.xml", "--port", "70000"},
        {"serve", "--params", "p.xml", "--port"},
        {"serve", "--params", "p.xml", "basket.xml"}}) {
    SCOPED_TRACE(::testing::PrintToString(lArguments));
    const CommandRun lRun = RunCommand(PromoeProgram(), lArguments, lDirectory.Path());
    EXPECT_EQ(lRun.fExitCode, 2);
    EXPECT_NE(lRun.fErr.find("usage: promoe serve --params FILE [--port N]"), std::string::npos) << lRun.fErr;
  }

  // Declared before lServe and so destroyed after it: the platform outlives the server that uses
  // it, also when a check throws.
  const PlatformSimChildProcess lPlatform(SourceDirectory() / "examples/platform");
  std::string lParameters = test::ReadAll(SourceDirectory() / "examples/params.xml");
  lParameters =
      std::regex_replace(lParameters, std::regex("<MorbelinHost>[^<]*<"), "<MorbelinHost>" + lPlatform.Url() + "<");
  lParameters = std::regex_replace(lParameters, std::regex("<MorbelinBearer>[^<]*<"), "<MorbelinBearer>sim-token<");
  std::ofstream(lDirectory.Path() / "params.xml") << lParameters;
  ServeProcess lServe({"--params", "params.xml"}, lDirectory.Path());
  std::string lErr;
  // Stop gives -1 for a process killed by the signal, so 0 shows that serve handles SIGTERM and
  // exits by itself. The destructor's later Stop then does nothing.
  EXPECT_EQ(lServe.Stop(&lErr), 0) << lErr;
  EXPECT_NE(lErr.find("catalogue: from the platform at " + lPlatform.Url()), std::string::npos) << lErr;
}

}  // namespace
}  // namespace promoe::test
