/*
 * Works out one total discount from an amount per unit and a number of units, then hands it over
 * to be shared out. The two entry methods only choose the direction and leave the selection to
 * OnMostLessExpensive. AmountSplitOverTriggerLines shares the total over the lines named by the
 * split type, and AmountOnSelectedLines over the selected lines themselves. Both take units from
 * the front of the list they receive, so the order of that list decides which units count. Both
 * limit the total to the amount it is taken from before applying the usage limit.
 */
#include <algorithm>
#include <string>

#include "benefits/ItemCounting.h"
#include "benefits/TAmountWalk.h"
#include "benefits/kProgressiveDistribution.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLine.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// An amount per unit on the dearest or the cheapest units, as one total spread over the selected
// lines in proportion to their amounts. The discounts carry no group.

namespace promoe {

// The flag is false for the dearest units and true for the cheapest; the text names the benefit
// for the shared method.
bool kPromoBenefitManager::DiscountAmountOnMostExpensive() {
  return OnMostLessExpensive("DiscountAmountOnMostExpensive", false, tkUnitBenefit::Amount);
}

bool kPromoBenefitManager::DiscountAmountOnLessExpensive() {
  return OnMostLessExpensive("DiscountAmountOnLessExpensive", true, tkUnitBenefit::Amount);
}

// The lines in aLines decide how large the discount is, while the split type decides which lines
// carry it. That is why the use of the benefit is recorded here, on the lines that supplied the
// units.
void kPromoBenefitManager::AmountSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines) {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  const Currency lItems = ItemsToInvolve(lBenefit.fNrItems, fPromoCount);
  // Counted down in the loop, while lItems keeps the full number for the discount formula.
  Currency lItemsToInvolve = lItems;
  Currency lTotalQuantity;
  kLinesInvolvedInBenefit lLinesInvolvedInBenefit;
  // The loop does not stop when the units run out: lTotalQuantity needs every line, and the later
  // lines enter the map with a quantity of zero.
  for (kPromoDocumentLine* lLine : aLines) {
    lTotalQuantity += lLine->fQuantity;
    const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
    lLinesInvolvedInBenefit[lLine->fId] = lQuantity;
    aWalk.fTotalAmountBeforeDiscount += LineAmount(*lLine, lQuantity);
    // A simulation must leave no use on the lines, and a line that supplied no units has none to
    // record.
    if (!fSimulateBenefitApplication && lQuantity > Currency())
      AddLineBenefitUse(*lLine, fItem->fDefinition->fCode, lQuantity, false);
    lItemsToInvolve -= lQuantity;
    LogBenefitStep("   Line [", lLine->fId, "] QuantityFound [", lQuantity, "]");
  }
  // Pays for no more units than the lines hold: with an amount of 2, 5 items asked for and 3 units
  // found, the discount is 2 * 3 = 6.
  const Currency lDiscount =
      Currency::FromFormula(lBenefit.fAmount.AsLongDouble() * std::min(lItems, lTotalQuantity).AsLongDouble());
  const Currency lTotalAmountToApplyDiscount =
      GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
  // First limited to what the receiving lines are worth, then by the usage limit; the other order
  // could use up the limit for money that no line can take.
  const Currency lCapped = aWalk.CapTotalDiscount(std::min(lDiscount, lTotalAmountToApplyDiscount));
  if (lCapped > Currency()) aWalk.fUsageLimit.LowerAmountBeforeDiscount(aWalk.fTotalAmountBeforeDiscount);
  aWalk.fResult =
      SplitDiscountOnLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit,
                                          lTotalAmountToApplyDiscount, lCapped, aWalk.fTotalAmountBeforeDiscount);
}

// Makes two passes over the lines: the loop adds up quantity and amount to fix the total discount,
// then DistributeAmount shares that total out.
void kPromoBenefitManager::AmountOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                 int32_t aCount, bool aGrouped) {
  // Under the grouping a line takes part with the units the grouping marked on it.
  auto lUnits = [aGrouped](const kPromoDocumentLine& aLine) {
    return aGrouped ? aLine.fQuantityToInvolve : aLine.fQuantity;
  };
  const Currency lItems = ItemsToInvolve(fPromoBenefit->fNrItems, aCount);
  Currency lItemsToInvolve = lItems;
  Currency lTotalQuantity;
  Currency lTotalAmount;
  // Quantities are added for all lines, but amounts only for the units taken. With 3 items asked
  // for and lines of 2 and 4 units, the first gives 2, the second 1, and lTotalQuantity is 6.
  for (kPromoDocumentLine* lLine : aLines) {
    lTotalQuantity += lUnits(*lLine);
    const Currency lQuantity = std::min(lUnits(*lLine), lItemsToInvolve);
    lTotalAmount += LineAmount(*lLine, lQuantity);
    lItemsToInvolve -= lQuantity;
  }
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  // Never more than the selected units cost: an amount of 4 on 2 units is 8, but units worth 5
  // together give a discount of 5 before the usage limit.
  const Currency lDiscount = aWalk.CapTotalDiscount(std::min(
      Currency::FromFormula(fPromoBenefit->fAmount.AsLongDouble() * std::min(lItems, lTotalQuantity).AsLongDouble()),
      lTotalAmount));
  LogBenefitStep("   lTotalDiscountAmount [", lDiscount, "] := Min(Amount [", fPromoBenefit->fAmount,
                 "] * QuantityFound, TotalAmount [", lTotalAmount, "]) capped by the usage limit");
  // The callback repeats the unit and amount rule of the loop above, so that the shares are
  // measured the same way as lTotalAmount; change both together. It is given lItems, because
  // lItemsToInvolve has already been counted down.
  DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::FourDecimals, lItems, false,
                   [lUnits](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                     const Currency lQuantity = std::min(lUnits(aLine), aItemsToInvolve);
                     return TAmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                   });
}

}  // namespace promoe
