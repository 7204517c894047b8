/*
 * Generates a promotion dataset as JSON files, one per record class, in which records refer to
 * each other by id or code strings. Values come from the record's index through modulo cycles, so
 * the same stores and shape give the same data. WriteSyntheticCatalogue first reduces the stores
 * to their distinct candidate counts, which become the store clusters and fix the number of
 * definitions. It then builds each table in memory and writes them at the end. Ids are composed
 * separately in each table, so a changed prefix or number format must change everywhere it is
 * referred to.
 */
#include "SyntheticCatalogue.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace promoe::bench {

namespace {

using nlohmann::json;

constexpr int kCampaigns = 10;
constexpr int kPriorityLevels = 25;

// Benefit types whose calculators work on the document alone; the raffle ticket and the price list
// ask the platform during the evaluation and would measure the network instead of the engine.
constexpr const char* kBenefitTypes[] = {
    "discountpercentage",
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
    "loyaltypoints",
    "loyaltypointsmultiplier",
    "coupon",
    "message",
};
// Taken from the array itself, so a type added to or removed from the list changes the cycle in
// Benefit without a second edit.
constexpr int kBenefitTypeCount = sizeof kBenefitTypes / sizeof kBenefitTypes[0];

// Pads to five digits, so 7 with "def-" gives "def-00007"; snprintf cuts anything beyond the 31
// characters that fit, which the short prefixes used here stay well under.
std::string Numbered(const char* aPrefix, int aNumber) {
  char lText[32];
  std::snprintf(lText, sizeof lText, "%s%05d", aPrefix, aNumber);
  return lText;
}

// Wraps the index and counts from one: with 8 clusters, indexes 0 and 8 both give PC-1. Triggers
// and the cluster table share this function, so the codes they use agree.
std::string ProductClusterCode(int aIndex, const SyntheticShape& aShape) {
  return "PC-" + std::to_string(aIndex % aShape.fProductClusters + 1);
}

// An existing file of that name is overwritten. The stream state is tested once after the output,
// since a failed open leaves it failed as well.
void WriteJson(const std::filesystem::path& aDirectory, const std::string& aClass, const json& aRecords) {
  std::ofstream lOut(aDirectory / (aClass + ".json"));
  lOut << aRecords.dump();
  if (!lOut) throw std::runtime_error("cannot write " + (aDirectory / (aClass + ".json")).string());
}

// The id has to match the ParentId in the date range table and the campaign field of the links,
// both built from the same "cmp-" numbering in WriteSyntheticCatalogue.
json Campaign(int aIndex) {
  return {
      {"id", Numbered("cmp-", aIndex)},
      {"code", Numbered("CMP-", aIndex)},
      {"description", "Bench campaign " + std::to_string(aIndex)},
      {"salespromocampaign_code", Numbered("SPC-", aIndex)},
      {"campaigngroup_code", ""},
      {"dateranges",
       json::array({{{"daterange_startdate", "2000-01-01T00:00:00"}, {"daterange_enddate", "2099-12-31T00:00:00"}}})},
      {"timerange_starttime", ""},
      {"timerange_endtime", ""},
      {"deliverydateranges", json::array()},
      {"deliverytimerange_starttime", ""},
      {"deliverytimerange_endtime", ""},
      {"weekdays", json::array()},
      {"deliveryweekdays", json::array()}};
}

// Starts from a product quantity trigger with neutral values, then overrides the fields its type
// needs. An empty cluster code in the result tells Definition that the trigger is not about
// products.
json Trigger(int aIndex, const SyntheticShape& aShape) {
  json lTrigger = {{"type", "onproductquantity"},
                   {"selectrule", "included"},
                   {"productcluster_code", ProductClusterCode(aIndex, aShape)},
                   {"productsquantity_value", 0},
                   {"productsamount_value", 0},
                   {"quantityonsameproduct", "No"},
                   {"ignoreinrecursivecount", "No"},
                   {"ignoreincumulativelogic", "No"},
                   {"coupontypes", json::array()},
                   {"tendertypes", json::array()}};
  // Six in ten count product quantities, two product amounts, one the payment, one a coupon.
  switch (aIndex % 10) {
    // The amount cycles through 5, 10 and 15: definition 16 has 16 % 3 = 1 and asks for 10.
    case 6:
    case 7:
      lTrigger["type"] = "onproductamount";
      lTrigger["productsamount_value"] = 5 + aIndex % 3 * 5;
      break;
    case 8:
      lTrigger["type"] = "onpaymenttype";
      lTrigger["productcluster_code"] = "";
      lTrigger["tendertypes"] = json::array({{{"tendertype_code", kSyntheticTender}, {"amount_value", 20}}});
      break;
    case 9:
      lTrigger["type"] = "oncoupontype";
      lTrigger["productcluster_code"] = "";
      lTrigger["coupontypes"] = json::array(
          {{{"coupontype_code", kSyntheticCouponType}, {"quantity_value", 1}, {"usetolimitpromousage", "No"}}});
      break;
    default:
      // Even indexes ask for two items and odd ones for three.
      lTrigger["productsquantity_value"] = 2 + aIndex % 2;
      break;
  }
  return lTrigger;
}

json Benefit(int aIndex, const std::string& aDefinitionId, bool aOnProducts) {
  // Halving the index gives neighbours the same benefit type, so definitions 0 and 1 differ in
  // trigger quantity but not in type. The list starts again after 30 definitions. Payment and
  // coupon triggers, at 8 and 9 in each ten, thereby draw on entries 4, 9 and 14 only.
  const std::string lType = kBenefitTypes[(aIndex / 2) % kBenefitTypeCount];
  // A payment or coupon trigger has no product line, so its benefit goes to the whole basket.
  const bool lOnTransaction = !aOnProducts || lType == "globalamount";
  // The percentage cycles through 5, 10, 15 and 20. Searching with rfind from position 0 is a
  // prefix test, so the two longer fixedunitprice types get 0.99 as well; other types start at
  // 0.5.
  json lBenefit = {{"id", aDefinitionId + "-b1"},
                   {"type", lType},
                   {"receiptdescription", "Bench benefit " + std::to_string(aIndex)},
                   {"target", lOnTransaction ? "transaction" : "triggers"},
                   {"targetproductcluster_code", ""},
                   {"selectrule", "included"},
                   {"percentage", 5 + aIndex % 4 * 5},
                   {"amount_value", lType.rfind("fixedunitprice", 0) == 0 ? 0.99 : 0.5},
                   {"discountreasoncode_code", ""},
                   {"pricegroup_code", ""},
                   {"loyaltyprogram_code", "PRG-BENCH"},
                   {"loyaltypoints", 10},
                   {"loyaltypointsamountstep_value", lType == "loyaltypoints" ? 10 : 0},
                   {"loyaltypointsmultiplier", 2},
                   {"loyaltytransactionreasoncode_code", "LTR-BENCH"},
                   {"coupongenerationrule_code", lType == "coupon" ? "CGR-BENCH" : ""},
                   {"couponrule_code", ""},
                   {"message_code", lType == "message" ? "MSG-BENCH" : ""},
                   {"contest_code", ""},
                   {"nrtickets", 0},
                   {"atleastoneticketavailable", "No"},
                   {"receiptcomment_code", ""},
                   {"raffle_code", ""},
                   {"nritems", 1},
                   {"groupbytriggerlinesproduct", "No"},
                   {"applybestproductsgroupingforcustomer", "No"},
                   {"splitdiscountamountrecursively", "No"},
                   {"returnrequest", "No"},
                   {"discountsplittype", lType == "globalamount" ? "onlyontriggerlines" : "onlyonbenefitlines"}};
  // Replaces the 0.5 set above, because this type's amount is applied to the whole basket and not
  // per item.
  if (lType == "globalamount") lBenefit["amount_value"] = 2;
  return lBenefit;
}

// The cycles of 3, 13 and 25 overlap differently from one definition to the next. Definition 26,
// for example, is not recursive, has priority 990 and does not cumulate; in the default shape its
// trigger asks for an amount of 15 on PC-3, and its benefit is a coupon.
json Definition(int aIndex, const SyntheticShape& aShape) {
  const std::string lId = Numbered("def-", aIndex);
  // Built before the benefit, whose target depends on whether this trigger names a product
  // cluster.
  const json lTrigger = Trigger(aIndex, aShape);
  const bool lOnProducts = lTrigger["productcluster_code"] != "";
  return {{"id", lId},
          {"patentid", lId},
          {"code", Numbered("BD-", aIndex)},
          {"description", "Bench definition " + std::to_string(aIndex)},
          {"salespromo_code", Numbered("SP-", aIndex)},
          {"receiptdescription", "Bench " + std::to_string(aIndex)},
          {"promotype", aIndex % 3 == 0 ? "recursive" : "notrecursive"},
          {"receiptdescriptiontranslatable", ""},
          {"group_code", ""},
          {"priority", 1000 - aIndex % kPriorityLevels * 10},
          {"enabled", "Yes"},
          {"transactionusagelimit", 0},
          {"periodusagelimit", 0},
          {"periodusagelimittarget", ""},
          {"periodusagelimitondeliverydate", "No"},
          {"triggerscondition", "and"},
          {"recursivecountoperator", "min"},
          {"availabletosuspendedcustomers", ""},
          {"excludepromoitems", "No"},
          {"forcepromochoice", "No"},
          {"periodusagelimitpromodefinitions", json::array()},
          {"periodusagelimitstores", json::array()},
          {"perioddatestartformula", ""},
          {"perioddateendformula", ""},
          {"cumulatewithotherpromos", aIndex % 13 == 0 ? "No" : "Yes"},
          {"strictlynotcumulative", "No"},
          {"cleantriggersnotinvolved", "No"},
          {"loyaltycustomers_code", ""},
          {"customers_code", ""},
          {"usagelimitrule_code", ""},
          {"cumulateexceptions", json::array()},
          {"triggers", json::array({lTrigger})},
          {"benefits", json::array({Benefit(aIndex, lId, lOnProducts)})}};
}

}  // namespace

