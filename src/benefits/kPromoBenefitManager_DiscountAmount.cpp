/*
 * Spreads the benefit's fixed amount over document lines. The entry method picks one of three
 * routes: product by product when there are counts per product, a total computed on the benefit
 * lines and then split over the trigger lines or over both, or the benefit lines alone. The first
 * and last routes go to the cycle procedure when an item limit meets several applications, and to
 * the single procedure otherwise. One walk object passes through all the steps and gathers the
 * amount before discount and the result, so products and cycles draw on the same usage limit,
 * which is finished once at the end.
 */
#include <algorithm>
#include <map>
#include <string>

#include "base/Guid.h"
#include "benefits/ItemCounting.h"
#include "benefits/TAmountWalk.h"
#include "benefits/kProgressiveDistribution.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocumentLine.h"

// A fixed amount per application of the promotion, spread over the benefit lines in proportion to
// their amounts; with an item limit and several applications, one cycle per application, each on the
// units the earlier cycles left.

namespace promoe {

bool kPromoBenefitManager::DiscountAmount() {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep("DiscountAmount");
  // One walk, with one group text, serves the whole call. Creating it inside a product loop would
  // restart the usage limit for each product.
  TAmountWalk lWalk(fPromoUsageLimit, NewGuidText());
  LogUsageLimit(lWalk.fUsageLimit);
  // An item limit of zero means no limit: lines then take part whole.
  const bool lLimited = lBenefit.fNrItems > Currency();
  if (HasPromoCountByProduct()) {
    LogBenefitStep("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fPromoCountByProduct) {
      LogBenefitStep("Product [", lProductCode, "] Count [", lCount, "]");
      const kPromoDocumentLines lLines = fBenefitLines->GetProductsLines(lProductCode);
      // With an amount of 5.00, a count of 3 and no limit, a single pass hands out up to 15.00.
      // With a limit of 2 units, three cycles hand out up to 5.00 each, on 2 units at a time.
      if (lCount > 1 && lLimited)
        AmountCycleProcedure(lWalk, lLines, lCount);
      else
        AmountSingleProcedure(lWalk, lLines, Currency::FromFormula(lCount * lBenefit.fAmount.AsLongDouble()));
    }
  } else if (HasDiscountSplitOverTriggerLines()) {
    LogBenefitStep("CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines");
    LogBenefitStep("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    kLinesInvolvedInBenefit lLinesInvolvedInBenefit;
    Currency lItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fPromoCount);
    Currency lTotalAmount;
    for (kPromoDocumentLine* lLine : fBenefitLines->GetProductTypeLines()) {
      // With 5 items to involve and lines of 3 and 4 units, the lines give 3 and 2 units. The loop
      // does not stop there: later lines are still recorded, with a quantity of zero.
      const Currency lQuantity = lLimited ? std::min(lLine->fQuantity, lItemsToInvolve) : lLine->fQuantity;
      const Currency lAmount = lLimited ? LineAmount(*lLine, lQuantity) : lLine->fNetAmount;
      lLinesInvolvedInBenefit[lLine->fId] = lQuantity;
      lTotalAmount += lAmount;
      if (lLimited) lItemsToInvolve -= lQuantity;
      LogBenefitStep("   Line [", lLine->fId, "] QuantityFound [", lQuantity, "] LineAmount [", lAmount,
                     "] => TotalAmount [", lTotalAmount, "]");
    }
    // Assigned rather than added, since this route runs once and nothing was gathered before it.
    lWalk.fTotalAmountBeforeDiscount = lTotalAmount;
    // Three applications of 5.00 ask for 15.00, but benefit lines worth 12.00 bring that down to
    // 12.00.
    Currency lDiscount =
        std::min(Currency::FromFormula(fPromoCount * lBenefit.fAmount.AsLongDouble()), lTotalAmount);
    // The lines that receive the discount can differ from the benefit lines and be worth less, so
    // their total is a second ceiling. The split needs the same total again below.
    const Currency lTotalAmountToApplyDiscount =
        GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
    lDiscount = lWalk.CapTotalDiscount(std::min(lDiscount, lTotalAmountToApplyDiscount));
    // The limit's amount before discount is drawn on only when a discount is left after all the
    // ceilings.
    if (lDiscount > Currency()) lWalk.fUsageLimit.LowerAmountBeforeDiscount(lTotalAmount);
    lWalk.fResult = SplitDiscountOnLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit,
                                                        lTotalAmountToApplyDiscount, lDiscount, lTotalAmount);
  } else {
    LogBenefitStep("CASE 1 : OnlyOnBenefitLines");
    const kPromoDocumentLines lLines = fBenefitLines->GetProductTypeLines();
    if (fPromoCount > 1 && lLimited)
      AmountCycleProcedure(lWalk, lLines, fPromoCount);
    else
      AmountSingleProcedure(lWalk, lLines, Currency::FromFormula(fPromoCount * lBenefit.fAmount.AsLongDouble()));
  }
  FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

// Works in two passes over the same lines: the first adds up the amount of the units taking part,
// the second, inside DistributeAmount, asks for each line's share of that total. The promotion
// amount arrives already multiplied by the number of applications.
void kPromoBenefitManager::AmountSingleProcedure(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                 Currency aPromotionAmount) {
  const Currency lNrItems = fPromoBenefit->fNrItems;
  const bool lLimited = lNrItems > Currency();
  LogBenefitStep("Single procedure => PromotionAmount [", aPromotionAmount, "]");
  Currency lTotalAmount;
  // The limit is not multiplied by a count here, because the callers send a limited benefit with
  // more than one application to the cycle procedure.
  Currency lItemsToInvolve = lNrItems;
  for (kPromoDocumentLine* lLine : aLines) {
    if (lLimited) {
      const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
      lTotalAmount += LineAmount(*lLine, lQuantity);
      lItemsToInvolve -= lQuantity;
    } else {
      lTotalAmount += lLine->fNetAmount;
    }
  }
  // Added, not assigned: with counts per product this method runs once for each product on the
  // same walk.
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  const Currency lDiscount = aWalk.CapTotalDiscount(std::min(lTotalAmount, aPromotionAmount));
  LogBenefitStep("   lTotalDiscountAmount [", lDiscount, "] := Min(TotalAmount [", lTotalAmount, "], PromotionAmount [",
                 aPromotionAmount, "]) capped by the usage limit");
  // The share must follow the same quantity rule as the loop above, or the shares would no longer
  // add up to the total they are measured against. For amounts of 20.00 and 10.00 and a discount
  // of 6.00, the proportional parts are 4.00 and 2.00.
  DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lNrItems, lLimited,
                   [lLimited](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                     if (!lLimited) return TAmountShare{Currency(), aLine.fNetAmount};
                     const Currency lQuantity = std::min(aLine.fQuantity, aItemsToInvolve);
                     return TAmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                   });
}

