/*
 * Turns what the engine has loaded into one XML text: a header of loader settings and managed
 * stores, then the links, the campaigns and the promotion definitions. SaveLoadedData makes a
 * short-lived LoadedDataWriter on the engine, and its Write hands the root element to one method
 * per section, which adds its nodes below it. Definitions name their clusters by code, so the
 * writer looks these codes up in the engine's dictionaries to show a filter or the first products.
 * Where a reference or a time is absent, its element is still written but stays empty.
 */
#include <string>
#include <vector>

#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kDynamicCluster.h"
#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoUtil.h"
#include "engine/kPromoEngine.h"
#include "platform/TokenMask.h"

// The loaded-data report: a read-only walk over the catalogue that writes one LoadedDataDocument.

namespace promoe {

namespace {

using U = kPromoUtil;

// A product list shows at most this many codes: enough to recognise the cluster, short enough to read.
constexpr size_t kMaxProductsListed = 21;

const char* BooleanText(bool aValue) { return aValue ? "true" : "false"; }

void AddBoolean(XmlElement aParent, const char* aName, bool aValue) { aParent.AddText(aName, BooleanText(aValue)); }

// The 64-bit parameter lets smaller integer types widen without loss, so one helper serves week
// days, priorities and limits.
void AddInteger(XmlElement aParent, const char* aName, int64_t aValue) {
  aParent.AddText(aName, std::to_string(aValue));
}

// A time of day, written only when it is set.
void AddOptionalTime(XmlElement aParent, const char* aName, DateTime aValue) {
  // The element appears either way: a Value() of 0 or less counts as not set and leaves it empty,
  // so a reader must take an empty element as "no time given".
  if (aValue.Value() > 0)
    U::AddDateTimeNode(aParent, aName, aValue);
  else
    aParent.Add(aName);
}

// An empty list still leaves the aName element, without DateRange children. Both ends of a range
// are written as stored, without the test for unset values that AddOptionalTime makes.
void AddDateRanges(XmlElement aParent, const char* aName, const kDateRangeList& aRanges) {
  XmlElement lRanges = aParent.Add(aName);
  for (const DateRangeEntry& lRange : aRanges) {
    XmlElement lNode = lRanges.Add("DateRange");
    U::AddDateTimeNode(lNode, "StartDate", lRange.fStart);
    U::AddDateTimeNode(lNode, "EndDate", lRange.fEnd);
  }
}

// Each entry becomes its own Day node and nothing is merged: a day listed with 9 to 12 and again
// with 15 to 18 shows as two nodes with the same DayOfTheWeek.
void AddWeekDays(XmlElement aParent, const char* aName, const kPromoCampaignWeekDayList& aWeekDays) {
  XmlElement lDays = aParent.Add(aName);
  for (const kPromoCampaignWeekDay& lWeekDay : aWeekDays) {
    XmlElement lNode = lDays.Add("Day");
    AddInteger(lNode, "DayOfTheWeek", lWeekDay.fDayOfWeek);
    U::AddDateTimeNode(lNode, "StartTime", lWeekDay.fStartTime);
    U::AddDateTimeNode(lNode, "EndTime", lWeekDay.fEndTime);
  }
}

// Serves both lists of this type, CumulateExceptions and PeriodUsageLimitPromoDefinitions. Both
// codes are written for each entry, whichever of them is filled.
void AddExceptions(XmlElement aParent, const char* aName, const std::vector<kPromoCumulateException>& aExceptions) {
  XmlElement lExceptions = aParent.Add(aName);
  for (const kPromoCumulateException& lException : aExceptions) {
    XmlElement lNode = lExceptions.Add("Exception");
    lNode.AddText("Promo_Code", lException.fPromo_Code);
    lNode.AddText("PromoGroup_Code", lException.fPromoGroup_Code);
  }
}

// Usage-limit store codes are kept quoted for the platform's filters; the report shows the bare code.
std::string WithoutQuotes(std::string aCode) {
  // Drops every quote, not only an outer pair, so 'S01' becomes S01. The parameter is a copy, so
  // the definition keeps its quoted code for the filters.
  std::erase(aCode, '\'');
  return aCode;
}

std::string_view BenefitTargetName(tkPromoBenefitTarget aTarget) {
  switch (aTarget) {
    case tkPromoBenefitTarget::Transaction:
      return "WholeTransaction";
    case tkPromoBenefitTarget::Triggers:
      return "Triggers";
    case tkPromoBenefitTarget::Others:
      return "Others";
  }
  // Reached only by a value outside the three enumerators, which then shows as empty text. The
  // switch has no default, so a compiler that checks enum switches can point out an enumerator
  // added without a name here.
  return {};
}

std::string_view CountOperatorName(tkPromoRecursiveCountOperator aOperator) {
  switch (aOperator) {
    case tkPromoRecursiveCountOperator::operator_max:
      return "MAX";
    case tkPromoRecursiveCountOperator::operator_add:
      return "ADD";
    case tkPromoRecursiveCountOperator::operator_min:
      return "MIN";
  }
  // Same fallback as in BenefitTargetName: an unlisted value gives an empty name instead of
  // stopping the report.
  return {};
}

class LoadedDataWriter {
 public:
  explicit LoadedDataWriter(const kPromoEngine& aEngine) : fEngine(aEngine) {}

