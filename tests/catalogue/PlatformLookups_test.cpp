/*
 * Checks the look-ups a loader makes on the platform for a transaction: usage counts, rule limits,
 * prices, raffle tickets, store settings and dynamic clusters. One fixture scripts the transport's
 * answers, so its tests can compare the exact text sent and provoke failures; the other runs a
 * simulator over a small data set, so its tests check the values that come back. Both give the
 * loader a cache directory under a temporary root and collect its messages, whose lines start with
 * "E " or "I ". Answers must be scripted before a call, and the recorded requests or messages
 * cleared before a case that counts them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "catalogue/kDynamicCluster.h"
#include "catalogue/uZrPromoEngine.Containers.h"
#include "catalogue/uZrPromoEngine.Loader.h"
#include "kPromoLoader_SimSupport.h"
#include "platform/FakeHttpTransport.h"
#include "platform/TempDirectory.h"

namespace promoe {
namespace {

namespace fs = std::filesystem;

DateTime At(int aYear, int aMonth, int aDay) { return DateTime::EncodeDate(aYear, aMonth, aDay); }

// Expected texts built with this follow the library's own format, so they check which day is sent.
// The fixed texts in the cases, such as 2026-07-01T00:00:00.000Z, check the format itself.
std::string Iso(DateTime aValue) { return FormatPlatformDateTime(aValue); }

// Counts months from year 0 so that the year rolls over by itself. December 2026 plus 1 gives 2026
// * 12 + 12 - 1 + 1 = 24324, which divides into year 2027 with remainder 0, so January. The final
// + 1 turns the zero-based remainder back into a month number.
DateTime FirstOfMonth(DateTime aDay, int aMonthsLater) {
  DateTimeParts lParts = aDay.Decode();
  const int lMonth = lParts.fYear * 12 + lParts.fMonth - 1 + aMonthsLater;
  return At(lMonth / 12, lMonth % 12 + 1, 1);
}

kDateRangeList Ranges(std::initializer_list<DateRangeEntry> aRanges) {
  kDateRangeList lRanges;
  lRanges.assign(aRanges);
  return lRanges;
}

// The tail of every usage request, the same whatever the filter. It is kept in one place so that a
// test can compare the whole body, not just the filter part.
const char* const kUsageColumns =
    "\r\nviewcolumn name(StoreCode) reference(Store.Code)\r\nviewcolumn name(CustomerCode) reference(Customer.Code)"
    "\r\nviewcolumn name(LoyaltyCustomerCode) reference(LoyaltyCustomer.Code)"
    "\r\nviewcolumn name(PromoDefinitionGroupCode) reference(PromoDefinitionGroup.Code)"
    "\r\nviewcolumn name(PromoDefinitionCode) reference(PromoDefinition.Code)"
    "\r\nviewcolumn name(DateTime) reference(DateTime)";

// An answer without any count in it: the 2 that the tests expect has to come from the number of
// records.
const char* const kTwoUses =
    R"({"success": true, "data": {"view": {"columns": [{"name": "StoreCode", "vb_primitive": "string", "vb_length": 10}]},
        "records": [{"StoreCode": "S1"}, {"StoreCode": "S2"}]}})";

// A loader over a scripted transport, for the texts the look-ups send.
class PlatformLookupsFakeTest : public ::testing::Test {
 protected:
  // The plain pointer is taken before the move, because the loader owns the transport afterwards
  // and the test still has to script answers and read requests. The messages are attached last, so
  // the collector sees nothing from the set-up calls.
  PlatformLookupsFakeTest() {
    auto lTransport = std::make_unique<FakeHttpTransport>();
    fTransport = lTransport.get();
    fLoader =
        std::make_unique<kPromoLoader>((fRoot.Path() / "cache").string(), "", "", false, false, std::move(lTransport));
    fLoader->SetServer("http://platform");
    fLoader->SetEnvironment("env1");
    fLoader->SetToken("tok");
    fMessages.Attach(*fLoader);
  }

  TempDirectory fRoot;
  // Not owned: it points into fLoader's transport and is valid only as long as that loader lives.
  FakeHttpTransport* fTransport = nullptr;
  std::unique_ptr<kPromoLoader> fLoader;
  LoaderMessages fMessages;
};

// Each case changes a fresh definition, asks for its usage once and compares the request body in
// full. The arguments are the same for all cases, so the filter differs only through the
// definition and the ignored uses.
TEST_F(PlatformLookupsFakeTest, UsageFilterForEachPeriodAndTarget) {
  const DateTime lToday = DateTime::Today();
  // Thursday 9 July 2026 at 18:00. The three quarters of a day are there to show that a formula
  // drops the time: the bounds expected from this delivery are at midnight.
  const DateTime lDelivery = At(2026, 7, 9).AddDays(0.75);
  // Two ranges, so that the cases which fall back to them also show how ranges are joined with
  // "or".
  const kDateRangeList lValidity = Ranges({{At(2026, 1, 1), At(2026, 3, 31)}, {At(2026, 6, 1), At(2026, 6, 30)}});
  const kDateRangeList lDeliveryRanges = Ranges({{At(2026, 7, 1), At(2026, 7, 31)}});
  struct Case {
    const char* name;
    std::function<void(kPromoDefinition&)> setUp;
    std::vector<std::string> ignore;
    // Only the text between the brackets of filter(...); the test adds the part before it and the
    // columns after it.
    std::string filter;
  };
  const std::vector<Case> kCases = {
      {"store of the transaction, this month",
       [](kPromoDefinition& d) {
         // The target picks the store condition, and the code S'1 is sent as 'S''1' because a
         // quote inside a text literal is doubled. The end formula mixes upper and lower case on
         // purpose: case makes no difference, and "MS;m+1" is the first of this month moved on by
         // one month, used as an excluded upper bound.
         d.fPeriodUsageLimitTarget = tkPromoUsageLimitTarget::store;
         d.fPeriodDateStartFormula = "ms";
         d.fPeriodDateEndFormula = "MS;m+1";
       },
       {},
       "field(DateTime) ge(" + Iso(FirstOfMonth(lToday, 0)) + ") and(field(DateTime) lt(" +
           Iso(FirstOfMonth(lToday, 1)) +
           ")) and(field(Store.Code) eq('S''1')) and(field(PromoDefinition.Code) eq('D1'))"},
      {"listed stores, delivery ranges",
       [](kPromoDefinition& d) {
         // Listed stores take the place of the transaction's store. They carry their own quotes
         // already and go into the list as they stand, so a code without quotes would break the
         // filter. With the delivery flag set and no formulas, the delivery ranges are used, not
         // the campaign's.
         d.fPeriodUsageLimitTarget = tkPromoUsageLimitTarget::store;
         d.fPeriodUsageLimitStores = {"'A'", "'B'"};
         d.fPeriodUsageLimitOnDeliveryDate = true;
       },
       {},
       " field(DeliveryDateTime) nn('') and( field(DeliveryDateTime) ge(2026-07-01T00:00:00.000Z) "
       "and(field(DeliveryDateTime) lt(2026-07-31T00:00:00.000Z)))) and(field(Store.Code) in('A','B')) "
       "and(field(PromoDefinition.Code) eq('D1'))"},
      {"customer, delivery formulas from the delivery day",
       [](kPromoDefinition& d) {
         // Formulas count from the delivery day here, not from today. From Thursday 9 July, "j1"
         // gives Monday 6 July and "j1;d+7" gives Monday 13 July. The customer condition takes the
         // customer code C'1, not the loyalty code L1 that is passed just before it.
         d.fPeriodUsageLimitTarget = tkPromoUsageLimitTarget::customer;
         d.fPeriodUsageLimitOnDeliveryDate = true;
         d.fPeriodDateStartFormula = "j1";
         d.fPeriodDateEndFormula = "j1;d+7";
       },
       {},
       "field(DeliveryDateTime) nn('') and(field(DeliveryDateTime) ge(2026-07-06T00:00:00.000Z)) "
       "and(field(DeliveryDateTime) lt(2026-07-13T00:00:00.000Z)) and(field(Customer.Code) eq('C''1')) "
       "and(field(PromoDefinition.Code) eq('D1'))"},
      {"definitions and groups, campaign ranges, ignored uses",
       [](kPromoDefinition& d) {
         // Each pair is a group and a definition. A pair with a definition counts by that alone,
         // so G2 does not appear in the filter, while G1, which stands alone, goes into the group
         // list. The two lists are joined with "or", and the definition's own code D1 is replaced
         // by them.
         d.fPeriodUsageLimitPromoDefinitions = {{"G1", ""}, {"", "D9"}, {"G2", "D8"}};
         d.fPeriodDateStartFormula = "ms";  // without its end formula the campaign ranges count
       },
       {"u'1", "u2"},
       "field(1) eq(1) and( field(DateTime) ge(2026-01-01T00:00:00.000Z) and(field(DateTime) "
       "lt(2026-03-31T00:00:00.000Z))) or(field(DateTime) ge(2026-06-01T00:00:00.000Z) and(field(DateTime) "
       "lt(2026-06-30T00:00:00.000Z))))) and(field(Id) ni('u''1','u2')) and(field(PromoDefinition.Code) "
       "in('D9','D8') or(field(PromoDefinitionGroup.Code) in('G1')))"},
      {"groups only",
       [](kPromoDefinition& d) {
         // With no definition in the pairs, the definition condition disappears altogether instead
         // of being sent with an empty list. "d0" to "d+1" covers today alone, since the upper
         // bound is excluded.
         d.fPeriodUsageLimitPromoDefinitions = {{"G1", ""}};
         d.fPeriodDateStartFormula = "d0";
         d.fPeriodDateEndFormula = "d+1";
       },
       {},
       "field(DateTime) ge(" + Iso(lToday) + ") and(field(DateTime) lt(" + Iso(lToday.AddDays(1)) +
           ")) and(field(PromoDefinitionGroup.Code) in('G1'))"},
      {"loyalty customer",
       [](kPromoDefinition& d) {
         // The loyalty target compares with L1, the loyalty code of the call. No target adds more
         // than its own condition, so neither store nor customer shows up in this filter.
         d.fPeriodUsageLimitTarget = tkPromoUsageLimitTarget::loyaltycustomer;
         d.fPeriodDateStartFormula = "x1";  // a formula that fails falls back to the campaign ranges
         d.fPeriodDateEndFormula = "d+1";
       },
       {},
       "field(1) eq(1) and( field(DateTime) ge(2026-01-01T00:00:00.000Z) and(field(DateTime) "
       "lt(2026-03-31T00:00:00.000Z))) or(field(DateTime) ge(2026-06-01T00:00:00.000Z) and(field(DateTime) "
       "lt(2026-06-30T00:00:00.000Z))))) and(field(LoyaltyCustomer.Code) eq('L1')) "
       "and(field(PromoDefinition.Code) eq('D1'))"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kPromoDefinition lDefinition;
    lDefinition.fCode = "D1";
    c.setUp(lDefinition);
    // Cleared for each case, so that the single request checked below is this case's own.
    fTransport->fRequests.clear();
    fTransport->fAnswers = {FakeHttpTransport::Answer(200, kTwoUses)};
    EXPECT_EQ(fLoader->GetPromoDefinitionUsage(lDefinition, lValidity, "S'1", "L1", "C'1", c.ignore, lDelivery,
                                               lDeliveryRanges),
              2);
    ASSERT_EQ(fTransport->fRequests.size(), 1u);
    EXPECT_EQ(fTransport->fRequests[0].fBody,
              "view  name(vPromoDefinitionUsage) class(kPromoDefinitionUsage)filter(" + c.filter + ")" + kUsageColumns);
  }
}

// A limit per customer cannot be counted for a sale without that customer. The answer is 0 and no
// request goes out; without the condition a count would cover other people's uses as well.
TEST_F(PlatformLookupsFakeTest, UsageWithoutTheCustomerItCountsIsZeroWithoutAsking) {
  for (const auto lTarget : {tkPromoUsageLimitTarget::loyaltycustomer, tkPromoUsageLimitTarget::customer}) {
    kPromoDefinition lDefinition;
    lDefinition.fPeriodUsageLimitTarget = lTarget;
    EXPECT_EQ(fLoader->GetPromoDefinitionUsage(lDefinition, {}, "S1", "", "", {}, DateTime(), {}), 0);
  }
  EXPECT_TRUE(fTransport->fRequests.empty());
}

TEST_F(PlatformLookupsFakeTest, FailuresGiveNeutralAnswers) {
  // Each look-up meets the platform's failure itself, not the pause that the first one began.
  fLoader->SetLookupBackOff(std::chrono::milliseconds(0));
  // No answer has been scripted at this point, so the look-ups that follow all run into a failed
  // call.
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  EXPECT_EQ(fLoader->GetPromoDefinitionUsage(lDefinition, {}, "S1", "", "", {}, DateTime(), {}), 0);
  // -1 stands for "no price", which keeps a failure apart from a real price of 0.
  EXPECT_EQ(fLoader->GetPrice("P1", "PG1"), Currency::FromInt(-1));
  std::string lError;
  const tZR_PromoUsageLimit lLimit =
      fLoader->GetPromoDefinitionUsageByRule(lDefinition, "R1", "S1", "", DateTime(), "", "", "", {}, {}, lError);
  EXPECT_FALSE(lLimit.fApplyLimit);
  EXPECT_FALSE(lError.empty());
  // Emptied so that the next check proves the raffle call set its own text and did not merely
  // leave the previous one.
  lError.clear();
  EXPECT_TRUE(fLoader->GetRaffleTickets("DOC1", "D1", "C1", "SPRING", 2, false, lError).empty());
  EXPECT_FALSE(lError.empty());
  EXPECT_EQ(fMessages.Containing("E ").size(), 2u);  // usage and price report theirs; the others answer an error text

  // A broken formula is not always forgiven: "x1" in the filter test falls back to the campaign
  // ranges, but "dx" lets std::invalid_argument out to the caller. Callers have to be ready for
  // both.
  kPromoDefinition lBadFormula;
  lBadFormula.fPeriodDateStartFormula = "dx";
  lBadFormula.fPeriodDateEndFormula = "d+1";
  EXPECT_THROW(fLoader->GetPromoDefinitionUsage(lBadFormula, {}, "S1", "", "", {}, DateTime(), {}),
               std::invalid_argument);

  // The call succeeds with status 200 but its body is no JSON. For raffle tickets this throws
  // instead of filling the error text, unlike an unreadable rule answer, which comes back as a
  // failed call.
  fTransport->fAnswers = {FakeHttpTransport::Answer(200, "<html>busy</html>")};
  EXPECT_THROW(fLoader->GetRaffleTickets("DOC1", "D1", "C1", "SPRING", 2, false, lError), std::exception);
}

// One look-up meets a refused connection and starts the pause; the others then have to fail
// without touching the transport. After the pause the first look-up is repeated to show that
// requests go out again by themselves.
TEST_F(PlatformLookupsFakeTest, AfterALookUpCannotReachThePlatformTheOthersFailAtOnceUntilThePauseEnds) {
  fLoader->SetLookupTimeout(std::chrono::seconds(2));
  // Long enough for the calls below to fall inside the pause, and shorter than the 400 ms wait
  // that ends it.
  fLoader->SetLookupBackOff(std::chrono::milliseconds(300));
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  fTransport->fAnswers = {FakeHttpTransport::Failure("Connection refused")};
  EXPECT_EQ(fLoader->GetPromoDefinitionUsage(lDefinition, {}, "S1", "", "", {}, DateTime(), {}), 0);
  ASSERT_EQ(fTransport->fRequests.size(), 1u);
  // The look-up's own bound, its connection included, not the load's.
  EXPECT_EQ(fTransport->fRequests[0].fTotalTimeout, std::chrono::seconds(2));
  EXPECT_EQ(fTransport->fRequests[0].fConnectTimeout, std::chrono::seconds(2));

  // Inside the pause each look-up answers as a failed call, sends nothing and writes no line of its own.
  const std::string kPause = "Platform look-ups paused for 300 ms after: Connection refused";
  EXPECT_EQ(fLoader->GetPrice("P1", "PG1"), Currency::FromInt(-1));
  std::string lError;
  EXPECT_FALSE(
      fLoader->GetPromoDefinitionUsageByRule(lDefinition, "R1", "S1", "", DateTime(), "", "", "", {}, {}, lError)
          .fApplyLimit);
  EXPECT_EQ(lError, kPause);
  lError.clear();
  EXPECT_TRUE(fLoader->GetRaffleTickets("DOC1", "D1", "C1", "SPRING", 2, false, lError).empty());
  EXPECT_EQ(lError, kPause);
  kDynamicCluster lCluster;
  lCluster.fId = "ID";
  lCluster.fClusterType = tkClusterType::ct_LoyaltyCustomer;
  // The flag tells the caller that "not in the cluster" is no real answer here. Without it a
  // failed look-up would look the same as a customer who does not belong.
  bool lMorbelinDown = false;
  EXPECT_FALSE(fLoader->IsInDynamicCluster(lCluster, "0001", "S1", lMorbelinDown));
  EXPECT_TRUE(lMorbelinDown);
  // Still the one request from the start: price, rule, raffle and cluster have added none.
  EXPECT_EQ(fTransport->fRequests.size(), 1u);
  EXPECT_EQ(fMessages.Containing(kPause).size(), 1u);
  EXPECT_EQ(fMessages.Containing("E ").size(), 2u);  // the usage's failure and the pause

  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // Scripted only now, because an answer set earlier would not show whether a call inside the
  // pause had wrongly used it.
  fTransport->fAnswers = {FakeHttpTransport::Answer(200, kTwoUses)};
  EXPECT_EQ(fLoader->GetPromoDefinitionUsage(lDefinition, {}, "S1", "", "", {}, DateTime(), {}), 2);
  // The second request of the whole test, which proves that the count came from the platform and
  // not from something remembered.
  EXPECT_EQ(fTransport->fRequests.size(), 2u);
}

// The rule call sends its arguments in the URL and its lists in the body, so each case checks both
// parts separately.
TEST_F(PlatformLookupsFakeTest, RuleRequestAndPayload) {
  struct Case {
    const char* name;
    std::vector<std::string> ignore;
    // The values of an entry are, in order, the definition, the rule, the discount amount and the
    // amount before discount, as the payload texts show.
    std::vector<tZR_BasketPromo> basket;
    const char* loyalty;
    const char* couponBarCode;
    std::string parameters;
    const char* payload;
  };
  // The calls pass an empty DateTime, and the request is expected to carry the start of today in
  // its place.
  const std::string lToday = Iso(DateTime::Today());
  // Empty arguments and empty lists are left out instead of being sent empty: the first case has
  // no loyaltycustomer, no couponbarcode and no body at all. The other cases check that quotes and
  // backslashes in codes are escaped, that an empty amount is written as 0, and that whole amounts
  // carry no decimals.
  const std::vector<Case> kCases = {
      {"no lists", {}, {}, "", "", "usagelimitrule(R1) promodefinition(D1) store(S1) datetime(" + lToday + ")", ""},
      {"two basket promotions",
       {},
       {{"D1", "R1", *Currency::Parse("1.5"), Currency::FromInt(10)},
        {"D\"2", "R1", Currency(), *Currency::Parse("0.25")}},
       "L1",
       "",
       "usagelimitrule(R1) promodefinition(D1) store(S1) datetime(" + lToday + ") loyaltycustomer(L1)",
       R"({"basketpromos":[{"promodefinition":"D1","usagelimitrule":"R1","discountamount":1.5,"amountbeforediscount":10},)"
       R"({"promodefinition":"D\"2","usagelimitrule":"R1","discountamount":0,"amountbeforediscount":0.25}]})"},
      {"ignored uses and coupon",
       {"u1", "u\\2"},
       {{"D1", "R1", Currency::FromInt(1), Currency::FromInt(2)}},
       "",
       "BAR1",
       "usagelimitrule(R1) promodefinition(D1) store(S1) datetime(" + lToday + ") couponbarcode(BAR1)",
       R"({"usageitemstoignore":["u1","u\\2"],"basketpromos":[{"promodefinition":"D1","usagelimitrule":"R1",)"
       R"("discountamount":1,"amountbeforediscount":2}]})"},
  };
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fTransport->fRequests.clear();
    // One remaining amount comes as a number and the other as a text, because the reader has to
    // take both forms: 4.25 and "12.5" both end up as amounts.
    fTransport->fAnswers = {FakeHttpTransport::Answer(
        200, R"({"success": true, "data": {"applylimit": true, "applylimitnr": true, "remainingnr": 3,
                 "applylimitdiscountamount": true, "remainingdiscountamount": 4.25,
                 "applylimitamountbeforediscount": true, "remainingamountbeforediscount": "12.5"}})")};
    // A text left over from an earlier call has to be gone after a success, as callers tell
    // success from failure by whether it is empty.
    std::string lError = "stale";
    const tZR_PromoUsageLimit lLimit = fLoader->GetPromoDefinitionUsageByRule(
        lDefinition, "R1", "S1", c.loyalty, DateTime(), "", "", c.couponBarCode, c.ignore, c.basket, lError);
    EXPECT_TRUE(lError.empty());
    EXPECT_TRUE(lLimit.fApplyLimit && lLimit.fApplyLimitNr && lLimit.fApplyLimitDiscountAmount &&
                lLimit.fApplyLimitAmountBeforeDiscount);
    EXPECT_EQ(lLimit.fRemainingNr, 3);
    EXPECT_EQ(lLimit.fRemainingDiscountAmount, *Currency::Parse("4.25"));
    EXPECT_EQ(lLimit.fRemainingAmountBeforeDiscount, *Currency::Parse("12.5"));
    ASSERT_EQ(fTransport->fRequests.size(), 1u);
    EXPECT_EQ(fTransport->fRequests[0].fBody, c.payload);
    const std::string lUrl = fTransport->fRequests[0].fUrl;
    EXPECT_NE(lUrl.find("PROMOENGINE_GetPromoUsageLimit"), std::string::npos);
    // Undoes the percent escapes so that the expected text can be written plainly and does not
    // depend on which characters were escaped. For "%28" the two digits are read as hexadecimal
    // 28, which is 40, an opening parenthesis; i then moves past the digits. The length check
    // keeps a "%" near the end from being read as an escape.
    std::string lDecoded;
    for (size_t i = 0; i < lUrl.size(); ++i) {
      if (lUrl[i] == '%' && i + 2 < lUrl.size()) {
        lDecoded += static_cast<char>(std::stoi(lUrl.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        lDecoded += lUrl[i];
      }
    }
    // Compares up to the very end of the URL, so an extra argument after the expected ones would
    // fail the case.
    EXPECT_TRUE(lDecoded.ends_with("PROMOENGINE_GetPromoUsageLimit " + c.parameters)) << lDecoded;
  }
}

// A rule answer that cannot be read is a failed call: no limit applies, the error text says why and goes
// to the log, and nothing is thrown at the transaction.
TEST_F(PlatformLookupsFakeTest, RuleAnswerThatCannotBeReadIsAFailedCall) {
  struct Case {
    const char* name;
    // The raw JSON of the answer's data member; the test wraps it in an otherwise successful
    // answer.
    const char* data;
  };
  // Flags have to be real JSON booleans: neither "yes" nor 1 nor null is converted. In the null
  // case the first two flags are valid and true, yet the whole answer is dropped, so a limit is
  // never applied from half an answer.
  const Case kCases[] = {
      {"flag as a yes/no text", R"({"applylimit": "yes", "applylimitnr": true, "remainingnr": 0})"},
      {"flag as a number", R"({"applylimit": true, "applylimitnr": 1, "remainingnr": 0})"},
      {"flag null",
       R"({"applylimit": true, "applylimitnr": true, "remainingnr": 0, "applylimitdiscountamount": null})"},
      {"a list", R"([{"applylimit": true, "applylimitnr": true, "remainingnr": 0}])"},
      {"a text", R"("limit")"},
  };
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Cleared so that the count of 1 below belongs to this case and not to the ones before it.
    fMessages.fLines.clear();
    fTransport->fAnswers = {
        FakeHttpTransport::Answer(200, std::string(R"({"success": true, "data": )") + c.data + "}")};
    std::string lError;
    tZR_PromoUsageLimit lLimit;
    EXPECT_NO_THROW(lLimit = fLoader->GetPromoDefinitionUsageByRule(lDefinition, "R1", "S1", "0001", DateTime(), "", "",
                                                                    "", {}, {}, lError));
    EXPECT_FALSE(lLimit.fApplyLimit);
    EXPECT_FALSE(lLimit.fApplyLimitNr);
    EXPECT_TRUE(lError.starts_with("PROMOENGINE_GetPromoUsageLimit answer unreadable: ")) << lError;
    EXPECT_EQ(fMessages.Containing("E PROMOENGINE_GetPromoUsageLimit answer unreadable: ").size(), 1u);
  }
}

// The platform simulator with the small chain, for the answers of the look-ups.
class PlatformLookupsSimTest : public ::testing::Test {
 protected:
  // The order matters: the data set is on disk before the simulator is built on it, and the loader
  // needs the simulator's address.
  PlatformLookupsSimTest() {
    WriteDataset(fRoot.Path() / "data", SmallChain());
    fSim = std::make_unique<PlatformSim>(fRoot.Path() / "data");
    fLoader = Loader(false);
  }

  // Every loader made here shares the cache directory and the message collector. A second loader
  // can therefore read the files that the first one saved, and a test that needs only its own
  // lines has to clear the collector first.
  std::unique_ptr<kPromoLoader> Loader(bool aUseCacheFiles) {
    auto lLoader = std::make_unique<kPromoLoader>(Cache().string(), "", "", false, aUseCacheFiles);
    lLoader->SetServer(fSim->Url());
    lLoader->SetEnvironment(PlatformSim::kEnvironment);
    lLoader->SetToken(PlatformSim::kToken);
    fMessages.Attach(*lLoader);
    return lLoader;
  }
  fs::path Cache() const { return fRoot.Path() / "cache"; }

  TempDirectory fRoot;
  std::unique_ptr<PlatformSim> fSim;
  LoaderMessages fMessages;
  // Declared last and so destroyed first, while the simulator and the message collector it uses
  // still exist.
  std::unique_ptr<kPromoLoader> fLoader;
};

// The data holds two uses of D1 that count here, and each case narrows them in another way: by
// period, store, customer or ignored id. The expected number shows whether the condition really
// reached the platform.
TEST_F(PlatformLookupsSimTest, UsageCountsTheRecordedUses) {
  // The range runs far into the future so that the recorded uses stay inside it whenever the test
  // is run.
  const kDateRangeList lValidity = Ranges({{At(2026, 1, 1), At(2099, 12, 31)}});
  struct Case {
    const char* name;
    tkPromoUsageLimitTarget target;
    std::vector<std::string> stores;
    // True counts this month through the formulas; false leaves them empty, so the validity ranges
    // decide.
    bool formulas;
    std::vector<std::string> ignore;
    int32_t uses;
  };
  const Case kCases[] = {
      {"this month, any store", tkPromoUsageLimitTarget::promodefinition, {}, true, {}, 2},
      {"campaign ranges", tkPromoUsageLimitTarget::promodefinition, {}, false, {}, 2},
      {"this month, one use ignored", tkPromoUsageLimitTarget::promodefinition, {}, true, {"u-1"}, 1},
      {"the transaction's store", tkPromoUsageLimitTarget::store, {}, true, {}, 1},
      {"listed stores", tkPromoUsageLimitTarget::store, {"'S1'", "'S2'"}, true, {}, 2},
      {"loyalty customer", tkPromoUsageLimitTarget::loyaltycustomer, {}, false, {}, 1},
      {"customer", tkPromoUsageLimitTarget::customer, {}, true, {}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kPromoDefinition lDefinition;
    lDefinition.fCode = "D1";
    lDefinition.fPeriodUsageLimitTarget = c.target;
    lDefinition.fPeriodUsageLimitStores = c.stores;
    if (c.formulas) {
      lDefinition.fPeriodDateStartFormula = "ms";
      lDefinition.fPeriodDateEndFormula = "ms;m+1";
    }
    EXPECT_EQ(fLoader->GetPromoDefinitionUsage(lDefinition, lValidity, "S1", "0001", "C-100", c.ignore, DateTime(), {}),
              c.uses);
  }
  // A failed call would give 0 and an error line, so this also shows that the counts are real
  // answers.
  EXPECT_TRUE(fMessages.Containing("E ").empty());
}

TEST_F(PlatformLookupsSimTest, RuleAnswerAndPayloadReachThePlatform) {
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  std::string lError;
  const tZR_PromoUsageLimit lLimit = fLoader->GetPromoDefinitionUsageByRule(
      lDefinition, "R1", "S1", "0001", DateTime(), "", "", "", {},
      {{"D1", "R1", *Currency::Parse("1.5"), Currency::FromInt(10)}, {"D2", "R1", Currency(), Currency()}}, lError);
  EXPECT_TRUE(lError.empty()) << lError;
  EXPECT_TRUE(lLimit.fApplyLimit);
  EXPECT_EQ(lLimit.fRemainingNr, 2);
  EXPECT_EQ(lLimit.fRemainingDiscountAmount, *Currency::Parse("7.5"));
  const auto lRequests = fSim->Requests("PROMOENGINE_GetPromoUsageLimit usagelimitrule(R1)");
  ASSERT_EQ(lRequests.size(), 1u);
  const auto lPayload = nlohmann::json::parse(lRequests[0]["body"].get<std::string>());
  // An empty ignore list leaves its member out of the payload. The basket list still holds both
  // entries, although the second one has no amounts.
  EXPECT_FALSE(lPayload.contains("usageitemstoignore"));
  EXPECT_EQ(lPayload["basketpromos"].size(), 2u);

  // No limit for this customer is a normal answer: fApplyLimit is false as after a failed call,
  // but the error text stays empty. That text is the only thing that tells the two apart.
  const tZR_PromoUsageLimit lNoRule =
      fLoader->GetPromoDefinitionUsageByRule(lDefinition, "R1", "S1", "0002", DateTime(), "", "", "", {}, {}, lError);
  EXPECT_TRUE(lError.empty());
  EXPECT_FALSE(lNoRule.fApplyLimit);
}

// The three calls build on each other, because tickets once given out are gone. DOC-1 takes T1 and
// T2, which leaves T3 as the last one for DOC-2.
TEST_F(PlatformLookupsSimTest, RaffleTicketsAreHandedOutInOrder) {
  std::string lError;
  const std::vector<tZR_RaffleTicket> lTickets =
      fLoader->GetRaffleTickets("DOC-1", "D1", "C1", "SPRING", 2, /*aAtLeastOneTicketAvailable=*/false, lError);
  EXPECT_TRUE(lError.empty()) << lError;
  ASSERT_EQ(lTickets.size(), 2u);
  EXPECT_EQ(lTickets[0].fCode, "T1");
  EXPECT_EQ(lTickets[1].fCode, "T2");
  EXPECT_EQ(lTickets[1].fExpirationDateTime, "2026-06-30T23:59:59");
  EXPECT_TRUE(lTickets[1].fContestCode.empty());
  EXPECT_EQ(fSim->Requests("PROMOENGINE_GetRaffleTicket AllocationId(DOC-1) PromoCampaignCode(C1) "
                           "PromoDefinitionCode(D1) ContestCode(SPRING) NrTickets(2)")
                .size(),
            1u);

  // Two are asked for and one is left. Without leave to accept fewer, the call gives none and an
  // error text, and it does not use up T3, which the next call still receives.
  EXPECT_TRUE(fLoader->GetRaffleTickets("DOC-2", "D1", "C1", "SPRING", 2, false, lError).empty());
  EXPECT_FALSE(lError.empty());
  const std::vector<tZR_RaffleTicket> lLast =
      fLoader->GetRaffleTickets("DOC-2", "D1", "C1", "SPRING", 2, /*aAtLeastOneTicketAvailable=*/true, lError);
  EXPECT_TRUE(lError.empty());
  ASSERT_EQ(lLast.size(), 1u);
  EXPECT_EQ(lLast[0].fCode, "T3");
}

