/*
 * Turns a fixed unit price into a discount per line, for as many units as the benefit covers. The
 * entry methods pass the direction to OnMostLessExpensive; the work on the chosen lines is in
 * FixedPriceOnSelectedLines. That method has two modes: without a map it writes the discount on
 * each line as it goes, and with a map it notes the units and amounts so that
 * SplitFixedPriceDiscount can spread the discount afterwards. Units are taken from the front of
 * the list, so its order matters.
 */
#include <algorithm>
#include <string>

#include "benefits/ItemCounting.h"
#include "benefits/TAmountWalk.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocumentLine.h"

// The dearest or the cheapest units sold at the benefit's price.

namespace promoe {

bool kPromoBenefitManager::FixedUnitPriceOnMostExpensive() {
  return OnMostLessExpensive("FixedUnitPriceOnMostExpensive", false, tkUnitBenefit::FixedPrice);
}

bool kPromoBenefitManager::FixedUnitPriceOnLessExpensive() {
  return OnMostLessExpensive("FixedUnitPriceOnLessExpensive", true, tkUnitBenefit::FixedPrice);
}

// Handing over the map is what selects the collecting mode. The map must be filled before the
// split, which reads from it which lines took part.
void kPromoBenefitManager::FixedPriceSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines) {
  kLinesInvolvedInBenefit lLinesInvolvedInBenefit;
  FixedPriceOnSelectedLines(aWalk, aLines, fPromoCount, false, &lLinesInvolvedInBenefit);
  SplitFixedPriceDiscount(aWalk, lLinesInvolvedInBenefit);
}

// With aGrouped set, aCount and the units marked on the lines must come from the same grouping. A
// null aLinesInvolvedInBenefit means the discounts are written directly.
void kPromoBenefitManager::FixedPriceOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                     int32_t aCount, bool aGrouped,
                                                     kLinesInvolvedInBenefit* aLinesInvolvedInBenefit) {
  const Currency lFixedPrice = fPromoBenefit->fAmount;
  Currency lItemsToInvolve = ItemsToInvolve(fPromoBenefit->fNrItems, aCount);
  for (kPromoDocumentLine* lLine : aLines) {
    if (lItemsToInvolve <= Currency()) break;
    // A line that is not eligible is passed over without using up units, so the next line can take
    // them.
    if (!IsEligibleForFixedPrice(*lLine)) continue;
    // Under the grouping a line sells at the price the units the grouping marked on it.
    const Currency lQuantity = std::min(aGrouped ? lLine->fQuantityToInvolve : lLine->fQuantity, lItemsToInvolve);
    // Units beyond the benefit keep the line's average net price. For a net amount of 30 on 3
    // units, 2 of them at a fixed price of 8, the new amount is 16 + 10 = 26 and the discount 4. A
    // fixed price above the average net price makes the discount negative.
    const Currency lNewAmount = Currency::FromFormula(
        lFixedPrice.AsLongDouble() * lQuantity.AsLongDouble() +
        lLine->fNetAmount.AsLongDouble() / lLine->fQuantity.AsLongDouble() *
            (lLine->fQuantity.AsLongDouble() - lQuantity.AsLongDouble()));
    Currency lDiscount = lLine->fNetAmount - lNewAmount;
    LogBenefitStep("   Line [", lLine->fId, "] Quantity [", lQuantity, "] NewAmount [", lNewAmount,
                   "] := Amount * Quantity + NetAmount / LineQuantity * (LineQuantity - "
                   "Quantity) => Discount [",
                   lDiscount, "]");
    // In this mode the amount before discount counts the units taken, not the whole line. The
    // branch does not lower lItemsToInvolve itself but passes it to RecordFixedPriceBenefitUse.
    if (aLinesInvolvedInBenefit) {
      (*aLinesInvolvedInBenefit)[lLine->fId] = lQuantity;
      const Currency lAmount = LineAmount(*lLine, lQuantity);
      aWalk.fTotalAmountBeforeDiscount += lAmount;
      lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
      RecordFixedPriceBenefitUse(aWalk, *lLine, lDiscount, lAmount, lQuantity, lItemsToInvolve);
      continue;
    }
    aWalk.fTotalAmountBeforeDiscount += lLine->fNetAmount;
    lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    // Under the grouping the use recorded can be larger than the units priced: a line of 5 units
    // with 2 marked and 4 still to involve is recorded with 4, while the countdown below drops by
    // 2.
    const Currency lQuantityUsed = aGrouped ? std::min(lLine->fQuantity, lItemsToInvolve) : lQuantity;
    // Units are used up only when a discount was written, so a line that gave nothing leaves its
    // units to the lines after it.
    if (WriteFixedPriceDiscount(aWalk, *lLine, lDiscount, lLine->fNetAmount, lQuantityUsed))
      lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lQuantity);
  }
}

}  // namespace promoe