  // The call order fixes the order of the sections. XmlElement is passed by value but acts as a
  // handle on the writer's tree, so what a section adds through its copy reaches the document.
  // Finish comes last because it turns the completed tree into the returned string.
  std::string Write() const {
    XmlTextWriter lXml;
    const XmlElement lRoot = lXml.Document().Add("LoadedDataDocument");
    WriteHeader(lRoot);
    WriteLinks(lRoot);
    WriteCampaigns(lRoot);
    WriteDefinitions(lRoot);
    return lXml.Finish();
  }

 private:
  void WriteHeader(XmlElement aRoot) const {
    const kPromoLoader& lLoader = fEngine.Loader();
    XmlElement lHeader = aRoot.Add("Header");
    lHeader.AddText("MorbelinHost", lLoader.Server());
    // The report travels to hosts and support tools: the bearer token is shown masked, never in clear.
    lHeader.AddText("MorbelinToken", MaskToken(lLoader.Token()));
    lHeader.AddText("MorbelinEnvironment", lLoader.Environment());
    U::AddDateTimeNode(lHeader, "LoadDateTime", fEngine.LoadDateTime());
    AddBoolean(lHeader, "LoadOldCampaigns", lLoader.LoadOldCampaigns());
    AddBoolean(lHeader, "CumulativeLogicOnBenefit", lLoader.CumulativeLogicOnBenefit());
    AddBoolean(lHeader, "EnablePromoChoices", lLoader.EnablePromoChoices());
    AddInteger(lHeader, "NrPastDaysLoaded", lLoader.NrPastDaysLoaded());
    AddInteger(lHeader, "NrRetry", lLoader.NrRetry());
    XmlElement lStores = lHeader.Add("ManagedStores");
    // A store registered through AddManagedStore starts with an empty price group, so an empty
    // OfficialPriceGroup means that none has been filled in.
    for (const auto& [lStore, lPriceGroup] : fEngine.ManagedStores()) {
      XmlElement lNode = lStores.Add("Store");
      lNode.AddText("Code", UpperCase(lStore));
      lNode.AddText("OfficialPriceGroup", lPriceGroup);
    }
  }

  void WriteLinks(XmlElement aRoot) const {
    XmlElement lLinks = aRoot.Add("LinkList");
    for (const kPromoLink& lLink : fEngine.LinkList()) {
      XmlElement lNode = lLinks.Add("Link");
      // A link may lack its campaign or its definition; the node is still written, with empty text
      // for the absent side, so that an incomplete link stays visible in the report.
      lNode.AddText("Campaign", lLink.fCampaign ? lLink.fCampaign->fCode : std::string());
      lNode.AddText("Definition", lLink.fDefinition ? lLink.fDefinition->fCode : std::string());
      lNode.AddText("Channel", lLink.fChannel);
      XmlElement lStores = lNode.Add("Stores");
      // An absent store list and an empty one look the same in the report: a Stores element
      // without codes.
      if (lLink.fStores)
        for (const std::string& lStore : *lLink.fStores) lStores.AddText("Code", UpperCase(lStore));
    }
  }

