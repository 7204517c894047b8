#include <string>

#include "benefits/TAmountWalk.h"
#include "benefits/kBenefitLineSelection.h"
#include "benefits/kPromoBenefitManager.h"

// The one course of an amount or a fixed price on the dearest or the cheapest units: per product, split
// over the trigger lines, or on the benefit lines; the two differ in the step over the selected lines.

namespace promoe {

bool kPromoBenefitManager::OnMostLessExpensive(std::string_view aName, bool aLessExpensive, tkUnitBenefit aBenefit) {
  LogBenefitStep(aName);
  TAmountWalk lWalk(fPromoUsageLimit, std::string());
  LogUsageLimit(lWalk.fUsageLimit);
  // The cheapest-product grouping marks whole groups of one application: its lines keep the discount.
  const kBenefitLineSelection lSelection = LineSelection();
  const bool lGrouped = lSelection.GroupsCheapestUnits(aLessExpensive);
  auto lSelect = [&](const std::string& aProductCode, int32_t aCount) {
    return lSelection.SelectForMostLessExpensive(aLessExpensive, lGrouped, aProductCode, aCount);
  };
  auto lOnSelectedLines = [&](const kPromoDocumentLines& aLines, int32_t aCount) {
    if (aBenefit == tkUnitBenefit::Amount)
      AmountOnSelectedLines(lWalk, aLines, aCount, lGrouped);
    else
      FixedPriceOnSelectedLines(lWalk, aLines, aCount, lGrouped, nullptr);
  };
  if (HasPromoCountByProduct()) {
    LogBenefitStep("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fPromoCountByProduct) {
      LogBenefitStep("Product [", lProductCode, "] Count [", lCount, "]");
      lOnSelectedLines(lSelect(lProductCode, lCount), lCount);
    }
  } else if (!lGrouped && HasDiscountSplitOverTriggerLines()) {
    LogBenefitStep("CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines");
    LogBenefitStep("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    if (aBenefit == tkUnitBenefit::Amount)
      AmountSplitOverTriggerLines(lWalk, lSelect(std::string(), fPromoCount));
    else
      FixedPriceSplitOverTriggerLines(lWalk, lSelect(std::string(), fPromoCount));
  } else {
    LogBenefitStep("CASE 1 : OnlyOnBenefitLines");
    // An amount under the grouping marks one group only here, not one per application.
    const bool lOneGroup = lGrouped && aBenefit == tkUnitBenefit::Amount;
    lOnSelectedLines(lSelect(std::string(), lOneGroup ? 1 : fPromoCount), fPromoCount);
  }
  FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

bool kPromoBenefitManager::DiscountAmountOnMostExpensive() {
  return OnMostLessExpensive("DiscountAmountOnMostExpensive", false, tkUnitBenefit::Amount);
}

bool kPromoBenefitManager::DiscountAmountOnLessExpensive() {
  return OnMostLessExpensive("DiscountAmountOnLessExpensive", true, tkUnitBenefit::Amount);
}

bool kPromoBenefitManager::FixedUnitPriceOnMostExpensive() {
  return OnMostLessExpensive("FixedUnitPriceOnMostExpensive", false, tkUnitBenefit::FixedPrice);
}

bool kPromoBenefitManager::FixedUnitPriceOnLessExpensive() {
  return OnMostLessExpensive("FixedUnitPriceOnLessExpensive", true, tkUnitBenefit::FixedPrice);
}

}  // namespace promoe