// Each cycle takes up to the item limit in line order, from what earlier cycles left. With a limit
// of 3, lines of 2 and 5 units and two cycles, the first takes 2 and 1 units, and the second skips
// the first line and takes 3 of the 4 units left on the other.
void kPromoBenefitManager::AmountCycleProcedure(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                int32_t aCycles) {
  const Currency lNrItems = fPromoBenefit->fNrItems;
  // The units each line gave to earlier cycles; a cycle only takes what they left.
  std::map<const kPromoDocumentLine*, Currency> lUsedByEarlierCycles;
  for (int32_t lCycle = 1; lCycle <= aCycles; ++lCycle) {
    LogBenefitStep("Cycle procedure => Cycle [", lCycle, "]");
    // Per line taking part in this cycle: the units it takes and the units it had left, whose current
    // amount the discount is computed on.
    std::map<const kPromoDocumentLine*, std::pair<Currency, Currency>> lCycleUse;
    kPromoDocumentLines lCycleLines = kPromoDocumentLines::View();
    Currency lItemsToInvolve = lNrItems;
    Currency lTotalAmount;
    for (kPromoDocumentLine* lLine : aLines) {
      if (lItemsToInvolve <= Currency()) break;
      // The index operator creates a zero entry for a line no cycle has used yet, so its full
      // quantity is available.
      const Currency lAvailable = std::max(Currency(), lLine->fQuantity - lUsedByEarlierCycles[lLine]);
      // Skipping an exhausted line also keeps the division by the available units below from
      // dividing by zero.
      if (lAvailable <= Currency()) continue;
      const Currency lQuantity = std::min(lAvailable, lItemsToInvolve);
      const Currency lAmount = Currency::FromFormula(lLine->fNetAmount.AsLongDouble() / lAvailable.AsLongDouble() *
                                                     lQuantity.AsLongDouble());
      lTotalAmount += lAmount;
      // The map and the cycle's lines are filled together: the share function below looks lines up
      // with at, which throws for a line that is missing from the map.
      lCycleUse[lLine] = {lQuantity, lAvailable};
      lCycleLines.Add(*lLine);
      lItemsToInvolve -= lQuantity;
      LogBenefitStep("   Line [", lLine->fId, "] Available [", lAvailable, "] Quantity [", lQuantity, "] LineAmount [",
                     lAmount, "] := NetAmount / Available * Quantity");
    }
    aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
    // The ceiling is the amount of one application, not multiplied by the count, since each cycle
    // stands for one application.
    const Currency lDiscount = aWalk.CapTotalDiscount(std::min(lTotalAmount, fPromoBenefit->fAmount));
    LogBenefitStep("   lTotalDiscountAmount [", lDiscount, "] := Min(TotalAmount [", lTotalAmount, "], Amount [",
                   fPromoBenefit->fAmount, "]) capped by the usage limit");
    // Each line's share is computed on the same units and amount as its part of the cycle's total, so
    // the shares add up to the cycle's discount.
    DistributeAmount(aWalk, lCycleLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lNrItems, true,
                     [&lCycleUse](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                       const auto& [lUse, lAvailable] = lCycleUse.at(&aLine);
                       const Currency lQuantity = std::min(lUse, aItemsToInvolve);
                       return TAmountShare{lQuantity, Currency::FromFormula(aLine.fNetAmount.AsLongDouble() /
                                                                            lAvailable.AsLongDouble() *
                                                                            lQuantity.AsLongDouble())};
                     });
    // Units count as used even when the usage limit left no discount for this cycle. This comes
    // after the distribution, so the next cycle starts from the units that remain.
    for (const auto& [lLine, lUse] : lCycleUse) lUsedByEarlierCycles[lLine] += lUse.first;
  }
}

}  // namespace promoe
