#include <algorithm>
#include <string>

#include "benefits/ApplyRounding.h"
#include "benefits/ItemCounting.h"
#include "benefits/kBenefitLineSelection.h"
#include "benefits/kBenefitUsageLimit.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLine.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// A percentage off: on the benefit lines, on the dearest units or on the cheapest units. Every line
// that takes part goes through the same step; the three calculators differ in the lines they walk and
// the quantity of each line that takes part.

namespace promoe {

// Which lines a percentage calculator walks, and how much of each.
enum class kPromoBenefitManager::tkPercentageLines : uint8_t {
  BenefitLines,   // document order; without an item limit every line whole
  MostExpensive,  // dearest first, limited to the items still to involve
  LessExpensive,  // cheapest first, limited to the items still to involve
  Grouped,        // the units marked by the cheapest-product grouping (fQuantityToInvolve)
};

// The working values of one percentage calculation. Both totals run on across products.
struct kPromoBenefitManager::TPercentageWalk {
  explicit TPercentageWalk(const tZR_PromoUsageLimit* aLimit) : fUsageLimit(aLimit) {}

  kBenefitUsageLimit fUsageLimit;
  Currency fItemsToInvolve;  // n; only consulted when the benefit has an item limit
  Currency fTotalAmount;     // T: the line amounts seen so far
  Currency fTotalDiscount;   // G: the discounts computed so far
  bool fResult = false;
  // Set while the discount is only computed here and split over other lines afterwards: the lines
  // that took part are recorded instead of discounted.
  kLinesInvolvedInBenefit* fLinesInvolvedInBenefit = nullptr;
};

bool kPromoBenefitManager::DiscountPercentage() {
  return PercentageDiscount("DiscountPercentage", tkPercentageLines::BenefitLines);
}

bool kPromoBenefitManager::DiscountPercentageOnMostExpensive() {
  return PercentageDiscount("DiscountPercentageOnMostExpensive", tkPercentageLines::MostExpensive);
}

bool kPromoBenefitManager::DiscountPercentageOnLessExpensive() {
  const bool lGrouped = fGroupByMostLessExpensiveLinesCount > Currency::FromInt(1) &&
                        fPromoBenefit->fApplyBestProductsGroupingForCustomer;
  return PercentageDiscount("DiscountPercentageOnLessExpensive",
                            lGrouped ? tkPercentageLines::Grouped : tkPercentageLines::LessExpensive);
}

bool kPromoBenefitManager::PercentageDiscount(std::string_view aName, tkPercentageLines aLines) {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep(aName);
  TPercentageWalk lWalk(fPromoUsageLimit);
  LogUsageLimit(lWalk.fUsageLimit);
  const bool lPerProduct = lBenefit.fTarget == tkPromoBenefitTarget::Triggers &&
                           lBenefit.fGroupByTriggerLinesProduct && fPromoCountByProduct &&
                           !fPromoCountByProduct->empty();
  // The grouping of the cheapest products always discounts the grouped lines themselves.
  const bool lSplit = aLines != tkPercentageLines::Grouped &&
                      lBenefit.fDiscountSplitType != tkDiscountSplitType::OnlyOnBenefitLines &&
                      fLinesToApplyDiscount;
  bool lResult = false;
  if (lPerProduct) {
    LogBenefitStep("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fPromoCountByProduct) {
      LogBenefitStep("Product [", lProductCode, "] Count [", lCount, "]");
      lWalk.fItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, lCount);
      WalkPercentageLines(lWalk, PercentageLines(aLines, lProductCode, lCount), aLines);
    }
    lResult = lWalk.fResult;
  } else if (lSplit) {
    LogBenefitStep("CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines");
    LogBenefitStep("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    kLinesInvolvedInBenefit lLinesInvolvedInBenefit;
    lWalk.fLinesInvolvedInBenefit = &lLinesInvolvedInBenefit;
    lWalk.fItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fPromoCount);
    WalkPercentageLines(lWalk, PercentageLines(aLines, std::string(), fPromoCount), aLines);
    const Currency lTotalAmount =
        GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
    lResult = SplitDiscountOnLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit, lTotalAmount,
                                                  std::min(lWalk.fTotalDiscount, lTotalAmount), lWalk.fTotalAmount);
  } else {
    LogBenefitStep("CASE 1 : OnlyOnBenefitLines");
    lWalk.fItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fPromoCount);
    WalkPercentageLines(lWalk, PercentageLines(aLines, std::string(), fPromoCount), aLines);
    lResult = lWalk.fResult;
  }
  FinishUsageLimit(lWalk.fUsageLimit);
  return lResult;
}

kPromoDocumentLines kPromoBenefitManager::PercentageLines(tkPercentageLines aLines, const std::string& aProductCode,
                                                          int32_t aCount) {
  const Currency lNrItems = fPromoBenefit->fNrItems;
  switch (aLines) {
    case tkPercentageLines::BenefitLines:
      return aProductCode.empty() ? fBenefitLines->GetProductTypeLines()
                                  : fBenefitLines->GetProductsLines(aProductCode);
    case tkPercentageLines::MostExpensive:
    case tkPercentageLines::LessExpensive:
      return LineSelection().SelectMostLessExpensiveLines(
          aLines == tkPercentageLines::LessExpensive, aProductCode,
          Currency::FromInt(ItemsToInvolve(lNrItems, aCount).Trunc()));
    case tkPercentageLines::Grouped:
      return LineSelection().GetMostLessExpensiveLines(true, aProductCode, Currency::FromInt(aCount),
                                                       fGroupByMostLessExpensiveLinesCount, lNrItems);
  }
  return kPromoDocumentLines::View();
}

