#include <pugixml.hpp>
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

void AddBoolean(pugi::xml_node aParent, const char* aName, bool aValue) {
  U::AddStringNode(aParent, aName, BooleanText(aValue));
}

void AddInteger(pugi::xml_node aParent, const char* aName, int64_t aValue) {
  U::AddStringNode(aParent, aName, std::to_string(aValue));
}

// A time of day, written only when it is set.
void AddOptionalTime(pugi::xml_node aParent, const char* aName, DateTime aValue) {
  if (aValue.Value() > 0)
    U::AddDateTimeNode(aParent, aName, aValue);
  else
    U::AddNode(aParent, aName);
}

void AddDateRanges(pugi::xml_node aParent, const char* aName, const kDateRangeList& aRanges) {
  pugi::xml_node lRanges = U::AddNode(aParent, aName);
  for (const kDateRange& lRange : aRanges) {
    pugi::xml_node lNode = U::AddNode(lRanges, "DateRange");
    U::AddDateTimeNode(lNode, "StartDate", lRange.fStart);
    U::AddDateTimeNode(lNode, "EndDate", lRange.fEnd);
  }
}

void AddWeekDays(pugi::xml_node aParent, const char* aName, const kPromoCampaignWeekDayList& aWeekDays) {
  pugi::xml_node lDays = U::AddNode(aParent, aName);
  for (const kPromoCampaignWeekDay& lWeekDay : aWeekDays) {
    pugi::xml_node lNode = U::AddNode(lDays, "Day");
    AddInteger(lNode, "DayOfTheWeek", lWeekDay.fDayOfWeek);
    U::AddDateTimeNode(lNode, "StartTime", lWeekDay.fStartTime);
    U::AddDateTimeNode(lNode, "EndTime", lWeekDay.fEndTime);
  }
}

void AddExceptions(pugi::xml_node aParent, const char* aName, const std::vector<kPromoCumulateException>& aExceptions) {
  pugi::xml_node lExceptions = U::AddNode(aParent, aName);
  for (const kPromoCumulateException& lException : aExceptions) {
    pugi::xml_node lNode = U::AddNode(lExceptions, "Exception");
    U::AddStringNode(lNode, "Promo_Code", lException.fPromo_Code);
    U::AddStringNode(lNode, "PromoGroup_Code", lException.fPromoGroup_Code);
  }
}

// Usage-limit store codes are kept quoted for the platform's filters; the report shows the bare code.
std::string WithoutQuotes(std::string aCode) {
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
  return {};
}

class LoadedDataWriter {
 public:
  explicit LoadedDataWriter(const kPromoEngine& aEngine) : fEngine(aEngine) {}

  std::string Write() const {
    pugi::xml_document lXml;
    pugi::xml_node lRoot = lXml.append_child("LoadedDataDocument");
    WriteHeader(lRoot);
    WriteLinks(lRoot);
    WriteCampaigns(lRoot);
    WriteDefinitions(lRoot);
    return U::Serialize(lXml);
  }

 private:
  void WriteHeader(pugi::xml_node aRoot) const {
    const kPromoLoader& lLoader = fEngine.Loader();
    pugi::xml_node lHeader = U::AddNode(aRoot, "Header");
    U::AddStringNode(lHeader, "MorbelinHost", lLoader.Server());
    // The report travels to hosts and support tools: the bearer token is shown masked, never in clear.
    U::AddStringNode(lHeader, "MorbelinToken", MaskToken(lLoader.Token()));
    U::AddStringNode(lHeader, "MorbelinEnvironment", lLoader.Environment());
    U::AddDateTimeNode(lHeader, "LoadDateTime", fEngine.LoadDateTime());
    AddBoolean(lHeader, "LoadOldCampaigns", lLoader.LoadOldCampaigns());
    AddBoolean(lHeader, "CumulativeLogicOnBenefit", lLoader.CumulativeLogicOnBenefit());
    AddBoolean(lHeader, "EnablePromoChoices", lLoader.EnablePromoChoices());
    AddInteger(lHeader, "NrPastDaysLoaded", lLoader.NrPastDaysLoaded());
    AddInteger(lHeader, "NrRetry", lLoader.NrRetry());
    pugi::xml_node lStores = U::AddNode(lHeader, "ManagedStores");
    for (const auto& [lStore, lPriceGroup] : fEngine.ManagedStores()) {
      pugi::xml_node lNode = U::AddNode(lStores, "Store");
      U::AddStringNode(lNode, "Code", UpperCase(lStore));
      U::AddStringNode(lNode, "OfficialPriceGroup", lPriceGroup);
    }
  }

