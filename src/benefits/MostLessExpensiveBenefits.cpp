#include "benefits/MostLessExpensiveBenefits.h"

#include <string>

#include "benefits/AmountBenefits.h"
#include "benefits/AmountWalk.h"
#include "benefits/BenefitLineSelection.h"
#include "benefits/FixedPriceBenefits.h"
#include "document/kPromoDocumentLines.h"

// The one course of an amount or a fixed price on the dearest or the cheapest units: per product, split
// over the trigger lines, or on the benefit lines; the two differ in the step over the selected lines.

namespace promoe {

// What the course gives the units it selects.
enum class MostLessExpensiveBenefits::tkUnitBenefit : uint8_t {
  Amount,      // an amount per unit, spread over the selected lines
  FixedPrice,  // the units sold at the benefit's price
};

bool MostLessExpensiveBenefits::OnMostLessExpensive(std::string_view aName, bool aLessExpensive,
                                                    tkUnitBenefit aBenefit) {
  fTrace.Step(aName);
  AmountWalk lWalk(fApplication.fPromoUsageLimit, std::string());
  fApplication.LogUsageLimit(lWalk.fUsageLimit);
  // The cheapest-product grouping marks whole groups of one application: its lines keep the discount.
  const BenefitLineSelection lSelection = fApplication.LineSelection();
  const bool lGrouped = lSelection.GroupsCheapestUnits(aLessExpensive);
  auto lSelect = [&](const std::string& aProductCode, int32_t aCount) {
    return lSelection.SelectForMostLessExpensive(aLessExpensive, lGrouped, aProductCode, aCount);
  };
  auto lOnSelectedLines = [&](const kPromoDocumentLines& aLines, int32_t aCount) {
    if (aBenefit == tkUnitBenefit::Amount)
      fAmounts.AmountOnSelectedLines(lWalk, aLines, aCount, lGrouped);
    else
      fFixedPrices.FixedPriceOnSelectedLines(lWalk, aLines, aCount, lGrouped, nullptr);
  };
  if (fApplication.HasPromoCountByProduct()) {
    fTrace.Step("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fApplication.fPromoCountByProduct) {
      fTrace.Step("Product [", lProductCode, "] Count [", lCount, "]");
      lOnSelectedLines(lSelect(lProductCode, lCount), lCount);
    }
  } else if (!lGrouped && fApplication.HasDiscountSplitOverTriggerLines()) {
    fTrace.Step("CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines");
    fTrace.Step("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    if (aBenefit == tkUnitBenefit::Amount)
      fAmounts.AmountSplitOverTriggerLines(lWalk, lSelect(std::string(), fApplication.fPromoCount));
    else
      fFixedPrices.FixedPriceSplitOverTriggerLines(lWalk, lSelect(std::string(), fApplication.fPromoCount));
  } else {
    fTrace.Step("CASE 1 : OnlyOnBenefitLines");
    // An amount under the grouping marks one group only here, not one per application.
    const bool lOneGroup = lGrouped && aBenefit == tkUnitBenefit::Amount;
    lOnSelectedLines(lSelect(std::string(), lOneGroup ? 1 : fApplication.fPromoCount), fApplication.fPromoCount);
  }
  fApplication.FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

bool MostLessExpensiveBenefits::DiscountAmountOnMostExpensive() {
  return OnMostLessExpensive("DiscountAmountOnMostExpensive", /*aLessExpensive=*/false, tkUnitBenefit::Amount);
}

bool MostLessExpensiveBenefits::DiscountAmountOnLessExpensive() {
  return OnMostLessExpensive("DiscountAmountOnLessExpensive", /*aLessExpensive=*/true, tkUnitBenefit::Amount);
}

bool MostLessExpensiveBenefits::FixedUnitPriceOnMostExpensive() {
  return OnMostLessExpensive("FixedUnitPriceOnMostExpensive", /*aLessExpensive=*/false, tkUnitBenefit::FixedPrice);
}

bool MostLessExpensiveBenefits::FixedUnitPriceOnLessExpensive() {
  return OnMostLessExpensive("FixedUnitPriceOnLessExpensive", /*aLessExpensive=*/true, tkUnitBenefit::FixedPrice);
}

}  // namespace promoe
