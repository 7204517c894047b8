#include "benefits/PercentageBenefits.h"

#include <algorithm>
#include <string>

#include "benefits/ApplyRounding.h"
#include "benefits/BenefitDiscountWriter.h"
#include "benefits/BenefitLineSelection.h"
#include "benefits/BenefitUsageLimit.h"
#include "benefits/ItemCounting.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocumentLine.h"
#include "evaluation/LineUseTracking.h"

// A percentage off: on the benefit lines, on the dearest units or on the cheapest units. Every line
// that takes part goes through the same step; the three calculators differ in the lines they walk and
// the quantity of each line that takes part.

namespace promoe {

// Which lines a percentage calculator walks, and how much of each.
enum class PercentageBenefits::tkPercentageLines : uint8_t {
  BenefitLines,   // document order; without an item limit every line whole
  MostExpensive,  // dearest first, limited to the items still to involve
  LessExpensive,  // cheapest first, limited to the items still to involve
  Grouped,        // the units marked by the cheapest-product grouping (fQuantityToInvolve)
};

// The working values of one percentage calculation. Both totals run on across products.
struct PercentageBenefits::PercentageWalk {
  explicit PercentageWalk(const tZR_PromoUsageLimit* aLimit) : fUsageLimit(aLimit) {}

  BenefitUsageLimit fUsageLimit;
  Currency fItemsToInvolve;  // n; only consulted when the benefit has an item limit
  Currency fTotalAmount;     // T: the line amounts seen so far
  Currency fTotalDiscount;   // G: the discounts computed so far
  bool fResult = false;
  // Set while the discount is only computed here and split over other lines afterwards: the lines
  // that took part are recorded instead of discounted.
  LinesInvolvedInBenefit* fLinesInvolvedInBenefit = nullptr;
};

bool PercentageBenefits::DiscountPercentage() {
  return PercentageDiscount("DiscountPercentage", tkPercentageLines::BenefitLines);
}

bool PercentageBenefits::DiscountPercentageOnMostExpensive() {
  return PercentageDiscount("DiscountPercentageOnMostExpensive", tkPercentageLines::MostExpensive);
}

bool PercentageBenefits::DiscountPercentageOnLessExpensive() {
  const bool lGrouped = fApplication.fGroupByMostLessExpensiveLinesCount > Currency::FromInt(1) &&
                        fApplication.fPromoBenefit.fApplyBestProductsGroupingForCustomer;
  return PercentageDiscount("DiscountPercentageOnLessExpensive",
                            lGrouped ? tkPercentageLines::Grouped : tkPercentageLines::LessExpensive);
}

bool PercentageBenefits::PercentageDiscount(std::string_view aName, tkPercentageLines aLines) {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  fTrace.Step(aName);
  PercentageWalk lWalk(fApplication.fPromoUsageLimit);
  fApplication.LogUsageLimit(lWalk.fUsageLimit);
  const bool lPerProduct = lBenefit.fTarget == tkPromoBenefitTarget::Triggers && lBenefit.fGroupByTriggerLinesProduct &&
                           fApplication.fPromoCountByProduct && !fApplication.fPromoCountByProduct->empty();
  // The grouping of the cheapest products always discounts the grouped lines themselves.
  const bool lSplit = aLines != tkPercentageLines::Grouped &&
                      lBenefit.fDiscountSplitType != tkDiscountSplitType::OnlyOnBenefitLines &&
                      fApplication.fLinesToApplyDiscount;
  bool lResult = false;
  if (lPerProduct) {
    fTrace.Step("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fApplication.fPromoCountByProduct) {
      fTrace.Step("Product [", lProductCode, "] Count [", lCount, "]");
      lWalk.fItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, lCount);
      WalkPercentageLines(lWalk, PercentageLines(aLines, lProductCode, lCount), aLines);
    }
    lResult = lWalk.fResult;
  } else if (lSplit) {
    fTrace.Step("CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines");
    fTrace.Step("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    LinesInvolvedInBenefit lLinesInvolvedInBenefit;
    lWalk.fLinesInvolvedInBenefit = &lLinesInvolvedInBenefit;
    lWalk.fItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fApplication.fPromoCount);
    WalkPercentageLines(lWalk, PercentageLines(aLines, std::string(), fApplication.fPromoCount), aLines);
    const Currency lTotalAmount =
        fSplit.GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
    lResult =
        fSplit.SplitDiscountOnLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit, lTotalAmount,
                                                   std::min(lWalk.fTotalDiscount, lTotalAmount), lWalk.fTotalAmount);
  } else {
    fTrace.Step("CASE 1 : OnlyOnBenefitLines");
    lWalk.fItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fApplication.fPromoCount);
    WalkPercentageLines(lWalk, PercentageLines(aLines, std::string(), fApplication.fPromoCount), aLines);
    lResult = lWalk.fResult;
  }
  fApplication.FinishUsageLimit(lWalk.fUsageLimit);
  return lResult;
}

kPromoDocumentLines PercentageBenefits::PercentageLines(tkPercentageLines aLines, const std::string& aProductCode,
                                                        int32_t aCount) {
  const Currency lNrItems = fApplication.fPromoBenefit.fNrItems;
  switch (aLines) {
    case tkPercentageLines::BenefitLines:
      return aProductCode.empty() ? fApplication.fBenefitLines.GetProductTypeLines()
                                  : fApplication.fBenefitLines.GetProductsLines(aProductCode);
    case tkPercentageLines::MostExpensive:
    case tkPercentageLines::LessExpensive:
      return fApplication.LineSelection().SelectMostLessExpensiveLines(
          aLines == tkPercentageLines::LessExpensive, aProductCode,
          Currency::FromInt(ItemsToInvolve(lNrItems, aCount).Trunc()));
    case tkPercentageLines::Grouped:
      return fApplication.LineSelection().GetMostLessExpensiveLines(
          /*aLessExpensive=*/true, aProductCode, Currency::FromInt(aCount),
          fApplication.fGroupByMostLessExpensiveLinesCount, lNrItems);
  }
  return kPromoDocumentLines::View();
}