  void WriteCampaigns(XmlElement aRoot) const {
    XmlElement lCampaigns = aRoot.Add("CampaignList");
    // The reported code is the campaign's own fCode; the dictionary key only sets the order of the
    // walk.
    for (const auto& [lCode, lCampaign] : fEngine.CampaignList()) {
      XmlElement lNode = lCampaigns.Add("Campaign");
      lNode.AddText("Code", lCampaign->fCode);
      lNode.AddText("Description", lCampaign->fDescription);
      // Validity and delivery limits have the same shape, so the same helpers write both, and only
      // the element names tell them apart.
      AddDateRanges(lNode, "ValidityDateRanges", lCampaign->fValidityDateRanges);
      AddOptionalTime(lNode, "ValidityStartTime", lCampaign->fStartTime);
      AddOptionalTime(lNode, "ValidityEndTime", lCampaign->fEndTime);
      AddWeekDays(lNode, "ValidityWeekDays", lCampaign->fWeekDays);
      AddDateRanges(lNode, "DeliveryDateRanges", lCampaign->fDeliveryDateRanges);
      AddOptionalTime(lNode, "DeliveryStartTime", lCampaign->fDeliveryStartTime);
      AddOptionalTime(lNode, "DeliveryEndTime", lCampaign->fDeliveryEndTime);
      AddWeekDays(lNode, "DeliveryWeekDays", lCampaign->fDeliveryWeekDays);
    }
  }

  void WriteDefinitions(XmlElement aRoot) const {
    XmlElement lDefinitions = aRoot.Add("PromoDefinitionList");
    for (const auto& [lCode, lDefinition] : fEngine.PromoDefinitionList()) WriteDefinition(lDefinitions, *lDefinition);
  }

  void WriteDefinition(XmlElement aParent, const kPromoDefinition& aDefinition) const {
    XmlElement lNode = aParent.Add("PromoDefinition");
    lNode.AddText("Code", aDefinition.fCode);
    lNode.AddText("Description", aDefinition.fDescription);
    // Only recursive is tested for, so a further promotion type would also show as "Not Recursive"
    // until it gets a text of its own.
    lNode.AddText("PromoType", aDefinition.fPromoType == tkPromoType::recursive ? "Recursive" : "Not Recursive");
    AddInteger(lNode, "Priority", aDefinition.fPriority);
    AddBoolean(lNode, "Enabled", aDefinition.fEnabled);
    AddBoolean(lNode, "CumulateWithOtherPromos", aDefinition.fCumulateWithOtherPromos);
    AddBoolean(lNode, "StrictlyNotCumulative", aDefinition.fStrictlyNotCumulative);
    AddBoolean(lNode, "AvailableToSuspendedCustomers", aDefinition.fAvailableToSuspendedCustomers);
    AddBoolean(lNode, "ExcludePromoItems", aDefinition.fExcludePromoItems);
    AddExceptions(lNode, "CumulateExceptions", aDefinition.fCumulateExceptions);
    // Likewise a two-way choice: whatever is not condition_or is reported as "AND".
    lNode.AddText("TriggerComponentsCondition",
                  aDefinition.fTriggerComponentsCondition == tkPromoTriggerCondition::condition_or ? "OR" : "AND");
    lNode.AddText("RecursiveCountOperator", CountOperatorName(aDefinition.fRecursiveCountOperator));
    AddInteger(lNode, "PeriodUsageLimit", aDefinition.fPeriodUsageLimit);
    lNode.AddText("PeriodDateStartFormula", aDefinition.fPeriodDateStartFormula);
    lNode.AddText("PeriodDateEndFormula", aDefinition.fPeriodDateEndFormula);
    lNode.AddText("PeriodUsageLimitTarget", EnumName(aDefinition.fPeriodUsageLimitTarget));
    AddExceptions(lNode, "PeriodUsageLimitPromoDefinitions", aDefinition.fPeriodUsageLimitPromoDefinitions);
    XmlElement lStores = lNode.Add("PeriodUsageLimitStores");
    for (const std::string& lStore : aDefinition.fPeriodUsageLimitStores)
      lStores.AddText("Code", UpperCase(WithoutQuotes(lStore)));
    // Each code is looked up in its own dictionary, so a customer cluster code is not found among
    // the loyalty customer clusters, nor the other way round.
    WriteCluster(lNode, "Customers_Cluster", aDefinition.fCustomers_Cluster_Code, fEngine.CustomerClusters());
    WriteCluster(lNode, "LoyaltyCustomers_Cluster", aDefinition.fLoyaltyCustomers_Cluster_Code,
                 fEngine.LoyaltyCustomerClusters());
    XmlElement lTriggers = lNode.Add("TriggerList");
    for (const kPromoTrigger& lTrigger : aDefinition.fTriggerList) WriteTrigger(lTriggers, lTrigger);
    XmlElement lBenefits = lNode.Add("BenefitList");
    for (const kPromoBenefit& lBenefit : aDefinition.fBenefitList) WriteBenefit(lBenefits, lBenefit);
  }

