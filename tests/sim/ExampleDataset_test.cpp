/*
 * Asks the simulator, in process and without a socket, for the sample dataset's promotions and
 * checks that the sample holds together. Get asks a data resource, Records posts a view, and
 * ClusterCodes builds on Records to turn a cluster code into the codes of its members. The first
 * test follows each link to its campaign, definition, translations and stores. The second reads
 * the loaded records directly and checks their types and texts, and the last two compare exact
 * answers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "PlatformSimulator.h"
#include "QueryEvaluator.h"
#include "QueryParser.h"
#include "UrlEncode.h"
#include "ValueCompare.h"

namespace promoe::sim {
namespace {

// The sample dataset of examples/platform, asked what the library asks while it loads a catalogue.
class ExampleDatasetTest : public ::testing::Test {
 protected:
  // PROMOE_EXAMPLES names the directory that holds platform, not platform itself. When it is unset
  // the path is relative, so the test must run in the directory that contains examples.
  static std::filesystem::path Directory() {
    const char* lExamples = std::getenv("PROMOE_EXAMPLES");
    return std::filesystem::path(lExamples ? lExamples : "examples") / "platform";
  }
  // aRest is glued straight to the class name, so it brings its own / or ? and an already encoded
  // filter. A status other than 200 is reported but does not stop the test: the body is still
  // parsed and returned.
  nlohmann::json Get(const std::string& aClass, const std::string& aRest) {
    const SimResponse lResponse =
        fSimulator.Handle({"GET", "/demo/api/data/" + aClass + aRest, "Bearer sim-token", ""});
    EXPECT_EQ(lResponse.fStatus, 200) << aClass << aRest << " " << lResponse.fBody;
    return nlohmann::json::parse(lResponse.fBody);
  }
  nlohmann::json Records(const std::string& aView) {
    const SimResponse lResponse = fSimulator.Handle(
        {"POST", "/demo/v2.0/execservice.vcmd?commands=" + UrlEncode("processcustomview maxrecord(1000000)"),
         "Bearer sim-token", aView});
    const auto lAnswer = nlohmann::json::parse(lResponse.fBody);
    // A refused view also comes with HTTP status 200, so the outcome is read from success.
    EXPECT_EQ(lAnswer["success"], true) << aView << "\n" << lResponse.fBody;
    return lAnswer["data"]["records"];
  }
  // The inner view yields the ParentId of each date range that ends at or after aNow, and the
  // outer filter keeps the links whose campaign is among them. Start dates are not looked at,
  // which lets campaigns to come through. aNow stands unquoted inside ge.
  std::string LinksView(const std::string& aNow) {
    return "view name(vkPromoLink) class(kPromoLink) filter(field(campaign) in(view class(kPromoCampaign_DateRanges) "
           "reference(ParentId) filter(field(DateRange.EndDate) ge(" +
           aNow +
           "))))\r\n"
           "viewcolumn name(promocampaign) reference(campaign.code)\r\n"
           "viewcolumn name(promodefinition) reference(definition.code)\r\n"
           "viewcolumn name(channel) reference(saleschannel.code)\r\n"
           "viewcolumn name(storecluster) reference(storecluster.code)";
  }
  // Works in two steps: one view finds the cluster record by its code, a second one, built from
  // that record, lists the members in the order of the answer. An unknown or doubled code gives an
  // empty vector besides the failed expectation.
  std::vector<std::string> ClusterCodes(const std::string& aClass, const std::string& aCode) {
    const auto lCluster =
        Records("view name(vk" + aClass + "_Cluster) class(" + aClass + "_C) filter(field(code) eq('" + aCode +
                "'))\r\nviewcolumn name(id) reference(id)\r\n"
                "viewcolumn name(type) reference(decode(filtertype))\r\nviewcolumn name(filter) reference(filter)");
    EXPECT_EQ(lCluster.size(), 1u) << aClass << " " << aCode;
    if (lCluster.size() != 1) return {};
    // A list cluster's rows are list entries that lead to the member; a filter cluster's are the members.
    const bool lList = lCluster[0]["type"] == "List";
    EXPECT_TRUE(lList || lCluster[0]["type"] == "Filter") << aClass << " " << aCode;
    // For kProduct a list cluster is read from kProduct_C_ObjectList_L by the cluster's id, and
    // childid.Code steps from the entry to the product. A filter cluster's stored text is pasted
    // into a view over kProduct, so it must be a valid filter there.
    const std::string lObjects = lList ? "view name(vk" + aClass + "_Objs) class(" + aClass +
                                             "_C_ObjectList_L) filter(field(parentid) eq('" +
                                             lCluster[0]["id"].get<std::string>() +
                                             "'))\r\nviewcolumn name(Id) reference(childid)\r\n"
                                             "viewcolumn name(Code) reference(childid.Code)"
                                       : "view name(vk" + aClass + "_Objs) class(" + aClass + ") filter(" +
                                             lCluster[0]["filter"].get<std::string>() +
                                             ")\r\nviewcolumn name(Id) reference(Id)\r\n"
                                             "viewcolumn name(Code) reference(Code)";
    std::vector<std::string> lCodes;
    for (const auto& lRow : Records(lObjects)) {
      EXPECT_TRUE(lRow["Code"].is_string()) << aClass << " " << aCode << " " << lRow;
      if (lRow["Code"].is_string()) lCodes.push_back(lRow["Code"].get<std::string>());
    }
    return lCodes;
  }

  // Must stay declared before fSimulator: members are initialised in this order and the simulator
  // takes fData. gtest builds a new fixture for each test, so the dataset is loaded anew each
  // time.
  std::shared_ptr<const Dataset> fData = Dataset::Load(Directory());
  PlatformSimulator fSimulator{fData, Directory(), "sim-token"};
};

TEST_F(ExampleDatasetTest, EveryLinkLeadsToItsCampaignDefinitionTranslationsAndStores) {
  const auto lLinks = Records(LinksView("2026-12-14T12:00:00.000Z"));
  // Keeps the loop below from passing on an empty answer, yet leaves room for more links in the
  // sample.
  ASSERT_GE(lLinks.size(), 30u);
  std::set<std::string> lCampaigns;
  for (const auto& lLink : lLinks) {
    const std::string lCampaign = lLink["promocampaign"];
    const std::string lDefinition = lLink["promodefinition"];
    SCOPED_TRACE(lCampaign + " / " + lDefinition);
    lCampaigns.insert(lCampaign);
    EXPECT_EQ(Get("kPromoCampaign", "/" + lCampaign)["code"], lCampaign);
    // showids=true brings the ids that the benefit query below needs. The filter goes through
    // patentid, which the next test expects to equal the definition's own id, so the code leads to
    // the definition itself.
    const auto lDefinitions = Get(
        "kPromoDefinition", "?filter=" + UrlEncode("field(patentid.code) eq('" + lDefinition + "')") + "&showids=true");
    ASSERT_EQ(lDefinitions.size(), 1u);
    EXPECT_FALSE(lDefinitions[0]["triggers"].empty());
    ASSERT_FALSE(lDefinitions[0]["benefits"].empty());
    for (const auto& lBenefit : lDefinitions[0]["benefits"]) {
      ASSERT_TRUE(lBenefit["id"].is_string());
      // A benefit without translations gives an empty array, which passes: the class, the filter
      // and the shape of the answer are what is checked, as in the two translation queries below.
      EXPECT_TRUE(Get("kPromoDefinition_Benefits_D",
                      "?filter=" + UrlEncode("field(ParentId) eq('" + lBenefit["id"].get<std::string>() + "')"))
                      .is_array());
    }
    EXPECT_TRUE(
        Get("kPromoCampaign_D", "?filter=" + UrlEncode("field(ParentId.Code) eq('" + lCampaign + "')")).is_array());
    EXPECT_TRUE(
        Get("kPromoDefinition_D", "?filter=" + UrlEncode("field(ParentId.Code) eq('" + lDefinition + "')")).is_array());
    EXPECT_FALSE(ClusterCodes("kStore", lLink["storecluster"]).empty());
  }
  EXPECT_EQ(lCampaigns.count("CMP-SUMMER26"), 0u) << "ended campaigns are not linked";
  EXPECT_EQ(lCampaigns.count("CMP-NEWYEAR99"), 1u) << "campaigns to come are linked";
  // The filter looks at end dates alone, so an earlier date can only add links: the extra one
  // belongs to a campaign that ends between 1 July and 14 December 2026.
  EXPECT_EQ(Records(LinksView("2026-07-01T12:00:00.000Z")).size(), lLinks.size() + 1);
  // The running campaigns are open-ended: years later the sample still sells the same promotions.
  EXPECT_EQ(Records(LinksView("2031-06-01T12:00:00.000Z")).size(), lLinks.size());
  EXPECT_EQ(Get("kPromoCampaign_D", "?filter=" + UrlEncode("field(ParentId.Code) eq('CMP-EVERYDAY')")).size(), 2u);
  EXPECT_EQ(Get("kPromoDefinition_D", "?filter=" + UrlEncode("field(ParentId.Code) eq('WELCOME-10')")).size(), 2u);
}

// Checks in both directions: each type found must be a known one, and the sets gathered on the way
// must equal the known sets at the end. A type added to the lists below therefore also needs a
// sample definition that uses it.
TEST_F(ExampleDatasetTest, DefinitionsUseEveryTriggerAndBenefitTypeWithValidTexts) {
  const std::set<std::string> kTriggerTypes = {"onproductquantity", "onproductamount", "oncoupontype", "onpaymenttype"};
  const std::set<std::string> kBenefitTypes = {"discountpercentage",
                                               "discountamount",
                                               "fixedunitprice",
                                               "globalamount",
                                               "discountpercentageonlessexpensive",
                                               "discountpercentageonmostexpensive",
                                               "discountamountonlessexpensive",
                                               "discountamountonmostexpensive",
                                               "discountamountoneachline",
                                               "fixedunitpriceonlessexpensive",
                                               "fixedunitpriceonmostexpensive",
                                               "applypricelist",
                                               "loyaltypoints",
                                               "loyaltypointsmultiplier",
                                               "coupon",
                                               "message",
                                               "raffleticket"};
  const std::map<std::string, std::set<std::string>> kDefinitionTexts = {
      {"promotype", {"recursive", "notrecursive"}},
      {"periodusagelimittarget", {"", "store", "loyaltycustomer", "customer"}},
      {"triggerscondition", {"and", "or"}},
      {"recursivecountoperator", {"min", "max", "add"}}};
  // Unlike the definition texts above, these keys may be missing from a benefit and are then
  // skipped. An empty rounding_roundingtype is allowed, an empty target is not.
  const std::map<std::string, std::set<std::string>> kBenefitTexts = {
      {"target", {"transaction", "triggers", "other"}},
      {"selectrule", {"included", "excluded"}},
      {"discountsplittype", {"onlyonbenefitlines", "onlyontriggerlines", "bothontriggerandbenefitlines"}},
      {"rounding_roundingtype", {"ceil", "floor", ""}}};

  std::set<std::string> lTriggerTypes, lBenefitTypes;
  const std::vector<Record>* lDefinitions = fData->FindClass("kPromoDefinition");
  ASSERT_TRUE(lDefinitions);
  for (const Record& lRecord : *lDefinitions) {
    const auto& lDefinition = lRecord.fData;
    SCOPED_TRACE(lDefinition["code"].get<std::string>());
    EXPECT_EQ(lDefinition["patentid"], lDefinition["id"]);
    for (const auto& [lKey, lTexts] : kDefinitionTexts) EXPECT_EQ(lTexts.count(lDefinition[lKey]), 1u) << lKey;
    for (const auto& lTrigger : lDefinition["triggers"]) {
      lTriggerTypes.insert(lTrigger["type"].get<std::string>());
      EXPECT_EQ(kTriggerTypes.count(lTrigger["type"]), 1u);
      // Converting a JSON null to std::string throws, so a trigger that has no cluster must hold
      // an empty text here.
      const std::string lCluster = lTrigger["productcluster_code"];
      const bool lOnProducts = lTrigger["type"] == "onproductquantity" || lTrigger["type"] == "onproductamount";
      // A product trigger without a cluster is met by no line: its promotion could never apply.
      EXPECT_TRUE(!lOnProducts || !lCluster.empty()) << lTrigger["type"];
      if (!lCluster.empty()) {
        EXPECT_FALSE(ClusterCodes("kProduct", lCluster).empty()) << lCluster;
      }
    }
    for (const auto& lBenefit : lDefinition["benefits"]) {
      lBenefitTypes.insert(lBenefit["type"].get<std::string>());
      EXPECT_EQ(kBenefitTypes.count(lBenefit["type"]), 1u);
      for (const auto& [lKey, lTexts] : kBenefitTexts) {
        if (lBenefit.contains(lKey)) {
          EXPECT_EQ(lTexts.count(lBenefit[lKey]), 1u) << lKey;
        }
      }
      const std::string lCluster = lBenefit["targetproductcluster_code"];
      if (!lCluster.empty()) {
        EXPECT_FALSE(ClusterCodes("kProduct", lCluster).empty()) << lCluster;
      }
    }
    for (const char* lKey : {"loyaltycustomers_code", "customers_code"}) {
      const std::string lCluster = lDefinition[lKey];
      if (lCluster.empty()) continue;
      // Comparing lKey itself with the literal would compare pointers, hence the std::string.
      const std::string lClass = std::string(lKey) == "customers_code" ? "kCustomer_C" : "kLoyaltyCustomer_C";
      EXPECT_EQ(Records("view name(vkDynamicCluster) class(" + lClass + ") filter(field(code) eq('" + lCluster +
                        "'))\r\n"
                        "viewcolumn name(id) reference(id)\r\nviewcolumn name(filtertype) reference(filtertype)\r\n"
                        "viewcolumn name(filter) reference(filter)")
                    .size(),
                1u)
          << lCluster;
      // ClusterCodes adds _C itself, so it is cut off here: the 11 characters of kCustomer_C
      // become the first 9, kCustomer.
      EXPECT_FALSE(ClusterCodes(lClass.substr(0, lClass.size() - 2), lCluster).empty()) << lCluster;
    }
  }
  EXPECT_EQ(lTriggerTypes, kTriggerTypes);
  EXPECT_EQ(lBenefitTypes, kBenefitTypes);
}

TEST_F(ExampleDatasetTest, ListAndFilterClustersGiveTheirMembersCodes) {
  // The vectors are compared with their order, so the order in which members are answered counts:
  // the APPAREL list is not sorted by code.
  EXPECT_EQ(ClusterCodes("kStore", "ALL-STORES"), (std::vector<std::string>{"S001", "S002", "S003"}));
  EXPECT_EQ(ClusterCodes("kStore", "PHYSICAL"), (std::vector<std::string>{"S001", "S002"}));
  EXPECT_EQ(ClusterCodes("kProduct", "APPAREL"),
            (std::vector<std::string>{"TSH-0451-M", "TSH-0451-L", "JNS-0990-32", "SHO-1200-42"}));
}

TEST_F(ExampleDatasetTest, StoreLookUpsAndPricesAnswer) {
  // The doubled blanks belong to the request, so the parser has to accept them. Language.Code
  // steps from the store to its language.
  EXPECT_EQ(Records("view  name(vStore_Language) class(kStore)  filter(field(Code) eq('S002'))\r\n"
                    "viewcolumn name(LanguageCode) reference(Language.Code)"),
            nlohmann::json::parse(R"([{"LanguageCode": "fr"}])"));
  // Gives the price group of the first row, by ascending Sequence, among the store's rows whose
  // calendar bounds pass. Each bound passes either by its nu('') test or by its comparison with
  // aToday. The [0] at the end needs at least one such row.
  const auto lPriceGroup = [&](const std::string& aStore, const std::string& aToday) {
    const std::string lStart = "field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.StartDate)";
    const std::string lEnd = "field([Calendar][PriceCalendarType]@kPriceCalendar.ValidityPeriod.EndDate)";
    return Records("view  name(vStore_OfficialPrices) class(kStore_OfficialPrices) filter(field(ParentId.Code) eq('" +
                   aStore + "') and(" + lStart + " nu('') or(" + lStart + " le(" + aToday + "))) and(" + lEnd +
                   " nu('') or(" + lEnd + " ge(" + aToday +
                   ")))) order(field(Sequence) direction(asc))\r\nviewcolumn name(Sequence) reference(Sequence)\r\n"
                   "viewcolumn name(PriceGroupCode) reference(PriceGroup.Code)\r\n"
                   "viewcolumn name(StoreCode) reference(ParentId.Code)")[0]["PriceGroupCode"];
  };
  EXPECT_EQ(lPriceGroup("S002", "2026-12-14T00:00:00.000Z"), "PG-RETAIL");
  EXPECT_EQ(lPriceGroup("S002", "2026-07-14T00:00:00.000Z"), "PG-SUMMER");
  EXPECT_EQ(lPriceGroup("S001", "2026-07-14T00:00:00.000Z"), "PG-RETAIL");
  // The filter on PG-MEMBER leaves one of the price groups that the starred class brings in. The
  // price comes from a function call in the column's reference and is answered as a number, not as
  // text.
  EXPECT_EQ(
      Records("view name(vwPrice) class(kProduct) filter(field(code) eq('500120') and(field(*kSalesPriceGroup.Code) "
              "eq('PG-MEMBER')))\r\nviewcolumn name(code) reference(code) \r\nviewcolumn name(PriceGroup) "
              "reference(*kSalesPriceGroup.Code) key(true) \r\nviewcolumn name(price) "
              "reference(dbo.kfn_GetPriceValue(Id,GetDate(),*kSalesPriceGroup.Id))"),
      nlohmann::json::parse(R"([{"code": "500120", "PriceGroup": "PG-MEMBER", "price": 7.64}])"));
}

}  // namespace
}  // namespace promoe::sim