void PercentageBenefits::WalkPercentageLines(PercentageWalk& aWalk, const kPromoDocumentLines& aLines,
                                             tkPercentageLines aKind) {
  const bool lLimited = fApplication.fPromoBenefit.fNrItems > Currency();
  for (kPromoDocumentLine* lLine : aLines) {
    if (!lLine->IsSaleLine() || lLine->fQuantity.IsZero()) continue;
    if (lLimited && aWalk.fItemsToInvolve <= Currency()) break;
    Currency lQuantity;
    Currency lAmount;
    if (aKind == tkPercentageLines::BenefitLines && !lLimited) {
      lQuantity = lLine->fQuantity;
      lAmount = lLine->fNetAmount;
    } else {
      const Currency lAvailable = aKind == tkPercentageLines::Grouped ? lLine->fQuantityToInvolve : lLine->fQuantity;
      lQuantity = std::min(lAvailable, aWalk.fItemsToInvolve);
      lAmount = LineAmount(*lLine, lQuantity);
    }
    // Without an item limit no item count is left, so no benefit use is recorded.
    const Currency lQuantityUsed = std::min(lLine->fQuantity, aWalk.fItemsToInvolve);
    fTrace.Step("Line [", lLine->fId, "] Product [", lLine->fCode, "] NetAmount [", lLine->fNetAmount, "] Quantity [",
                lLine->fQuantity, "] QuantityToInvolve [", lLine->fQuantityToInvolve, "] ItemsToInvolve [",
                aWalk.fItemsToInvolve, "] QuantityFound [", lQuantity, "] LineAmount [", lAmount,
                "] := NetAmount / Quantity * QuantityFound");
    if (aWalk.fLinesInvolvedInBenefit) (*aWalk.fLinesInvolvedInBenefit)[lLine->fId] = lQuantity;
    PercentageStep(aWalk, *lLine, lQuantity, lAmount, lQuantityUsed);
  }
}

void PercentageBenefits::PercentageStep(PercentageWalk& aWalk, kPromoDocumentLine& aLine, Currency aQuantity,
                                        Currency aAmount, Currency aQuantityUsed) {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  const Currency lPercentage = lBenefit.fPercentage;
  BenefitUsageLimit& lUsageLimit = aWalk.fUsageLimit;
  const Currency lAmount = lUsageLimit.CapAmountBeforeDiscount(aAmount);
  aWalk.fTotalAmount += lAmount;

  Currency lDiscount;
  if (lBenefit.fApplyRounding) {
    // The price after discount goes onto the benefit's grid; the discount is what that takes off.
    const Currency lPrice =
        Currency::FromFormula(lAmount.AsLongDouble() - lAmount.AsLongDouble() * lPercentage.AsLongDouble() / 100);
    const Currency lRoundedPrice =
        ApplyRounding(lBenefit.fRoundingType, lBenefit.fRoundingUseIntermediateValue, lBenefit.fRoundingValue, lPrice);
    lDiscount = lAmount - lRoundedPrice;
    fTrace.Step("   lDiscount [", lDiscount, "] := LineAmount [", lAmount,
                "] - ApplyRounding(LineAmount - LineAmount * Percentage [", lPercentage, "] / 100 [", lPrice, "]) [",
                lRoundedPrice, "]");
  } else {
    // The discount given so far always equals the rounded percentage of the amount seen so far.
    lDiscount = RoundToCents(Currency::FromFormula(
        aWalk.fTotalAmount.AsLongDouble() * lPercentage.AsLongDouble() / 100 - aWalk.fTotalDiscount.AsLongDouble()));
    fTrace.Step("   lDiscount [", lDiscount, "] := RoundToCents(TotalAmount [", aWalk.fTotalAmount, "] * Percentage [",
                lPercentage, "] / 100 - TotalDiscount [", aWalk.fTotalDiscount, "])");
  }
  if (lUsageLimit.LimitsDiscountAmount()) {
    lDiscount = lUsageLimit.CapDiscountAmount(lDiscount);
    fTrace.Step("   Capped by the usage limit => lDiscount [", lDiscount, "] RemainingDiscountAmount [",
                lUsageLimit.RemainingDiscountAmount(), "]");
  }
  // A price that the grid moved up gives no discount, and takes nothing from the total either.
  if (lDiscount <= Currency()) {
    if (!lBenefit.fApplyRounding) aWalk.fTotalDiscount += lDiscount;
    return;
  }

  lUsageLimit.LowerAmountBeforeDiscount(lAmount);
  if (aWalk.fLinesInvolvedInBenefit) {
    if (!fApplication.fSimulateBenefitApplication)
      AddLineBenefitUse(aLine, fApplication.DefinitionCode(), aQuantity, /*aSumQuantityUsed=*/false);
  } else {
    fWriter.WriteDiscount(aLine, std::string(), lPercentage, lDiscount, lAmount, aQuantityUsed,
                          /*aSumQuantityUsed=*/false);
    aWalk.fResult = true;
  }
  aWalk.fTotalDiscount += lDiscount;
  if (!aWalk.fLinesInvolvedInBenefit) {
    fTotals.fTotalDiscountAmount = aWalk.fTotalDiscount;
    fTotals.fTotalAmountBeforeDiscount = aWalk.fTotalAmount;
  }
  if (lBenefit.fNrItems > Currency()) aWalk.fItemsToInvolve = std::max(Currency(), aWalk.fItemsToInvolve - aQuantity);
}

}  // namespace promoe