  void WriteLinks(pugi::xml_node aRoot) const {
    pugi::xml_node lLinks = U::AddNode(aRoot, "LinkList");
    for (const kPromoLink& lLink : fEngine.LinkList()) {
      pugi::xml_node lNode = U::AddNode(lLinks, "Link");
      U::AddStringNode(lNode, "Campaign", lLink.fCampaign ? lLink.fCampaign->fCode : std::string());
      U::AddStringNode(lNode, "Definition", lLink.fDefinition ? lLink.fDefinition->fCode : std::string());
      U::AddStringNode(lNode, "Channel", lLink.fChannel);
      pugi::xml_node lStores = U::AddNode(lNode, "Stores");
      if (lLink.fStores)
        for (const std::string& lStore : *lLink.fStores) U::AddStringNode(lStores, "Code", UpperCase(lStore));
    }
  }

  void WriteCampaigns(pugi::xml_node aRoot) const {
    pugi::xml_node lCampaigns = U::AddNode(aRoot, "CampaignList");
    for (const auto& [lCode, lCampaign] : fEngine.CampaignList()) {
      pugi::xml_node lNode = U::AddNode(lCampaigns, "Campaign");
      U::AddStringNode(lNode, "Code", lCampaign->fCode);
      U::AddStringNode(lNode, "Description", lCampaign->fDescription);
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

  void WriteDefinitions(pugi::xml_node aRoot) const {
    pugi::xml_node lDefinitions = U::AddNode(aRoot, "PromoDefinitionList");
    for (const auto& [lCode, lDefinition] : fEngine.PromoDefinitionList()) WriteDefinition(lDefinitions, *lDefinition);
  }

  void WriteDefinition(pugi::xml_node aParent, const kPromoDefinition& aDefinition) const {
    pugi::xml_node lNode = U::AddNode(aParent, "PromoDefinition");
    U::AddStringNode(lNode, "Code", aDefinition.fCode);
    U::AddStringNode(lNode, "Description", aDefinition.fDescription);
    U::AddStringNode(lNode, "PromoType", aDefinition.fPromoType == tkPromoType::recursive ? "Recursive" : "Not Recursive");
    AddInteger(lNode, "Priority", aDefinition.fPriority);
    AddBoolean(lNode, "Enabled", aDefinition.fEnabled);
    AddBoolean(lNode, "CumulateWithOtherPromos", aDefinition.fCumulateWithOtherPromos);
    AddBoolean(lNode, "StrictlyNotCumulative", aDefinition.fStrictlyNotCumulative);
    AddBoolean(lNode, "AvailableToSuspendedCustomers", aDefinition.fAvailableToSuspendedCustomers);
    AddBoolean(lNode, "ExcludePromoItems", aDefinition.fExcludePromoItems);
    AddExceptions(lNode, "CumulateExceptions", aDefinition.fCumulateExceptions);
    U::AddStringNode(lNode, "TriggerComponentsCondition",
                     aDefinition.fTriggerComponentsCondition == tkPromoTriggerCondition::condition_or ? "OR" : "AND");
    U::AddStringNode(lNode, "RecursiveCountOperator", CountOperatorName(aDefinition.fRecursiveCountOperator));
    AddInteger(lNode, "PeriodUsageLimit", aDefinition.fPeriodUsageLimit);
    U::AddStringNode(lNode, "PeriodDateStartFormula", aDefinition.fPeriodDateStartFormula);
    U::AddStringNode(lNode, "PeriodDateEndFormula", aDefinition.fPeriodDateEndFormula);
    U::AddStringNode(lNode, "PeriodUsageLimitTarget", EnumName(aDefinition.fPeriodUsageLimitTarget));
    AddExceptions(lNode, "PeriodUsageLimitPromoDefinitions", aDefinition.fPeriodUsageLimitPromoDefinitions);
    pugi::xml_node lStores = U::AddNode(lNode, "PeriodUsageLimitStores");
    for (const std::string& lStore : aDefinition.fPeriodUsageLimitStores)
      U::AddStringNode(lStores, "Code", UpperCase(WithoutQuotes(lStore)));
    WriteCluster(lNode, "Customers_Cluster", aDefinition.fCustomers_Cluster_Code, fEngine.CustomerClusters());
    WriteCluster(lNode, "LoyaltyCustomers_Cluster", aDefinition.fLoyaltyCustomers_Cluster_Code,
                 fEngine.LoyaltyCustomerClusters());
    pugi::xml_node lTriggers = U::AddNode(lNode, "TriggerList");
    for (const kPromoTrigger& lTrigger : aDefinition.fTriggerList) WriteTrigger(lTriggers, lTrigger);
    pugi::xml_node lBenefits = U::AddNode(lNode, "BenefitList");
    for (const kPromoBenefit& lBenefit : aDefinition.fBenefitList) WriteBenefit(lBenefits, lBenefit);
  }

  static void WriteCluster(pugi::xml_node aParent, const char* aName, const std::string& aCode,
                           const kDynamicClusters& aClusters) {
    pugi::xml_node lNode = U::AddNode(aParent, aName);
    if (aCode.empty()) return;
    const auto lCluster = aClusters.find(aCode);
    if (lCluster == aClusters.end()) return;
    // The key is the cluster's code also for a cluster read from its cache file, which does not store it.
    U::AddStringNode(lNode, "Cluster_Code", lCluster->first);
    U::AddStringNode(lNode, "FilterType", lCluster->second->fFilterType == tkClusterFilterType::cft_filter ? "FILTER" : "LIST");
    U::AddStringNode(lNode, "Filter", lCluster->second->fFilter);
  }

  void WriteTrigger(pugi::xml_node aParent, const kPromoTrigger& aTrigger) const {
    pugi::xml_node lNode = U::AddNode(aParent, "Trigger");
    U::AddStringNode(lNode, "Type", EnumName(aTrigger.fType));
    U::AddStringNode(lNode, "SelectRule", EnumName(aTrigger.fSelectRule));
    U::AddCurrencyNode(lNode, "ProductsQuantity", aTrigger.fProductsQuantity);
    U::AddCurrencyNode(lNode, "ProductsAmount", aTrigger.fProductsAmount);
    WriteProducts(lNode, aTrigger.fProductCluster_Code);
    AddBoolean(lNode, "QuantityOnSameProduct", aTrigger.fQuantityOnSameProduct);
    AddBoolean(lNode, "IgnoreInRecursiveCount", aTrigger.fIgnoreInRecursiveCount);
    AddBoolean(lNode, "IgnoreInCumulativeLogic", aTrigger.fIgnoreInCumulativeLogic);
  }

  void WriteBenefit(pugi::xml_node aParent, const kPromoBenefit& aBenefit) const {
    pugi::xml_node lNode = U::AddNode(aParent, "Benefit");
    U::AddStringNode(lNode, "Type", EnumName(aBenefit.fType));
    U::AddStringNode(lNode, "Target", BenefitTargetName(aBenefit.fTarget));
    U::AddStringNode(lNode, "SelectRule", EnumName(aBenefit.fSelectRule));
    WriteProducts(lNode, aBenefit.fTargetProductCluster_Code);
    U::AddCurrencyNode(lNode, "Percentage", aBenefit.fPercentage);
    U::AddCurrencyNode(lNode, "Amount", aBenefit.fAmount);
    U::AddCurrencyNode(lNode, "NrItems", aBenefit.fNrItems);
    U::AddStringNode(lNode, "PriceGroup_Code", aBenefit.fPriceGroup_Code);
  }

  void WriteProducts(pugi::xml_node aParent, const std::string& aClusterCode) const {
    pugi::xml_node lProducts = U::AddNode(aParent, "Products");
    const auto lCluster = fEngine.ProductClusters().find(aClusterCode);
    if (lCluster == fEngine.ProductClusters().end()) return;
    const std::vector<std::string>& lCodes = lCluster->second;
    for (size_t i = 0; i < lCodes.size() && i < kMaxProductsListed; ++i) U::AddStringNode(lProducts, "Code", lCodes[i]);
  }

  const kPromoEngine& fEngine;
};

}  // namespace

std::string kPromoEngine::SaveLoadedData() const { return LoadedDataWriter(*this).Write(); }

}  // namespace promoe