// Customer codes, barcodes and document ids come from the transaction: one that would end its argument
// early and add or change another is never sent; the look-up fails as for a refused answer.
TEST_F(PlatformLookupsSimTest, OutsideTextThatWouldChangeACommandsArgumentsIsNotSent) {
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  struct Case {
    const char* name;
    std::function<std::string()> call;  // the error text
    const char* logged;
  };
  const Case kCases[] = {
      {"loyalty customer that names another",
       [&] {
         // Put in as it stands, the code would give loyaltycustomer(0002) loyaltycustomer(0001):
         // two arguments out of one value.
         std::string lError;
         const tZR_PromoUsageLimit lLimit = fLoader->GetPromoDefinitionUsageByRule(
             lDefinition, "R1", "S1", "0002) loyaltycustomer(0001", DateTime(), "", "", "", {}, {}, lError);
         EXPECT_FALSE(lLimit.fApplyLimit);
         return lError;
       },
       "E PROMOENGINE_GetPromoUsageLimit NOT SENT: argument loyaltycustomer [0002) loyaltycustomer(0001] holds a "
       "parenthesis, which would change the command's arguments"},
      {"coupon barcode with parentheses",
       [&] {
         std::string lError;
         // Balanced parentheses are refused as well; the rule looks for the character, not for
         // whether the brackets match.
         fLoader->GetPromoDefinitionUsageByRule(lDefinition, "R1", "S1", "0001", DateTime(), "", "", "BAR(1)", {}, {},
                                                lError);
         return lError;
       },
       "E PROMOENGINE_GetPromoUsageLimit NOT SENT: argument couponbarcode [BAR(1)] holds a parenthesis, which would "
       "change the command's arguments"},
      {"document id that asks for more tickets",
       [&] {
         std::string lError;
         // Put in as it stands, this would close AllocationId after DOC-9 and place NrTickets(3)
         // ahead of the real NrTickets(1).
         EXPECT_TRUE(fLoader->GetRaffleTickets("DOC-9) NrTickets(3", "D1", "C1", "SPRING", 1, false, lError).empty());
         return lError;
       },
       "E PROMOENGINE_GetRaffleTicket NOT SENT: argument AllocationId [DOC-9) NrTickets(3] holds a parenthesis, which "
       "would change the command's arguments"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fMessages.fLines.clear();
    // The caller's error text and the log line are the same words; the log only adds the "E " in
    // front.
    EXPECT_EQ("E " + c.call(), c.logged);
    EXPECT_EQ(fMessages.Containing("E ").size(), 1u);
    EXPECT_TRUE(fMessages.Has(c.logged));
  }
  // Asked once after all the cases, so it covers both commands.
  EXPECT_TRUE(fSim->Requests("PROMOENGINE_").empty());
}

// Only a price above 0 is remembered. The number of requests after two equal calls shows which
// answers were kept, and stopping the simulator shows that a kept price needs no platform.
TEST_F(PlatformLookupsSimTest, PricesAboveZeroAreFetchedOncePerDay) {
  struct Case {
    const char* product;
    Currency price;
    size_t requests;  // after asking twice
  };
  const Case kCases[] = {
      {"P1", *Currency::Parse("1.5"), 1},
      {"abc", Currency(), 2},              // a price of 0 is asked again
      {"NOPE", Currency::FromInt(-1), 2},  // so is a product without price
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.product);
    // Sets the simulator's record of requests back, so that the counts start at 0 for each
    // product.
    fSim->Reset();
    EXPECT_EQ(fLoader->GetPrice(c.product, "PG1"), c.price);
    EXPECT_EQ(fLoader->GetPrice(c.product, "PG1"), c.price);
    EXPECT_EQ(fSim->Requests("view name(vwPrice)").size(), c.requests);
  }
  fSim->Reset();
  // The quote in the group code is doubled inside the literal, so PG1' is sent as 'PG1''': two
  // quotes for the one in the code and one that closes the text. The remembered price for PG1 does
  // not answer for this other group.
  EXPECT_EQ(fLoader->GetPrice("P1", "PG1'"), Currency::FromInt(-1));
  EXPECT_EQ(fSim->Requests("eq('PG1'''))").size(), 1u);

  fSim->Stop();
  // P1 with PG1 was fetched above and is answered from memory. P2 was not asked for before, so its
  // look-up meets the stopped simulator, gives -1 and leaves an error behind.
  EXPECT_EQ(fLoader->GetPrice("P1", "PG1"), *Currency::Parse("1.5"));
  EXPECT_EQ(fLoader->GetPrice("P2", "PG1"), Currency::FromInt(-1));
  EXPECT_FALSE(fLoader->LastError().empty());
}

