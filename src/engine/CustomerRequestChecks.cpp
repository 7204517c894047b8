#include "engine/CustomerRequestChecks.h"

#include <algorithm>
#include <vector>

#include "catalogue/kPromoCampaign.h"
#include "catalogue/kPromoDefinition.h"
#include "catalogue/tZR_BasketPromo.h"
#include "document/kGetCustomerPromoDocument.h"
#include "document/kPromoDocument.h"
#include "engine/EligibilityRules.h"
#include "engine/UsageLimitTrace.h"
#include "engine/kPromoEngine.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

template <class TDocument>
bool IsCustomerRequestEligible(const kPromoEngine& aEngine, const TDocument& aDocument,
                               const kPromoSolverSub2Item& aItem) {
  const kPromoDefinition& lDefinition = *aItem.fDefinition;
  const auto NotApplied = [&](const auto&... aSuffix) {
    aEngine.TraceDecision(aDocument.fId, "Not applied because promotion ", lDefinition.fCode, aSuffix...);
    return false;
  };
  const std::vector<std::string>& lApplied = aDocument.fPromoAppliedToThisDocument;
  if (std::find(lApplied.begin(), lApplied.end(), lDefinition.fCode) != lApplied.end())
    return NotApplied(" is already applied to the document");
  if (IsPromoToIgnore(aDocument.fPromosToIgnore, lDefinition))
    return NotApplied(" has to be ignored (PromosToIgnore stated in the document)");
  std::string lReason;
  if (!aItem.IsActive(aDocument.fDateTime, aDocument.fDeliveryDateTime, aDocument.fChannel, lReason))
    return NotApplied(" is inactive : ", lReason);
  const std::string& lLoyaltyCustomer = aDocument.fLoyaltyCustomer.fCode;
  if (!lDefinition.fLoyaltyCustomers_Cluster_Code.empty() &&
      !aEngine.IsLoyaltyCustomerValid(lDefinition.fLoyaltyCustomers_Cluster_Code, aDocument.fId, aDocument.fStore,
                                      lLoyaltyCustomer))
    return NotApplied(" is not enabled for loyalty customer [", lLoyaltyCustomer, "]");
  if (!lLoyaltyCustomer.empty() && !lDefinition.fAvailableToSuspendedCustomers &&
      IsSuspendedCustomer(aDocument.fLoyaltyCustomer))
    return NotApplied(" is enabled only for not suspended customer. The loyalty customer [", lLoyaltyCustomer,
                      "] is actually sospended");
  const std::string& lCustomer = aDocument.fCustomer.fCode;
  if (!lDefinition.fCustomers_Cluster_Code.empty() &&
      !aEngine.IsCustomerValid(lDefinition.fCustomers_Cluster_Code, aDocument.fId, aDocument.fStore, lCustomer))
    return NotApplied(" is not enabled for customer [", lCustomer, "]");
  if (!lCustomer.empty() && !lDefinition.fAvailableToSuspendedCustomers && IsSuspendedCustomer(aDocument.fCustomer))
    return NotApplied(" is enabled only for not suspended customer. The customer [", lCustomer,
                      "] is actually sospended");
  return true;
}

template <class TDocument>
int32_t GetCustomerPeriodUsage(const kPromoEngine& aEngine, const TDocument& aDocument,
                               const kPromoSolverSub2Item& aItem) {
  const kPromoDefinition& lDefinition = *aItem.fDefinition;
  const kPromoCampaign& lCampaign = *aItem.fCampaign;
  const int32_t lUsage = aEngine.Loader().GetPromoDefinitionUsage(
      lDefinition, lCampaign.fValidityDateRanges, aDocument.fStore, aDocument.fLoyaltyCustomer.fCode,
      aDocument.fCustomer.fCode, aDocument.fUsageItemsToIgnore, aDocument.fDeliveryDateTime,
      lCampaign.fDeliveryDateRanges);
  aEngine.Trace(aDocument.fId, "Promo Definition Period Usage [", lUsage, "] Period Usage Limit [",
                lDefinition.fPeriodUsageLimit, "]");
  return lUsage;
}