void kPromoBenefitManager::WalkPercentageLines(TPercentageWalk& aWalk, const kPromoDocumentLines& aLines,
                                               tkPercentageLines aKind) {
  const bool lLimited = fPromoBenefit->fNrItems > Currency();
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
    LogBenefitStep("Line [", lLine->fId, "] Product [", lLine->fCode, "] NetAmount [", lLine->fNetAmount,
                   "] Quantity [", lLine->fQuantity, "] QuantityToInvolve [", lLine->fQuantityToInvolve,
                   "] ItemsToInvolve [", aWalk.fItemsToInvolve, "] QuantityFound [", lQuantity, "] LineAmount [",
                   lAmount, "] := NetAmount / Quantity * QuantityFound");
    if (aWalk.fLinesInvolvedInBenefit) (*aWalk.fLinesInvolvedInBenefit)[lLine->fId] = lQuantity;
    PercentageStep(aWalk, *lLine, lQuantity, lAmount, lQuantityUsed);
  }
}

void kPromoBenefitManager::PercentageStep(TPercentageWalk& aWalk, kPromoDocumentLine& aLine, Currency aQuantity,
                                          Currency aAmount, Currency aQuantityUsed) {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  const Currency lPercentage = lBenefit.fPercentage;
  kBenefitUsageLimit& lUsageLimit = aWalk.fUsageLimit;
  const Currency lAmount = lUsageLimit.CapAmountBeforeDiscount(aAmount);
  aWalk.fTotalAmount += lAmount;

  Currency lDiscount;
  if (lBenefit.fApplyRounding) {
    // The price after discount goes onto the benefit's grid; the discount is what that takes off.
    const Currency lPrice = Currency::FromFormula(lAmount.AsLongDouble() -
                                                  lAmount.AsLongDouble() * lPercentage.AsLongDouble() / 100);
    const Currency lRoundedPrice = ApplyRounding(lBenefit.fRoundingType, lBenefit.fRoundingUseIntermediateValue,
                                                 lBenefit.fRoundingValue, lPrice);
    lDiscount = lAmount - lRoundedPrice;
    LogBenefitStep("   lDiscount [", lDiscount, "] := LineAmount [", lAmount,
                   "] - ApplyRounding(LineAmount - LineAmount * Percentage [", lPercentage, "] / 100 [", lPrice, "]) [",
                   lRoundedPrice, "]");
  } else {
    // The discount given so far always equals the rounded percentage of the amount seen so far.
    lDiscount = RoundToCents(Currency::FromFormula(
        aWalk.fTotalAmount.AsLongDouble() * lPercentage.AsLongDouble() / 100 - aWalk.fTotalDiscount.AsLongDouble()));
    LogBenefitStep("   lDiscount [", lDiscount, "] := RoundToCents(TotalAmount [", aWalk.fTotalAmount,
                   "] * Percentage [", lPercentage, "] / 100 - TotalDiscount [", aWalk.fTotalDiscount, "])");
  }
  if (lUsageLimit.LimitsDiscountAmount()) {
    lDiscount = lUsageLimit.CapDiscountAmount(lDiscount);
    LogBenefitStep("   Capped by the usage limit => lDiscount [", lDiscount, "] RemainingDiscountAmount [",
                   lUsageLimit.RemainingDiscountAmount(), "]");
  }
  // A price that the grid moved up gives no discount, and takes nothing from the total either.
  if (lDiscount <= Currency()) {
    if (!lBenefit.fApplyRounding) aWalk.fTotalDiscount += lDiscount;
    return;
  }

  lUsageLimit.LowerAmountBeforeDiscount(lAmount);
  if (aWalk.fLinesInvolvedInBenefit) {
    if (!fSimulateBenefitApplication) AddLineBenefitUse(aLine, fItem->fDefinition->fCode, aQuantity, false);
  } else {
    if (fSimulateBenefitApplication) {
      LogBenefitStep("   |-> Is a Simulation DO NOT AddDiscount");
      AddSimulationDiscount(aLine, std::string(), lPercentage, lDiscount, tkPromoDiscountBasedOn::UnitSpecialPrice,
                            std::string(), Currency());
    } else {
      AddDiscount(aLine, std::string(), lPercentage, lDiscount, lAmount, aQuantityUsed, false,
                  tkPromoDiscountBasedOn::UnitSpecialPrice, std::string(), Currency());
    }
    fBenefitWithDiscount = true;
    aWalk.fResult = true;
  }
  aWalk.fTotalDiscount += lDiscount;
  if (!aWalk.fLinesInvolvedInBenefit) {
    fTotalDiscountAmount = aWalk.fTotalDiscount;
    fTotalAmountBeforeDiscount = aWalk.fTotalAmount;
  }
  if (lBenefit.fNrItems > Currency()) aWalk.fItemsToInvolve = std::max(Currency(), aWalk.fItemsToInvolve - aQuantity);
}

}  // namespace promoe
