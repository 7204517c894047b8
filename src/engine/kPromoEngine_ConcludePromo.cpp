/*
 * Turns a triggered promotion into assigned benefits and records the outcome on the document. The
 * count from the analysis is raised to at least one, cut by the usage limits and written back, and
 * each benefit then goes to AssignBenefit with that count. If a benefit applied and the call is
 * not a simulation, the remaining uses, the applied lists and the trigger use are updated in that
 * order. A simulation skips those records, but the counts in aAnalyzePromoResult have changed by
 * then.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "base/TextUtils.h"
#include "catalogue/PromoEnums.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "engine/ConfirmTriggerUse.h"
#include "engine/kConcludePromoResult.h"
#include "engine/kPromoEngine.h"
#include "evaluation/EvaluationLines.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

namespace promoe {

namespace {}  // namespace

std::unique_ptr<kConcludePromoResult> kPromoEngine::ConcludePromo(kPromoDocument& aDocument,
                                                                  const kPromoSolverSub2Item& aItem,
                                                                  kAnalyzePromoResult& aAnalyzePromoResult,
                                                                  bool aSimulateBenefitApplication,
                                                                  bool aAvoidAddItemToChoose) const {
  const kPromoDefinition& lDefinition = *aItem.fDefinition;
  const std::string& lCode = lDefinition.fCode;
  const auto Trace = [&](const auto&... aParts) { this->Trace(aDocument.fId, aParts...); };
  auto lResult = std::make_unique<kConcludePromoResult>(&aAnalyzePromoResult);

  // A promotion reaches conclusion only when triggered, so it applies at least once, also per product.
  int32_t lCount = std::max(aAnalyzePromoResult.fPromoCount, 1);
  if (!aAnalyzePromoResult.fPromoCountByProduct.empty()) {
    Trace("Promotion ", lCode, " possible application times by Product :");
    // The counts are bound by reference, so a 0 raised to 1 is stored in the map that
    // AssignBenefit receives below.
    for (auto& [lProduct, lProductCount] : aAnalyzePromoResult.fPromoCountByProduct) {
      lProductCount = std::max(lProductCount, 1);
      Trace("|-> Product [", lProduct, "] = [", lProductCount, "]");
    }
  }

  // A usage limit rule replaces both fixed limits of the definition: once a rule code is set,
  // neither of them is looked at.
  const bool lHasRule = !lDefinition.fUsageLimitRule_Code.empty();
  if (lDefinition.fTransactionUsageLimit > 0 && !lHasRule)
    lCount = std::min(lCount, lDefinition.fTransactionUsageLimit);
  // The period limit leaves only what earlier uses have not consumed. With a count of 5, a
  // transaction limit of 3, a period limit of 10 and a usage of 8, the count goes from 5 to 3 and
  // then to 2. A usage at or above the limit gives zero or less, which ends the method below.
  if (lDefinition.fPeriodUsageLimit > 0 && !lHasRule)
    lCount = std::min(lCount, lDefinition.fPeriodUsageLimit - aAnalyzePromoResult.fPromoDefinitionPeriodUsage);
  // Borrowed from aAnalyzePromoResult, which keeps ownership; it may be null, so each use in this
  // method is guarded.
  tZR_PromoUsageLimit* lUsageLimit = aAnalyzePromoResult.fPromoUsageLimit.get();
  if (lUsageLimit && lUsageLimit->fApplyLimit && lUsageLimit->fApplyLimitNr) {
    Trace("PromoUsageLimit RemainingNr [", lUsageLimit->fRemainingNr, "]");
    if (lUsageLimit->fRemainingNr == 0) lCount = 0;
  }
  // The limited count must be stored before the benefits are assigned, because ConfirmTriggerUse
  // reads it from here and not from lCount.
  aAnalyzePromoResult.fPromoCount = lCount;
  TraceDecision(aDocument.fId, "Promotion ", lCode, " can be applied ", lCount, " times.");
  // The caller still gets a result object, not null, for which no benefit was assigned and nothing
  // was recorded on the document.
  if (lCount <= 0) return lResult;

  // Declared outside the loop because the applied record further down reads the value left by the
  // last benefit.
  std::string lCouponBarCode;
  for (const kPromoBenefit& lBenefit : lDefinition.fBenefitList) {
    lCouponBarCode.clear();
    if (!lDefinition.fCouponTypeUsedToLimitPromo.empty() && !aAnalyzePromoResult.fTriggerLines.Empty()) {
      lCouponBarCode = aAnalyzePromoResult.fTriggerLines.GetCouponBarCodeWithSpecificCouponType(
          lDefinition.fCouponTypeUsedToLimitPromo);
      Trace("ConcludePromo : GetCouponBarCodeWithSpecificCouponType for Coupon Type [",
            lDefinition.fCouponTypeUsedToLimitPromo, "] => [", lCouponBarCode, "]");
    }
    // One benefit that applies is enough to set the flag, and a later one that does not apply
    // leaves it set.
    if (AssignBenefit(aItem, lBenefit, lCount, aAnalyzePromoResult.fPromoCountByProduct, aDocument,
                      aAnalyzePromoResult.fTriggerLines, aSimulateBenefitApplication, lResult.get(),
                      aAnalyzePromoResult.fTriggerProductQty, lCouponBarCode, lUsageLimit, aAvoidAddItemToChoose))
      lResult->fBenefitsApplied = true;
  }

  if (lResult->fBenefitsApplied && !aSimulateBenefitApplication) {
    Trace("Promotion ", lCode, " Confirm cumulative usage data");
    if (lUsageLimit) {
      // Held at zero from below, since the check above blocks a promotion on exactly zero.
      lUsageLimit->fRemainingNr = std::max(lUsageLimit->fRemainingNr - 1, 0);
      Trace("PromoUsageLimit RemainingNr [", lUsageLimit->fRemainingNr, "]");
    }
    std::vector<std::string>& lAppliedCodes = aDocument.fPromoAppliedToThisDocument;
    // An evaluation's index answers from a hash instead of a scan of every code applied before.
    const bool lListed = aDocument.fEvaluationLines
                             ? aDocument.fEvaluationLines->IsApplied(lAppliedCodes, lCode)
                             : std::find(lAppliedCodes.begin(), lAppliedCodes.end(), lCode) != lAppliedCodes.end();
    // A code is listed once per document, whereas fPromoDefinitionApplied gets a new entry each
    // time a promotion is concluded with a benefit.
    if (!lListed) lAppliedCodes.push_back(lCode);
    auto lApplied = std::make_unique<kPromoDocumentPromoApplied>();
    // The order counts from 1 and is taken before the entry is added: with two entries present,
    // this one becomes 3.
    lApplied->fOrder = static_cast<int32_t>(aDocument.fPromoDefinitionApplied.size()) + 1;
    lApplied->fPromoDefinition = lCode;
    lApplied->fDiscountAmount = lResult->fDiscountAmount;
    lApplied->fAmountBeforeDiscount = lResult->fAmountBeforeDiscount;
    lApplied->fUsageLimitRule = lDefinition.fUsageLimitRule_Code;
    lApplied->fUsageLimitRuleCouponType = lDefinition.fCouponTypeUsedToLimitPromo;
    lApplied->fUsageLimitRuleCouponBarCode = lCouponBarCode;
    if (lHasRule) {
      lApplied->fRemainingDiscountAmount = lResult->fRemainingDiscountAmount;
      lApplied->fRemainingAmountBeforeDiscount = lResult->fRemainingAmountBeforeDiscount;
    }
    aDocument.fPromoDefinitionApplied.push_back(std::move(lApplied));
    // Confirms the use of the trigger lines only now, when a benefit has really been given; a
    // simulation or a promotion without effect does not reach this call.
    ConfirmTriggerUse(*this, aDocument.fId, lDefinition, aAnalyzePromoResult.fTriggerLines,
                      aAnalyzePromoResult.fPromoCount, "aAnalyzePromoResult.PromoCount");
  }

  TraceDecision(aDocument.fId, "Promotion ", lCode, " => Result.BenefitsApplied [", FlagText(lResult->fBenefitsApplied),
                "] Result.DiscountAmount [", lResult->fDiscountAmount, "] Result.BenefitWithDiscount [",
                FlagText(lResult->fBenefitWithDiscount), "]");
  return lResult;
}

}  // namespace promoe