TEST_F(PlatformLookupsSimTest, StoreLookUpsFallBackToTheirCacheFiles) {
  // This loader does not read cache files, but it still writes them after each answer from the
  // platform. The two loaders below depend on the files saved here.
  EXPECT_EQ(fLoader->GetStoreOfficialPriceGroup("S1"), "PG1");
  EXPECT_EQ(fLoader->GetStoreLanguage("S1"), "it");
  EXPECT_TRUE(fMessages.Has("I GetStoreOfficialPriceGroup [S1] UseCacheFiles = [0]"));
  EXPECT_TRUE(
      fMessages.Has("I GetStoreOfficialPriceGroup [S1] file [kStore_OfficialPrices-S1.txt] SAVED => "
                    "PriceGroupCode [PG1]"));
  EXPECT_TRUE(fMessages.Has("I GetStoreLanguage [S1] lDataFromCacheFile [0] lDataFromMorbelin [1]"));

  fSim->Stop();
  fMessages.fLines.clear();
  // A new loader has nothing in memory, so the value can only come from the file. It tries the
  // platform once, notes that failure, and then reads the file without an error of its own.
  auto lDown = Loader(false);
  EXPECT_EQ(lDown->GetStoreOfficialPriceGroup("S1"), "PG1");
  EXPECT_TRUE(lDown->ErrorOnLoadFromMorbelin());
  EXPECT_FALSE(lDown->ErrorOnLoadFromCacheFiles());
  EXPECT_EQ(fMessages.Containing("Attempt").size(), 1u);
  EXPECT_TRUE(fMessages.Has("I GetStoreOfficialPriceGroup [S1] FOUND => PriceGroupCode [PG1]"));

  fMessages.fLines.clear();
  // With cache files switched on, the loader goes to the file at once and never asks the platform.
  // S9 has no file, so its language is empty and only the cache error is set; the platform error
  // stays false because no call was made.
  auto lCached = Loader(true);
  EXPECT_EQ(lCached->GetStoreLanguage("S1"), "it");
  EXPECT_EQ(lCached->GetStoreLanguage("S9"), "");
  EXPECT_TRUE(lCached->ErrorOnLoadFromCacheFiles());
  EXPECT_FALSE(lCached->ErrorOnLoadFromMorbelin());
  // The full list in order, so that a line too many, such as one from a platform attempt, would
  // fail the test too.
  EXPECT_EQ(fMessages.fLines, (std::vector<std::string>{
                                  "I GetStoreLanguage [S1] UseCacheFiles = [1]",
                                  "I GetStoreLanguage [S1] Try search for the cache file [kStore_Languages-S1.txt]",
                                  "I GetStoreLanguage [S1] FOUND => Language Code [it]",
                                  "I GetStoreLanguage [S1] lDataFromCacheFile [1] lDataFromMorbelin [0]",
                                  "I GetStoreLanguage [S9] UseCacheFiles = [1]",
                                  "I GetStoreLanguage [S9] Try search for the cache file [kStore_Languages-S9.txt]",
                                  "E GetStoreLanguage [S9] NOT FOUND",
                                  "I GetStoreLanguage [S9] lDataFromCacheFile [0] lDataFromMorbelin [0]",
                              }));
}