template <class TDocument>
tZR_PromoUsageLimit CheckCustomerUsageLimitRule(const kPromoEngine& aEngine, const TDocument& aDocument,
                                                const kPromoSolverSub2Item& aItem, const std::string& aCouponBarCode,
                                                int32_t& aCount) {
  const kPromoDefinition& lDefinition = *aItem.fDefinition;
  const auto Trace = [&](const auto&... aParts) { aEngine.Trace(aDocument.fId, aParts...); };
  const std::string& lRule = lDefinition.fUsageLimitRule_Code;
  const std::string& lCouponType = lDefinition.fCouponTypeUsedToLimitPromo;
  // An empty coupon type sets no such condition. With type A in the definition and type B, or
  // none, in the request, the count becomes 0.
  if (!lCouponType.empty() && lCouponType != aDocument.fCouponTypeCode) {
    Trace(
        "|-> lPromoCount := 0 [the promo has a coupon type trigger that limit the promo usage and the customer has "
        "not specified this coupon type]");
    aCount = 0;
  }
  std::string lError;
  // The count depends on the coupon type and on lLimit alone; the text in lError goes to the
  // trace. The empty vector means that no basket promotions are passed along.
  const tZR_PromoUsageLimit lLimit = aEngine.Loader().GetPromoDefinitionUsageByRule(
      lDefinition, lRule, aDocument.fStore, aDocument.fLoyaltyCustomer.fCode, aDocument.fDeliveryDateTime,
      aDocument.fCustomer.fCode, lCouponType, aCouponBarCode, aDocument.fUsageItemsToIgnore,
      std::vector<tZR_BasketPromo>(), lError);
  Trace("|-> GetPromoDefinitionUsageByRule promodefinition [", lDefinition.fCode, "] usagelimitrule [", lRule,
        "] store [", aDocument.fStore, "] loyaltycustomer [", aDocument.fLoyaltyCustomer.fCode, "] customer [",
        aDocument.fCustomer.fCode, "] deliverydatetime [] coupontype [", lCouponType, "] couponbarcode [",
        aCouponBarCode, "] => lError [", lError, "]");
  TraceUsageLimitAnswer(aEngine, aDocument.fId, lLimit);
  // Without a limit the remaining figures carry no meaning, so they are not tested. The count
  // keeps its value, which may already be 0 because of the coupon type.
  if (!lLimit.fApplyLimit) return lLimit;
  // Each figure counts only when its own flag is set, so a zero under a cleared flag does not stop
  // the promotion. A remaining number of 3 leaves the count alone; the caller reads the 3 from the
  // returned answer.
  if (lLimit.fApplyLimitNr && lLimit.fRemainingNr == 0) {
    Trace("|-> lPromoCount := 0 [due to remaining nr = 0]");
    aCount = 0;
  }
  if (lLimit.fApplyLimitDiscountAmount && lLimit.fRemainingDiscountAmount.IsZero()) {
    Trace("|-> lPromoCount := 0 [due to RemainingDiscountAmount = 0]");
    aCount = 0;
  }
  if (lLimit.fApplyLimitAmountBeforeDiscount && lLimit.fRemainingAmountBeforeDiscount.IsZero()) {
    Trace("|-> lPromoCount := 0 [due to RemainingAmountBeforeDiscount = 0]");
    aCount = 0;
  }
  return lLimit;
}

// The template bodies are visible only in this source, so a further document type needs its own
// instantiations here or its callers will not link.
template bool IsCustomerRequestEligible(const kPromoEngine&, const kGetCustomerPromoDocument&,
                                        const kPromoSolverSub2Item&);
template bool IsCustomerRequestEligible(const kPromoEngine&, const kPromoDocument&, const kPromoSolverSub2Item&);
template int32_t GetCustomerPeriodUsage(const kPromoEngine&, const kGetCustomerPromoDocument&,
                                        const kPromoSolverSub2Item&);
template int32_t GetCustomerPeriodUsage(const kPromoEngine&, const kPromoDocument&, const kPromoSolverSub2Item&);
template tZR_PromoUsageLimit CheckCustomerUsageLimitRule(const kPromoEngine&, const kGetCustomerPromoDocument&,
                                                         const kPromoSolverSub2Item&, const std::string&, int32_t&);
template tZR_PromoUsageLimit CheckCustomerUsageLimitRule(const kPromoEngine&, const kPromoDocument&,
                                                         const kPromoSolverSub2Item&, const std::string&, int32_t&);

}  // namespace promoe
