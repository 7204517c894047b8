/*
 * Gives an amount off for each unit taking part and keeps the discount on the benefit lines. The
 * entry method hands either each product's lines with its count, or all benefit lines with the
 * promotion count, to one of two procedures chosen by a benefit flag. One procedure bounds and
 * writes the discount line by line; the other bounds a single total and leaves the spreading to
 * DistributeAmount. Both work on the same walk, so the usage limit runs on from line to line and
 * from product to product.
 */
#include <algorithm>
#include <string>

#include "base/Guid.h"
#include "benefits/ItemCounting.h"
#include "benefits/TAmountWalk.h"
#include "benefits/kProgressiveDistribution.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocumentLine.h"

// An amount per discounted unit: line by line (never more than the line's amount), or as one total
// spread over the lines in proportion to their amounts. The discount always stays on these lines.

namespace promoe {

bool kPromoBenefitManager::DiscountAmountOnEachLine() {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep("DiscountAmountOnEachLine");
  TAmountWalk lWalk(fPromoUsageLimit, NewGuidText());
  LogUsageLimit(lWalk.fUsageLimit);
  LogBenefitStep("SplitDiscountAmountRecursively [", (lBenefit.fSplitDiscountAmountRecursively ? "1" : "0"), "]");
  // The two procedures can give different totals. With 5.00 per unit and single units at 3.00 and
  // 20.00, the line by line way gives 3.00 and 5.00, so 8.00 in all; the proportional way gives
  // the smaller of 10.00 and 23.00, so 10.00.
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

// Handles each line on its own: takes units from the limit, bounds the discount by the line's
// amount, caps it by the usage limit and writes it at once. What one line used up is therefore
// known when the next is capped.
void kPromoBenefitManager::AmountOnEachLinePerLine(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                   int32_t aCount) {
  const Currency lUnitAmount = fPromoBenefit->fAmount;
  const bool lLimited = fPromoBenefit->fNrItems > Currency();
  Currency lItemsToInvolve = ItemsToInvolve(fPromoBenefit->fNrItems, aCount);
  for (kPromoDocumentLine* lLine : aLines) {
    if (lLimited && lItemsToInvolve <= Currency()) break;
    const Currency lQuantity = lLimited ? std::min(lLine->fQuantity, lItemsToInvolve) : lLine->fQuantity;
    const Currency lAmount = lLimited ? LineAmount(*lLine, lQuantity) : lLine->fNetAmount;
    // Counted before the discount is known, so a line that ends up without one still adds to the
    // walk's amount before discount.
    aWalk.fTotalAmountBeforeDiscount += lAmount;
    // Three units at 2.00 ask for 6.00; if those units are worth 5.00, the discount is 5.00.
    Currency lDiscount =
        std::min(lAmount, Currency::FromFormula(lUnitAmount.AsLongDouble() * lQuantity.AsLongDouble()));
    lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    LogBenefitStep("   Line [", lLine->fId, "] Quantity [", lQuantity, "] LineAmount [", lAmount, "] Discount [",
                   lDiscount, "] := Min(LineAmount, Amount * Quantity) capped by the usage limit");
    // A line left without a discount takes nothing from the usage limit or from the items to
    // involve, so later lines can use those units.
    if (lDiscount <= Currency()) continue;
    aWalk.fUsageLimit.LowerAmountBeforeDiscount(lAmount);
    WriteDiscount(*lLine, aWalk.fGroup, Currency(), lDiscount, lAmount, lQuantity, false);
    fTotalDiscountAmount += lDiscount;
    // The walk already holds the running sum, so it is copied, while the discount above is added
    // line by line.
    fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
    aWalk.fResult = true;
    if (lLimited) lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lQuantity);
  }
}

// Computes one discount from the units found and the amount per unit, then spreads it by line
// amount.
void kPromoBenefitManager::AmountOnEachLineProportional(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                        int32_t aCount) {
  const Currency lNrItems = fPromoBenefit->fNrItems;
  const bool lLimited = lNrItems > Currency();
  const Currency lItems = ItemsToInvolve(lNrItems, aCount);
  Currency lTotalQuantity;
  Currency lTotalAmount;
  Currency lItemsToInvolve = lItems;
  for (kPromoDocumentLine* lLine : aLines) {
    // Sums full line quantities even under a limit; the limit is applied to the sum below.
    lTotalQuantity += lLine->fQuantity;
    if (lLimited) {
      const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
      lTotalAmount += LineAmount(*lLine, lQuantity);
      lItemsToInvolve -= lQuantity;
    } else {
      lTotalAmount += lLine->fNetAmount;
    }
  }
  // With a limit of 4 and lines of 3 and 3 units, 4 units count. Without a limit the units are
  // multiplied by the applications, so 2 applications on 6 units count as 12, and the total line
  // amount remains the ceiling.
  const long double lQuantityFound = lLimited ? std::min(lTotalQuantity, lItems).AsLongDouble()
                                              : aCount * lTotalQuantity.AsLongDouble();
  const Currency lDiscount = aWalk.CapTotalDiscount(
      std::min(Currency::FromFormula(fPromoBenefit->fAmount.AsLongDouble() * lQuantityFound), lTotalAmount));
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  LogBenefitStep("   lTotalDiscountAmount [", lDiscount, "] := Min(Amount [", fPromoBenefit->fAmount,
                 "] * Quantity, TotalAmount [", lTotalAmount, "]) capped by the usage limit");
  // Repeats the quantity rule of the loop above, so that the shares match the total the discount
  // was bounded by.
  DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lItems, lLimited,
                   [lLimited](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                     if (!lLimited) return TAmountShare{Currency(), aLine.fNetAmount};
                     const Currency lQuantity = std::min(aLine.fQuantity, aItemsToInvolve);
                     return TAmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                   });
}

}  // namespace promoe
