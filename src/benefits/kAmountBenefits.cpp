/*
 * Works out amount discounts in two passes: the first takes units from the lines in order and
 * totals their amounts, the second spreads the capped discount over those same units. Both passes
 * must pick the same units, or the shares no longer fit the total. DiscountAmount and
 * DiscountAmountOnEachLine create a TAmountWalk, choose the lines per product code or over all
 * benefit lines, and end with FinishUsageLimit. The other methods receive the walk, which carries
 * the usage limit, the group, the amount before discount and the result from one call to the next.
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
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLine.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// A fixed amount per application of the promotion, spread over the benefit lines in proportion to
// their amounts; with an item limit and several applications, one cycle per application, each on the
// units the earlier cycles left.
//
// An amount per discounted unit: line by line (never more than the line's amount), or as one total
// spread over the lines in proportion to their amounts. The discount always stays on these lines.
//
// An amount per unit on the dearest or the cheapest units, as one total spread over the selected
// lines in proportion to their amounts. The discounts carry no group.

namespace promoe {

// Chooses between three routes: per product code when counts by product exist, split over trigger
// lines when the benefit asks for it, otherwise directly on the benefit lines. The product route
// is tested first, so it wins when both conditions hold.
bool kPromoBenefitManager::DiscountAmount() {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep("DiscountAmount");
  // One walk and one new GUID text serve all products and cycles of this call, so the amount
  // before discount keeps adding up across them.
  TAmountWalk lWalk(fPromoUsageLimit, NewGuidText());
  LogUsageLimit(lWalk.fUsageLimit);
  // An item limit of 0 means no limit: whole lines take part with their full net amount.
  const bool lLimited = lBenefit.fNrItems > Currency();
  if (HasPromoCountByProduct()) {
    LogBenefitStep("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fPromoCountByProduct) {
      LogBenefitStep("Product [", lProductCode, "] Count [", lCount, "]");
      const kPromoDocumentLines lLines = fBenefitLines->GetProductsLines(lProductCode);
      // AmountSingleProcedure applies the item limit once and does not multiply it by the count,
      // so a limited benefit with several applications has to go through the cycles. Without a
      // limit the applications merge into one total: count 3 and amount 5.00 give 15.00.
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
      const Currency lQuantity = lLimited ? std::min(lLine->fQuantity, lItemsToInvolve) : lLine->fQuantity;
      const Currency lAmount = lLimited ? LineAmount(*lLine, lQuantity) : lLine->fNetAmount;
      // Once the limit is used up, the remaining lines are still recorded, with 0 units.
      lLinesInvolvedInBenefit[lLine->fId] = lQuantity;
      lTotalAmount += lAmount;
      if (lLimited) lItemsToInvolve -= lQuantity;
      LogBenefitStep("   Line [", lLine->fId, "] QuantityFound [", lQuantity, "] LineAmount [", lAmount,
                     "] => TotalAmount [", lTotalAmount, "]");
    }
    lWalk.fTotalAmountBeforeDiscount = lTotalAmount;
    // The discount cannot exceed what the benefit lines are worth: 3 applications of 5.00 on lines
    // worth 12.00 give 12.00. It is capped below by the amount of the lines that receive it, then
    // by the usage limit.
    Currency lDiscount =
        std::min(Currency::FromFormula(fPromoCount * lBenefit.fAmount.AsLongDouble()), lTotalAmount);
    const Currency lTotalAmountToApplyDiscount =
        GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
    lDiscount = lWalk.CapTotalDiscount(std::min(lDiscount, lTotalAmountToApplyDiscount));
    // Charged only when a discount remains after the caps, so a benefit that gives nothing leaves
    // this part of the usage limit untouched.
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

// Handles one application, or several merged into aPromotionAmount by the caller. With an item
// limit of 3 and lines of 2 and 4 units, the totals pass takes 2 units and then 1, and only the
// amounts of those 3 units bound the discount and serve as the base for spreading it.
void kPromoBenefitManager::AmountSingleProcedure(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                 Currency aPromotionAmount) {
  const Currency lNrItems = fPromoBenefit->fNrItems;
  const bool lLimited = lNrItems > Currency();
  LogBenefitStep("Single procedure => PromotionAmount [", aPromotionAmount, "]");
  Currency lTotalAmount;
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
  // Added rather than assigned, because this method can run once per product on the same walk.
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  const Currency lDiscount = aWalk.CapTotalDiscount(std::min(lTotalAmount, aPromotionAmount));
  LogBenefitStep("   lTotalDiscountAmount [", lDiscount, "] := Min(TotalAmount [", lTotalAmount, "], PromotionAmount [",
                 aPromotionAmount, "]) capped by the usage limit");
  DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lNrItems, lLimited,
                   [lLimited](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                     // Must mirror the totals pass above. Without a limit that pass used the full
                     // net amount, so the share does too, and its quantity stays 0.
                     if (!lLimited) return TAmountShare{Currency(), aLine.fNetAmount};
                     const Currency lQuantity = std::min(aLine.fQuantity, aItemsToInvolve);
                     return TAmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                   });
}

// Runs each application separately, so that each gets its own item limit and its own amount. With
// a limit of 2 and lines of 3 and 2 units, cycle 1 takes 2 units of the first line, cycle 2 takes
// 1 of the first and 1 of the second, and cycle 3 takes the last unit of the second. A cycle that
// finds no units left has a total of 0 and therefore nothing to spread.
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
      // A line not used before gets an entry of 0 here, so all its units count as available.
      const Currency lAvailable = std::max(Currency(), lLine->fQuantity - lUsedByEarlierCycles[lLine]);
      // Besides skipping used-up lines, this keeps the division by lAvailable below from dividing
      // by zero.
      if (lAvailable <= Currency()) continue;
      const Currency lQuantity = std::min(lAvailable, lItemsToInvolve);
      const Currency lAmount = Currency::FromFormula(lLine->fNetAmount.AsLongDouble() / lAvailable.AsLongDouble() *
                                                     lQuantity.AsLongDouble());
      lTotalAmount += lAmount;
      lCycleUse[lLine] = {lQuantity, lAvailable};
      // Only lines recorded in lCycleUse may go to the distribution, because the callback looks
      // them up with at(), which throws for a line that is missing.
      lCycleLines.Add(*lLine);
      lItemsToInvolve -= lQuantity;
      LogBenefitStep("   Line [", lLine->fId, "] Available [", lAvailable, "] Quantity [", lQuantity, "] LineAmount [",
                     lAmount, "] := NetAmount / Available * Quantity");
    }
    aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
    // The amount is taken once, not times the count, since one cycle is one application.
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
    // Booked after the distribution and for each line of the cycle, whatever share it received, so
    // the next cycle moves on to units not yet taken.
    for (const auto& [lLine, lUse] : lCycleUse) lUsedByEarlierCycles[lLine] += lUse.first;
  }
}

// Applies the amount per unit in one of two ways, which can give different totals. Take 3.00 per
// unit, a count of 1, no item limit, and two single-unit lines worth 2.00 and 10.00. Line by line,
// the first is capped at 2.00 and the second gets 3.00, together 5.00. As one total, the discount
// is 6.00 and is spread as 1.00 and 5.00. The usage limit may lower either result.
bool kPromoBenefitManager::DiscountAmountOnEachLine() {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep("DiscountAmountOnEachLine");
  TAmountWalk lWalk(fPromoUsageLimit, NewGuidText());
  LogUsageLimit(lWalk.fUsageLimit);
  LogBenefitStep("SplitDiscountAmountRecursively [", (lBenefit.fSplitDiscountAmountRecursively ? "1" : "0"), "]");
  auto lApply = [&](const kPromoDocumentLines& aLines, int32_t aCount) {
    if (lBenefit.fSplitDiscountAmountRecursively)
      AmountOnEachLinePerLine(lWalk, aLines, aCount);
    else
      AmountOnEachLineProportional(lWalk, aLines, aCount);
  };
  if (HasPromoCountByProduct()) {
    LogBenefitStep("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fPromoCountByProduct) {
      LogBenefitStep("Product [", lProductCode, "] Count [", lCount, "]");
      lApply(fBenefitLines->GetProductsLines(lProductCode), lCount);
    }
  } else {
    lApply(fBenefitLines->GetProductTypeLines(), fPromoCount);
  }
  FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

// Caps and writes each line on its own, so what one line cannot absorb is lost and not passed on
// to the others. Lines are served in the order given, and the item limit and usage limit may run
// out before the last one.
void kPromoBenefitManager::AmountOnEachLinePerLine(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                   int32_t aCount) {
  const Currency lUnitAmount = fPromoBenefit->fAmount;
  const bool lLimited = fPromoBenefit->fNrItems > Currency();
  Currency lItemsToInvolve = ItemsToInvolve(fPromoBenefit->fNrItems, aCount);
  for (kPromoDocumentLine* lLine : aLines) {
    if (lLimited && lItemsToInvolve <= Currency()) break;
    const Currency lQuantity = lLimited ? std::min(lLine->fQuantity, lItemsToInvolve) : lLine->fQuantity;
    const Currency lAmount = lLimited ? LineAmount(*lLine, lQuantity) : lLine->fNetAmount;
    aWalk.fTotalAmountBeforeDiscount += lAmount;
    // 2 units at 3.00 on a line worth 5.00 give 5.00, not 6.00.
    Currency lDiscount =
        std::min(lAmount, Currency::FromFormula(lUnitAmount.AsLongDouble() * lQuantity.AsLongDouble()));
    lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    LogBenefitStep("   Line [", lLine->fId, "] Quantity [", lQuantity, "] LineAmount [", lAmount, "] Discount [",
                   lDiscount, "] := Min(LineAmount, Amount * Quantity) capped by the usage limit");
    // A line whose discount comes out as 0 is not written and takes nothing from the item budget,
    // so the next line can still use those units. Its amount has already been added to the walk's
    // total.
    if (lDiscount <= Currency()) continue;
    aWalk.fUsageLimit.LowerAmountBeforeDiscount(lAmount);
    WriteDiscount(*lLine, aWalk.fGroup, Currency(), lDiscount, lAmount, lQuantity, false);
    fTotalDiscountAmount += lDiscount;
    // Copied from the walk, not added up here, because the walk's total already includes the
    // earlier lines and products.
    fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
    aWalk.fResult = true;
    if (lLimited) lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lQuantity);
  }
}

// Builds one discount for all the lines and spreads it by amount, so a cheap line passes on to
// dearer ones what it could not absorb itself. Only the worth of the lines together caps the
// discount, not the worth of each.
void kPromoBenefitManager::AmountOnEachLineProportional(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                        int32_t aCount) {
  const Currency lNrItems = fPromoBenefit->fNrItems;
  const bool lLimited = lNrItems > Currency();
  const Currency lItems = ItemsToInvolve(lNrItems, aCount);
  Currency lTotalQuantity;
  Currency lTotalAmount;
  Currency lItemsToInvolve = lItems;
  for (kPromoDocumentLine* lLine : aLines) {
    // Counts all units, including those beyond the limit; the limit is applied to this sum
    // afterwards.
    lTotalQuantity += lLine->fQuantity;
    if (lLimited) {
      const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
      lTotalAmount += LineAmount(*lLine, lQuantity);
      lItemsToInvolve -= lQuantity;
    } else {
      lTotalAmount += lLine->fNetAmount;
    }
  }
  // Under a limit, the units found are the smaller of the two figures: 7 units on the lines and 5
  // allowed count as 5, while 4 units count as 4.
  const long double lQuantityFound = lLimited ? std::min(lTotalQuantity, lItems).AsLongDouble()
                                              : aCount * lTotalQuantity.AsLongDouble();
  const Currency lDiscount = aWalk.CapTotalDiscount(
      std::min(Currency::FromFormula(fPromoBenefit->fAmount.AsLongDouble() * lQuantityFound), lTotalAmount));
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  LogBenefitStep("   lTotalDiscountAmount [", lDiscount, "] := Min(Amount [", fPromoBenefit->fAmount,
                 "] * Quantity, TotalAmount [", lTotalAmount, "]) capped by the usage limit");
  DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lItems, lLimited,
                   [lLimited](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                     if (!lLimited) return TAmountShare{Currency(), aLine.fNetAmount};
                     const Currency lQuantity = std::min(aLine.fQuantity, aItemsToInvolve);
                     return TAmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                   });
}

// The units taken from aLines set the size of the discount, and the split type decides which lines
// receive it. The method assigns the walk's result and charges the walk's whole running total, so
// it expects a walk on which nothing has been added yet.
void kPromoBenefitManager::AmountSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines) {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  const Currency lItems = ItemsToInvolve(lBenefit.fNrItems, fPromoCount);
  Currency lItemsToInvolve = lItems;
  Currency lTotalQuantity;
  kLinesInvolvedInBenefit lLinesInvolvedInBenefit;
  for (kPromoDocumentLine* lLine : aLines) {
    lTotalQuantity += lLine->fQuantity;
    const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
    // The split looks up by line id how many units each line contributed, and lines beyond the
    // limit are entered with 0.
    lLinesInvolvedInBenefit[lLine->fId] = lQuantity;
    aWalk.fTotalAmountBeforeDiscount += LineAmount(*lLine, lQuantity);
    // A simulation must not mark units as used on the document, and a line that gave no units has
    // nothing to mark.
    if (!fSimulateBenefitApplication && lQuantity > Currency())
      AddLineBenefitUse(*lLine, fItem->fDefinition->fCode, lQuantity, false);
    lItemsToInvolve -= lQuantity;
    LogBenefitStep("   Line [", lLine->fId, "] QuantityFound [", lQuantity, "]");
  }
  const Currency lDiscount =
      Currency::FromFormula(lBenefit.fAmount.AsLongDouble() * std::min(lItems, lTotalQuantity).AsLongDouble());
  const Currency lTotalAmountToApplyDiscount =
      GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
  // The cap is the amount of the lines receiving the discount, not that of the lines that were
  // counted. DiscountAmount, in contrast, applies both.
  const Currency lCapped = aWalk.CapTotalDiscount(std::min(lDiscount, lTotalAmountToApplyDiscount));
  if (lCapped > Currency()) aWalk.fUsageLimit.LowerAmountBeforeDiscount(aWalk.fTotalAmountBeforeDiscount);
  aWalk.fResult =
      SplitDiscountOnLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit,
                                          lTotalAmountToApplyDiscount, lCapped, aWalk.fTotalAmountBeforeDiscount);
}

// Serves lines already selected by the caller and takes units from the front, so their order
// decides which units count. With 1.50 per unit, 3 items allowed and two lines of 2 units, it
// takes 2 and then 1, giving 4.50 unless those units are worth less.
void kPromoBenefitManager::AmountOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                 int32_t aCount, bool aGrouped) {
  // Under the grouping a line takes part with the units the grouping marked on it.
  auto lUnits = [aGrouped](const kPromoDocumentLine& aLine) {
    // Both passes read the units through this one function; if one of them used fQuantity
    // directly, grouped lines would be totalled and shared on different units.
    return aGrouped ? aLine.fQuantityToInvolve : aLine.fQuantity;
  };
  const Currency lItems = ItemsToInvolve(fPromoBenefit->fNrItems, aCount);
  Currency lItemsToInvolve = lItems;
  Currency lTotalQuantity;
  Currency lTotalAmount;
  for (kPromoDocumentLine* lLine : aLines) {
    lTotalQuantity += lUnits(*lLine);
    const Currency lQuantity = std::min(lUnits(*lLine), lItemsToInvolve);
    lTotalAmount += LineAmount(*lLine, lQuantity);
    lItemsToInvolve -= lQuantity;
  }
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  const Currency lDiscount = aWalk.CapTotalDiscount(std::min(
      Currency::FromFormula(fPromoBenefit->fAmount.AsLongDouble() * std::min(lItems, lTotalQuantity).AsLongDouble()),
      lTotalAmount));
  LogBenefitStep("   lTotalDiscountAmount [", lDiscount, "] := Min(Amount [", fPromoBenefit->fAmount,
                 "] * QuantityFound, TotalAmount [", lTotalAmount, "]) capped by the usage limit");
  // The ratio has four decimals here, while the other distributions in these methods use a double.
  // Switching it can move a cent from one line to another.
  DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::FourDecimals, lItems, false,
                   [lUnits](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                     const Currency lQuantity = std::min(lUnits(aLine), aItemsToInvolve);
                     return TAmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                   });
}

}  // namespace promoe