  // Leaves an empty aName element both when the definition names no cluster and when the named one
  // is not in aClusters, so an empty element alone does not tell these cases apart.
  static void WriteCluster(XmlElement aParent, const char* aName, const std::string& aCode,
                           const kDynamicClusters& aClusters) {
    XmlElement lNode = aParent.Add(aName);
    if (aCode.empty()) return;
    const auto lCluster = aClusters.find(aCode);
    if (lCluster == aClusters.end()) return;
    // The key is the cluster's code also for a cluster read from its cache file, which does not store it.
    lNode.AddText("Cluster_Code", lCluster->first);
    lNode.AddText("FilterType", lCluster->second->fFilterType == tkClusterFilterType::cft_filter ? "FILTER" : "LIST");
    lNode.AddText("Filter", lCluster->second->fFilter);
  }

  void WriteTrigger(XmlElement aParent, const kPromoTrigger& aTrigger) const {
    XmlElement lNode = aParent.Add("Trigger");
    lNode.AddText("Type", EnumName(aTrigger.fType));
    lNode.AddText("SelectRule", EnumName(aTrigger.fSelectRule));
    lNode.AddCurrency("ProductsQuantity", aTrigger.fProductsQuantity);
    lNode.AddCurrency("ProductsAmount", aTrigger.fProductsAmount);
    WriteProducts(lNode, aTrigger.fProductCluster_Code);
    AddBoolean(lNode, "QuantityOnSameProduct", aTrigger.fQuantityOnSameProduct);
    AddBoolean(lNode, "IgnoreInRecursiveCount", aTrigger.fIgnoreInRecursiveCount);
    AddBoolean(lNode, "IgnoreInCumulativeLogic", aTrigger.fIgnoreInCumulativeLogic);
  }

  void WriteBenefit(XmlElement aParent, const kPromoBenefit& aBenefit) const {
    XmlElement lNode = aParent.Add("Benefit");
    lNode.AddText("Type", EnumName(aBenefit.fType));
    lNode.AddText("Target", BenefitTargetName(aBenefit.fTarget));
    lNode.AddText("SelectRule", EnumName(aBenefit.fSelectRule));
    WriteProducts(lNode, aBenefit.fTargetProductCluster_Code);
    lNode.AddCurrency("Percentage", aBenefit.fPercentage);
    lNode.AddCurrency("Amount", aBenefit.fAmount);
    lNode.AddCurrency("NrItems", aBenefit.fNrItems);
    lNode.AddText("PriceGroup_Code", aBenefit.fPriceGroup_Code);
  }

  // A code without an entry in the product clusters gives an empty Products element, for triggers
  // and benefits alike.
  void WriteProducts(XmlElement aParent, const std::string& aClusterCode) const {
    XmlElement lProducts = aParent.Add("Products");
    const auto lCluster = fEngine.ProductClusters().find(aClusterCode);
    if (lCluster == fEngine.ProductClusters().end()) return;
    const std::vector<std::string>& lCodes = lCluster->second;
    // Lists codes in their stored order and stops at the cap without a mark: a cluster of 5 shows
    // all 5, one of 30 shows its first 21. A list of exactly 21 codes may therefore be cut.
    for (size_t i = 0; i < lCodes.size() && i < kMaxProductsListed; ++i) lProducts.AddText("Code", lCodes[i]);
  }

  // Borrowed, not owned: the engine must outlive the writer, which holds here because the writer
  // is a temporary inside an engine method.
  const kPromoEngine& fEngine;
};

}  // namespace

// Returns the report as text and writes no file itself; what happens to the text is up to the
// caller.
std::string kPromoEngine::SaveLoadedData() const { return LoadedDataWriter(*this).Write(); }

}  // namespace promoe