// Four threads use one loader for cluster, price and usage look-ups at the same time. Each round
// compares with a known answer, so results mixed up between threads would be counted as wrong.
TEST_F(PlatformLookupsSimTest, ConcurrentTransactionsShareTheLoader) {
  // With both handlers empty, the threads do not call back into the fixture's single message
  // collector.
  fLoader->OnError = nullptr;
  fLoader->OnInfoMessage = nullptr;
  kDynamicCluster lGold;
  lGold.fId = "lcc-1";
  lGold.fCode = "GOLD";
  lGold.fFilterType = tkClusterFilterType::cft_filter;
  lGold.fFilter = "field(tier) eq('gold')";
  kPromoDefinition lDefinition;
  lDefinition.fCode = "D1";
  lDefinition.fPeriodDateStartFormula = "ms";
  lDefinition.fPeriodDateEndFormula = "ms;m+1";
  // Fetched before the threads start, so that all of them find the price in memory. Otherwise
  // several could ask at the same moment, and the count of one price request at the end would not
  // be certain.
  ASSERT_EQ(fLoader->GetPrice("P1", "PG1"), *Currency::Parse("1.5"));
  // Atomic because all threads add to it; the result is judged once, after they have ended.
  std::atomic<int> lWrong{0};
  std::vector<std::thread> lThreads;
  for (int t = 0; t < 4; ++t) {
    // t is copied because the loop goes on changing it while the thread runs; everything else is
    // shared by reference and outlives the threads thanks to the join below.
    lThreads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        bool lDown = false;
        // Only 0001 is gold. The sum of i and t makes neighbouring threads ask for different
        // customers in the same round: with i = 0, thread 0 asks for 0002 and expects false, while
        // thread 1 asks for 0001 and expects true.
        if (fLoader->IsInDynamicCluster(lGold, (i + t) % 2 ? "0001" : "0002", "S1", lDown) != ((i + t) % 2 == 1))
          ++lWrong;
        if (fLoader->GetPrice("P1", "PG1") != *Currency::Parse("1.5")) ++lWrong;
        if (fLoader->GetPromoDefinitionUsage(lDefinition, {}, "S1", "", "", {}, DateTime(), {}) != 2) ++lWrong;
        if (lDown) ++lWrong;
      }
    });
  }
  for (std::thread& lThread : lThreads) lThread.join();
  EXPECT_EQ(lWrong.load(), 0);
  EXPECT_EQ(fSim->Requests("view name(vwPrice)").size(), 1u);
}

}  // namespace
}  // namespace promoe
