/*
 * Checks the XML report in which the engine describes the data it currently holds: header settings
 * and stores, links, campaigns and promotion definitions. Each test fills the engine through the
 * fixture, calls SaveLoadedData and compares either the whole report or one element cut out of it.
 * Expected texts are mostly run through pugixml first, so they can be laid out freely in the
 * source. The time zone is fixed for the whole fixture because the report contains timestamps.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "catalogue/kDynamicCluster.h"
#include "document/DocumentTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "support/PugixmlText.h"

namespace promoe {
namespace {

using test::Cur;

// A time of day as the catalogue keeps it.
DateTime TimeOfDay(int aHours) { return DateTime(aHours / 24.0); }

// aXml's first element aName, serialized alone; "(no aName)" when there is none.
std::string Element(const std::string& aXml, const char* aName) {
  pugi::xml_document lXml;
  lXml.load_string(aXml.c_str());
  // The XPath "//" searches at any depth, and select_node gives the first match in document order.
  const pugi::xpath_node lFound = lXml.select_node((std::string("//") + aName).c_str());
  // Returns a readable text for a missing element, so a failed comparison shows which element was
  // absent.
  if (!lFound) return std::string("(no ") + aName + ")";
  pugi::xml_document lAlone;
  // Copies the element with its whole subtree into a document of its own, so that its surroundings
  // do not appear in the text.
  lAlone.append_copy(lFound.node());
  return test::PugixmlText(lAlone);
}

// By default pugixml drops text nodes made up of white space, so line breaks and indentation
// between the elements of a literal vanish. Text inside an element is kept.
std::string Compact(const std::string& aText) {
  pugi::xml_document lXml;
  lXml.load_string(aText.c_str());
  return test::PugixmlText(lXml);
}

class LoadedData : public test::EngineFixture {
 protected:
  // Expected times are written with a Z, so the local zone is set to UTC to make the results
  // independent of the machine.
  test::ScopedTimeZone fZone{"UTC0"};
};

// The report must be available after a load that failed, because that is when the settings are
// most needed. It then shows the header and the stores, followed by empty lists.
TEST_F(LoadedData, FailedLoadReportsTheHeaderAndItsStoresWithTheTokenMasked) {
  kPromoLoader& lLoader = fEngine.Loader();
  lLoader.SetServer("https://platform.example");
  lLoader.SetToken("s3cret-bearer-token");
  lLoader.SetEnvironment("prod");
  lLoader.SetLoadOldCampaigns(true);
  lLoader.SetNrPastDaysLoaded(7);
  lLoader.SetNrRetry(2);
  // The fixture brings a campaign of its own, which would otherwise appear in the list expected to
  // be empty.
  fEngine.CampaignList().clear();
  fEngine.AddManagedStore("S1");
  // Added in lower case and expected as S2: store codes appear in upper case in the report.
  fEngine.AddManagedStore("s2");
  ASSERT_FALSE(fEngine.LoadConfig()) << "no link file to load from";

  const std::string lReport = fEngine.SaveLoadedData();
  // The load time differs from run to run, so it is read back from the engine and formatted the
  // same way instead of being written out.
  EXPECT_EQ(lReport, Compact("<LoadedDataDocument><Header><MorbelinHost>https://platform.example</MorbelinHost>"
                             "<MorbelinToken>s3cr\u2026</MorbelinToken><MorbelinEnvironment>prod</MorbelinEnvironment>"
                             "<LoadDateTime>" +
                             FormatIso8601WithLocalOffset(fEngine.LoadDateTime()) +
                             "</LoadDateTime><LoadOldCampaigns>true</LoadOldCampaigns>"
                             "<CumulativeLogicOnBenefit>false</CumulativeLogicOnBenefit>"
                             "<EnablePromoChoices>false</EnablePromoChoices><NrPastDaysLoaded>7</NrPastDaysLoaded>"
                             "<NrRetry>2</NrRetry><ManagedStores><Store><Code>S1</Code><OfficialPriceGroup/></Store>"
                             "<Store><Code>S2</Code><OfficialPriceGroup/></Store></ManagedStores></Header>"
                             "<LinkList/><CampaignList/><PromoDefinitionList/></LoadedDataDocument>"));
  // Searches the entire text, so the full token may not turn up in any other element either.
  EXPECT_EQ(lReport.find("s3cret-bearer-token"), std::string::npos);
}

TEST_F(LoadedData, CampaignsShowTheirCalendarsAndEmptyTimeWindows) {
  struct Case {
    const char* fName;
    DateTime fStartTime;
    DateTime fEndTime;
    const char* fWindow;
  };
  // Times of day are fractions of a day counted from day zero, 1899-12-30, so 8 hours are 8 / 24
  // and appear as 08:00 on that date. An unset time gives an empty element, and start and end are
  // decided separately, as the last row shows.
  const Case kCases[] = {
      {"no daily window", DateTime(), DateTime(), "<ValidityStartTime/><ValidityEndTime/>"},
      {"08:00 to 20:00", TimeOfDay(8), TimeOfDay(20),
       "<ValidityStartTime>1899-12-30T08:00:00.000Z</ValidityStartTime>"
       "<ValidityEndTime>1899-12-30T20:00:00.000Z</ValidityEndTime>"},
      {"from 08:00, no end", TimeOfDay(8), DateTime(),
       "<ValidityStartTime>1899-12-30T08:00:00.000Z</ValidityStartTime><ValidityEndTime/>"},
  };
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    fCampaign->fDescription = "Spring";
    fCampaign->fStartTime = lCase.fStartTime;
    fCampaign->fEndTime = lCase.fEndTime;
    // The campaign is shared by all rows, so both lists are emptied before they are filled;
    // otherwise the second row would report two week days and two delivery ranges.
    fCampaign->fWeekDays = {};
    fCampaign->fWeekDays.push_back({2, TimeOfDay(9), TimeOfDay(12)});
    fCampaign->fDeliveryDateRanges = {};
    fCampaign->fDeliveryDateRanges.push_back({DateTime::EncodeDate(2026, 2, 1), DateTime::EncodeDate(2026, 2, 28)});
    EXPECT_EQ(Element(fEngine.SaveLoadedData(), "Campaign"),
              Compact(std::string("<Campaign><Code>C1</Code><Description>Spring</Description><ValidityDateRanges>"
                                  "<DateRange><StartDate>2026-01-01T00:00:00.000Z</StartDate>"
                                  "<EndDate>2026-12-31T00:00:00.000Z</EndDate></DateRange></ValidityDateRanges>") +
                      lCase.fWindow +
                      "<ValidityWeekDays><Day><DayOfTheWeek>2</DayOfTheWeek>"
                      "<StartTime>1899-12-30T09:00:00.000Z</StartTime><EndTime>1899-12-30T12:00:00.000Z</EndTime>"
                      "</Day></ValidityWeekDays><DeliveryDateRanges><DateRange>"
                      "<StartDate>2026-02-01T00:00:00.000Z</StartDate><EndDate>2026-02-28T00:00:00.000Z</EndDate>"
                      "</DateRange></DeliveryDateRanges><DeliveryStartTime/><DeliveryEndTime/><DeliveryWeekDays/>"
                      "</Campaign>"));
  }
}

// Sets a value in nearly each part of a definition and leaves the others alone, so the expected
// text also fixes how defaults are written: 0 for amounts, false for flags, and an empty element
// for missing codes and clusters.
TEST_F(LoadedData, DefinitionsShowLimitsClustersTriggersAndBenefits) {
  kPromoDefinition& lDefinition = Definition("D1");
  lDefinition.fDescription = "Raffle day";
  lDefinition.fPriority = 30;
  // The group is the first value and the code the second, although the report writes Promo_Code
  // before PromoGroup_Code.
  lDefinition.fCumulateExceptions.push_back({"G1", ""});
  // Enum values have report words of their own: condition_or becomes OR, operator_add becomes ADD,
  // and the benefit target Transaction becomes WholeTransaction.
  lDefinition.fTriggerComponentsCondition = tkPromoTriggerCondition::condition_or;
  lDefinition.fRecursiveCountOperator = tkPromoRecursiveCountOperator::operator_add;
  lDefinition.fPeriodUsageLimit = 3;
  lDefinition.fPeriodDateStartFormula = "ms";
  lDefinition.fPeriodUsageLimitTarget = tkPromoUsageLimitTarget::loyaltycustomer;
  // Store codes arrive in quotes as in a query text. The report drops the quotes and uses upper
  // case, so 's-1' becomes S-1 and 'o''hare', with its doubled quote, becomes OHARE.
  lDefinition.fPeriodUsageLimitStores = {"'s-1'", "'o''hare'"};
  lDefinition.fLoyaltyCustomers_Cluster_Code = "VIP";
  auto lCluster = std::make_unique<kDynamicCluster>();  // read from its cache file: no code of its own
  lCluster->fFilterType = tkClusterFilterType::cft_filter;
  lCluster->fFilter = "field(tier) eq('gold')";
  // The cluster carries no code, so the VIP in the report has to come from the definition or from
  // this key.
  fEngine.LoyaltyCustomerClusters()["VIP"] = std::move(lCluster);
  ProductCluster("FEW", {"P1", "P2"});
  kPromoTrigger& lTrigger = QuantityTrigger(lDefinition, "2.5");
  lTrigger.fProductCluster_Code = "FEW";
  lTrigger.fIgnoreInCumulativeLogic = true;
  kPromoBenefit& lBenefit = lDefinition.fBenefitList.emplace_back();
  lBenefit.fType = tkPromoBenefitType::RaffleTicket;
  lBenefit.fTarget = tkPromoBenefitTarget::Transaction;
  lBenefit.fSelectRule = tkPromoSelectRule::Excluded;
  // A cluster code that is not loaded must give an empty Products element and not stop the report.
  lBenefit.fTargetProductCluster_Code = "NOT-LOADED";
  lBenefit.fNrItems = Cur("1");
  fEngine.LinkList().push_back({fCampaign, &lDefinition, "POS", nullptr});
  const std::vector<std::string> lStores{"s1", "S2"};
  // The link keeps a bare pointer to the store list, so the local vector has to live until the
  // report has been written. Here too s1 is reported as S1.
  fEngine.LinkList().back().fStores = &lStores;

  const std::string lReport = fEngine.SaveLoadedData();
  // Compared without Compact, so this also fixes that the serialized text has no line breaks
  // between elements.
  EXPECT_EQ(Element(lReport, "LinkList"),
            "<LinkList><Link><Campaign>C1</Campaign><Definition>D1</Definition><Channel>POS</Channel>"
            "<Stores><Code>S1</Code><Code>S2</Code></Stores></Link></LinkList>");
  EXPECT_EQ(Element(lReport, "PromoDefinition"), Compact(R"(
<PromoDefinition>
  <Code>D1</Code><Description>Raffle day</Description><PromoType>Recursive</PromoType><Priority>30</Priority>
  <Enabled>true</Enabled><CumulateWithOtherPromos>false</CumulateWithOtherPromos>
  <StrictlyNotCumulative>false</StrictlyNotCumulative><AvailableToSuspendedCustomers>false</AvailableToSuspendedCustomers>
  <ExcludePromoItems>false</ExcludePromoItems>
  <CumulateExceptions><Exception><Promo_Code/><PromoGroup_Code>G1</PromoGroup_Code></Exception></CumulateExceptions>
  <TriggerComponentsCondition>OR</TriggerComponentsCondition><RecursiveCountOperator>ADD</RecursiveCountOperator>
  <PeriodUsageLimit>3</PeriodUsageLimit><PeriodDateStartFormula>ms</PeriodDateStartFormula><PeriodDateEndFormula/>
  <PeriodUsageLimitTarget>loyaltycustomer</PeriodUsageLimitTarget><PeriodUsageLimitPromoDefinitions/>
  <PeriodUsageLimitStores><Code>S-1</Code><Code>OHARE</Code></PeriodUsageLimitStores>
  <Customers_Cluster/>
  <LoyaltyCustomers_Cluster><Cluster_Code>VIP</Cluster_Code><FilterType>FILTER</FilterType>
    <Filter>field(tier) eq('gold')</Filter></LoyaltyCustomers_Cluster>
  <TriggerList><Trigger><Type>OnProductQuantity</Type><SelectRule>Included</SelectRule>
    <ProductsQuantity>2.5</ProductsQuantity><ProductsAmount>0</ProductsAmount>
    <Products><Code>P1</Code><Code>P2</Code></Products><QuantityOnSameProduct>false</QuantityOnSameProduct>
    <IgnoreInRecursiveCount>false</IgnoreInRecursiveCount><IgnoreInCumulativeLogic>true</IgnoreInCumulativeLogic>
  </Trigger></TriggerList>
  <BenefitList><Benefit><Type>RaffleTicket</Type><Target>WholeTransaction</Target><SelectRule>Excluded</SelectRule>
    <Products/><Percentage>0</Percentage><Amount>0</Amount><NrItems>1</NrItems><PriceGroup_Code/>
  </Benefit></BenefitList>
</PromoDefinition>)"));
}

// Large clusters are cut to keep the report small. The rows stand on both sides of the boundary:
// 20 and 21 products are listed in full, 30 are cut to the first 21.
TEST_F(LoadedData, ProductListsShowAtMostTwentyOneCodes) {
  struct Case {
    const char* fName;
    size_t fProducts;
    size_t fListed;
  };
  const Case kCases[] = {{"30 products", 30, 21}, {"21 products", 21, 21}, {"20 products", 20, 20}};
  for (const Case& lCase : kCases) {
    SCOPED_TRACE(lCase.fName);
    std::vector<std::string> lProducts;
    // Counting from 100 gives all codes three digits, so sorting them as text agrees with sorting
    // by number. With P1 to P30, P10 would come before P2.
    for (size_t i = 1; i <= lCase.fProducts; ++i) lProducts.push_back("P" + std::to_string(100 + i));
    ProductCluster("BIG", lProducts);
    QuantityTrigger(Definition("D1"), "1").fProductCluster_Code = "BIG";

    pugi::xml_document lXml;
    ASSERT_TRUE(lXml.load_string(fEngine.SaveLoadedData().c_str()));
    // Counts codes over the whole report, so the expected size holds only if the trigger of the
    // previous row is gone and one trigger is left.
    const pugi::xpath_node_set lCodes = lXml.select_nodes("//Trigger/Products/Code");
    // Stops the test on a wrong size, because the last code is then read by its index.
    ASSERT_EQ(lCodes.size(), lCase.fListed);
    EXPECT_STREQ(lCodes.first().node().text().get(), "P101");
    // For 30 products the last listed code is P121, which shows that the list is cut at the end
    // and not thinned out.
    EXPECT_EQ(std::string(lCodes[lCase.fListed - 1].node().text().get()), "P" + std::to_string(100 + lCase.fListed));
  }
}

}  // namespace
}  // namespace promoe