// Baskets longer than the product range repeat articles: with 40 products, indexes 0 and 40 both
// give P00000.
std::string SyntheticProductCode(int aIndex, const SyntheticShape& aShape) {
  return Numbered("P", aIndex % aShape.fProducts);
}

// Three digits are a minimum width, so 5000 becomes S5000 and is not cut.
std::string SyntheticStoreCode(int aCandidates) {
  char lText[32];
  std::snprintf(lText, sizeof lText, "S%03d", aCandidates);
  return lText;
}

void WriteSyntheticCatalogue(const std::filesystem::path& aDirectory, const std::vector<SyntheticStore>& aStores,
                             const SyntheticShape& aShape) {
  std::filesystem::create_directories(aDirectory);

  // One store cluster per distinct candidate count: cluster k holds every store that sees at least
  // that many, and definition i is linked to the first cluster whose count exceeds i.
  const std::set<int> lThresholds = [&aStores] {
    // The set drops duplicates, so stores with equal counts share a cluster, and its ascending
    // order is what rbegin and upper_bound rely on below.
    std::set<int> lCounts;
    for (const SyntheticStore& lStore : aStores) lCounts.insert(lStore.fCandidates);
    return lCounts;
  }();
  json lStores = json::array(), lStoreClusters = json::array(), lStoreMembers = json::array();
  for (const SyntheticStore& lStore : aStores)
    lStores.push_back({{"id", "st-" + lStore.fCode}, {"code", lStore.fCode}, {"Language", "lang-en"}});
  for (int lThreshold : lThresholds) {
    const std::string lCluster = "sc-" + std::to_string(lThreshold);
    lStoreClusters.push_back(
        {{"id", lCluster}, {"code", "SC-" + std::to_string(lThreshold)}, {"filtertype", 1}, {"filter", nullptr}});
    // Clusters nest: with stores of 50 and 200 candidates, sc-50 holds both and sc-200 only the
    // larger one.
    for (const SyntheticStore& lStore : aStores)
      if (lStore.fCandidates >= lThreshold)
        lStoreMembers.push_back(
            {{"id", lCluster + "-" + lStore.fCode}, {"parentid", lCluster}, {"childid", "st-" + lStore.fCode}});
  }

  json lProducts = json::array(), lProductClusters = json::array(), lProductMembers = json::array();
  // Both forms of the name are needed: membership rows point to the id, while triggers use the
  // code.
  for (int i = 0; i < aShape.fProductClusters; ++i)
    lProductClusters.push_back({{"id", "pc-" + std::to_string(i + 1)},
                                {"code", ProductClusterCode(i, aShape)},
                                {"filtertype", 1},
                                {"filter", nullptr}});
  // Spreads a product's clusters evenly: 90 / 3 gives a step of 30, so product 5 joins pc-6, pc-36
  // and pc-66. The memberships must number at least 1, being the divisor, and at most the cluster
  // count, or the step becomes 0 and they all name one cluster.
  const int lClusterStep = aShape.fProductClusters / aShape.fClustersPerProduct;
  for (int i = 0; i < aShape.fProducts; ++i) {
    const std::string lCode = SyntheticProductCode(i, aShape);
    lProducts.push_back({{"id", "prd-" + lCode}, {"code", lCode}, {"description", "Bench article " + lCode}});
    for (int lMembership = 0; lMembership < aShape.fClustersPerProduct; ++lMembership) {
      const int lCluster = (i + lMembership * lClusterStep) % aShape.fProductClusters;
      // Only further memberships get a suffix, which keeps the ids of one product's rows distinct.
      lProductMembers.push_back({{"id", "pcm-" + lCode + (lMembership == 0 ? "" : "-" + std::to_string(lMembership))},
                                 {"parentid", "pc-" + std::to_string(lCluster + 1)},
                                 {"childid", "prd-" + lCode}});
    }
  }

  json lCampaigns = json::array(), lDateRanges = json::array();
  for (int i = 0; i < kCampaigns; ++i) {
    lCampaigns.push_back(Campaign(i));
    lDateRanges.push_back({{"id", Numbered("cmp-dr-", i)},
                           {"ParentId", Numbered("cmp-", i)},
                           {"DateRange", {{"StartDate", "2000-01-01T00:00:00"}, {"EndDate", "2099-12-31T00:00:00"}}}});
  }

  // The largest count covers every store. Without stores the set is empty and has no last element
  // to read, hence the 0.
  const int lDefinitionCount = lThresholds.empty() ? 0 : *lThresholds.rbegin();
  json lDefinitions = json::array(), lLinks = json::array();
  for (int i = 0; i < lDefinitionCount; ++i) {
    lDefinitions.push_back(Definition(i, aShape));
    // Since i stays below the largest count, upper_bound finds a cluster each time. With counts 50
    // and 200, definition 49 goes to sc-50 and definition 50 to sc-200, so the larger store sees
    // all 200 through its two clusters.
    lLinks.push_back({{"id", Numbered("lnk-", i)},
                      {"campaign", Numbered("cmp-", i % kCampaigns)},
                      {"definition", Numbered("def-", i)},
                      {"saleschannel", nullptr},
                      {"storecluster", "sc-" + std::to_string(*lThresholds.upper_bound(i))}});
  }

  // Names the filtertype codes; both cluster tables above use 1, the list kind, with explicit
  // member rows and a null filter.
  WriteJson(aDirectory, "_decode", {{"filtertype", {{"1", "List"}, {"2", "Filter"}}}});
  WriteJson(aDirectory, "kStore", lStores);
  WriteJson(aDirectory, "kStore_C", lStoreClusters);
  WriteJson(aDirectory, "kStore_C_ObjectList_L", lStoreMembers);
  WriteJson(aDirectory, "kLanguage", json::array({{{"id", "lang-en"}, {"code", "en"}}}));
  WriteJson(aDirectory, "kSalesChannel", json::array({{{"id", "ch-store"}, {"code", "STORE"}}}));
  WriteJson(aDirectory, "kSalesPriceGroup", json::array({{{"id", "pg-retail"}, {"code", "PG-RETAIL"}}}));
  // One row per store, tied to the single price group written just above.
  json lOfficialPrices = json::array();
  for (const SyntheticStore& lStore : aStores)
    lOfficialPrices.push_back({{"id", "op-" + lStore.fCode},
                               {"ParentId", "st-" + lStore.fCode},
                               {"Sequence", 1},
                               {"PriceGroup", "pg-retail"},
                               {"Calendar", nullptr}});
  WriteJson(aDirectory, "kStore_OfficialPrices", lOfficialPrices);
  WriteJson(aDirectory, "kProduct", lProducts);
  WriteJson(aDirectory, "kProduct_C", lProductClusters);
  WriteJson(aDirectory, "kProduct_C_ObjectList_L", lProductMembers);
  WriteJson(aDirectory, "kPromoCampaign", lCampaigns);
  WriteJson(aDirectory, "kPromoCampaign_DateRanges", lDateRanges);
  WriteJson(aDirectory, "kPromoDefinition", lDefinitions);
  WriteJson(aDirectory, "kPromoLink", lLinks);
  // These classes have no records here, but each still gets a file holding an empty array.
  for (const char* lEmpty :
       {"kPriceCalendar", "kPromoCampaign_D", "kPromoDefinition_D", "kPromoDefinition_Benefits_D",
        "kPromoDefinitionGroup", "kPromoDefinitionUsage", "kCustomer", "kCustomer_C", "kCustomer_C_ObjectList_L",
        "kLoyaltyCustomer", "kLoyaltyCustomer_C", "kLoyaltyCustomer_C_ObjectList_L"})
    WriteJson(aDirectory, lEmpty, json::array());
}

}  // namespace promoe::bench
