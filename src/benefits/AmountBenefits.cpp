/*
 * Turns amount benefits into discounts. Apart from the line-by-line variant, it sums the amount of
 * the units taking part, caps the discount by amounts and by the usage limit, then spreads it
 * through fWriter or fSplit. Both entry points open one AmountWalk, pass it to the procedures so
 * that totals and the remaining limit run on from product to product, and finish by storing the
 * limit. The steps for selected lines work on the caller's walk and do not store the limit
 * themselves. Spreading through fWriter counts the units again, so it must follow the same
 * quantities as the sum.
 */
#include "benefits/AmountBenefits.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/Guid.h"
#include "benefits/AmountWalk.h"
#include "benefits/BenefitDiscountWriter.h"
#include "benefits/ItemCounting.h"
#include "benefits/ProgressiveDistribution.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocumentLine.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/LineUseTracking.h"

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

// The courses are tried in order: a count per product comes before a split over trigger lines, and
// the plain course on the benefit lines takes the rest. One walk serves all products, so what one
// product uses of the limit is no longer there for the next. The result tells whether a discount
// came about.
bool AmountBenefits::DiscountAmount() {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  fTrace.Step("DiscountAmount");
  AmountWalk lWalk(fApplication.fPromoUsageLimit, NewGuidText());
  fApplication.LogUsageLimit(lWalk.fUsageLimit);
  const bool lLimited = lBenefit.fNrItems > Currency();
  if (fApplication.HasPromoCountByProduct()) {
    fTrace.Step("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fApplication.fPromoCountByProduct) {
      fTrace.Step("Product [", lProductCode, "] Count [", lCount, "]");
      const kPromoDocumentLines lLines = fApplication.fBenefitLines.GetProductsLines(lProductCode);
      // Without an item limit the applications cover the same lines and fold into one total: 3
      // applications of 5 make one amount of 15. With a limit each application has units of its
      // own, so a count above 1 goes cycle by cycle; a single procedure would look at no more than
      // fNrItems units.
      if (lCount > 1 && lLimited)
        AmountCycleProcedure(lWalk, lLines, lCount);
      else
        AmountSingleProcedure(lWalk, lLines, Currency::FromFormula(lCount * lBenefit.fAmount.AsLongDouble()));
    }
  } else if (fApplication.HasDiscountSplitOverTriggerLines()) {
    fTrace.Step("CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines");
    fTrace.Step("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    LinesInvolvedInBenefit lLinesInvolvedInBenefit;
    Currency lItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fApplication.fPromoCount);
    Currency lTotalAmount;
    for (kPromoDocumentLine* lLine : fApplication.fBenefitLines.GetProductTypeLines()) {
      // With an item limit the lines are filled in their order: 3 items on lines of 2 and 4 units
      // count 2 and 1. Lines after that count 0 units but are still entered in the map for the
      // split.
      const Currency lQuantity = lLimited ? std::min(lLine->fQuantity, lItemsToInvolve) : lLine->fQuantity;
      const Currency lAmount = lLimited ? LineAmount(*lLine, lQuantity) : lLine->fNetAmount;
      lLinesInvolvedInBenefit[lLine->fId] = lQuantity;
      lTotalAmount += lAmount;
      if (lLimited) lItemsToInvolve -= lQuantity;
      fTrace.Step("   Line [", lLine->fId, "] QuantityFound [", lQuantity, "] LineAmount [", lAmount,
                  "] => TotalAmount [", lTotalAmount, "]");
    }
    lWalk.fTotalAmountBeforeDiscount = lTotalAmount;
    Currency lDiscount =
        std::min(Currency::FromFormula(fApplication.fPromoCount * lBenefit.fAmount.AsLongDouble()), lTotalAmount);
    const Currency lTotalAmountToApplyDiscount =
        fSplit.GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
    // The lines that receive the discount set a ceiling too. Two applications of 10 on benefit
    // lines worth 18 give 18; if the receiving lines are worth 12, 12 is left before the usage
    // caps.
    lDiscount = lWalk.CapTotalDiscount(std::min(lDiscount, lTotalAmountToApplyDiscount));
    // The remaining amount before discount drops by the amount of the benefit lines, not by the
    // discount, and only if the caps left a discount at all.
    if (lDiscount > Currency()) lWalk.fUsageLimit.LowerAmountBeforeDiscount(lTotalAmount);
    lWalk.fResult = fSplit.SplitDiscountOnLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit,
                                                               lTotalAmountToApplyDiscount, lDiscount, lTotalAmount);
  } else {
    fTrace.Step("CASE 1 : OnlyOnBenefitLines");
    const kPromoDocumentLines lLines = fApplication.fBenefitLines.GetProductTypeLines();
    if (fApplication.fPromoCount > 1 && lLimited)
      AmountCycleProcedure(lWalk, lLines, fApplication.fPromoCount);
    else
      AmountSingleProcedure(lWalk, lLines,
                            Currency::FromFormula(fApplication.fPromoCount * lBenefit.fAmount.AsLongDouble()));
  }
  // Comes after the last product or split, because the limit's working values are kept in the walk
  // until this point.
  fApplication.FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

// Handles all applications as one amount. The first pass sums what the units taking part are
// worth, that sum limits the discount, and DistributeAmount then asks the lambda for each line's
// part. An amount of 15 on lines worth 8 and 4 gives min(12, 15) = 12 before the usage caps.
void AmountBenefits::AmountSingleProcedure(AmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                           Currency aPromotionAmount) {
  const Currency lNrItems = fApplication.fPromoBenefit.fNrItems;
  const bool lLimited = lNrItems > Currency();
  fTrace.Step("Single procedure => PromotionAmount [", aPromotionAmount, "]");
  Currency lTotalAmount;
  Currency lItemsToInvolve = lNrItems;
  for (kPromoDocumentLine* lLine : aLines) {
    if (lLimited) {
      // Once the items are used up the minimum is 0, so the remaining lines take part with 0
      // units.
      const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
      lTotalAmount += LineAmount(*lLine, lQuantity);
      lItemsToInvolve -= lQuantity;
    } else {
      lTotalAmount += lLine->fNetAmount;
    }
  }
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  // Capping also uses up the remaining discount amount, so it must run exactly once per total.
  const Currency lDiscount = aWalk.CapTotalDiscount(std::min(lTotalAmount, aPromotionAmount));
  fTrace.Step("   lTotalDiscountAmount [", lDiscount, "] := Min(TotalAmount [", lTotalAmount, "], PromotionAmount [",
              aPromotionAmount, "]) capped by the usage limit");
  fWriter.DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lNrItems, lLimited,
                           [lLimited](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                             // Without a limit the whole net amount counts and the units are
                             // passed as 0. With one, the units must match those of the loop
                             // above, or the parts would no longer add up to lTotalAmount.
                             if (!lLimited) return BenefitDiscountWriter::AmountShare{Currency(), aLine.fNetAmount};
                             const Currency lQuantity = std::min(aLine.fQuantity, aItemsToInvolve);
                             return BenefitDiscountWriter::AmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                           });
}

// Gives each application its own units, taken in line order. With 2 items per cycle and lines of 3
// and 1 units, the first cycle takes 2 units of the first line; the second takes its last unit and
// the one of the second line. When the units run out, later cycles find no lines and their
// discount is 0.
void AmountBenefits::AmountCycleProcedure(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCycles) {
  const Currency lNrItems = fApplication.fPromoBenefit.fNrItems;
  // The units each line gave to earlier cycles; a cycle only takes what they left.
  std::map<const kPromoDocumentLine*, Currency> lUsedByEarlierCycles;
  for (int32_t lCycle = 1; lCycle <= aCycles; ++lCycle) {
    fTrace.Step("Cycle procedure => Cycle [", lCycle, "]");
    // Per line taking part in this cycle: the units it takes and the units it had left, whose current
    // amount the discount is computed on.
    std::map<const kPromoDocumentLine*, std::pair<Currency, Currency>> lCycleUse;
    kPromoDocumentLines lCycleLines = kPromoDocumentLines::View();
    Currency lItemsToInvolve = lNrItems;
    Currency lTotalAmount;
    for (kPromoDocumentLine* lLine : aLines) {
      if (lItemsToInvolve <= Currency()) break;
      // A line not seen before gets an entry of 0 used units here. Skipping lines with nothing
      // left also keeps lAvailable above 0 for the division below.
      const Currency lAvailable = std::max(Currency(), lLine->fQuantity - lUsedByEarlierCycles[lLine]);
      if (lAvailable <= Currency()) continue;
      const Currency lQuantity = std::min(lAvailable, lItemsToInvolve);
      // The line's amount is divided by the units still available, not by its full quantity. In a
      // first cycle, 30 for 3 available units with 2 taken gives 20.
      const Currency lAmount = Currency::FromFormula(lLine->fNetAmount.AsLongDouble() / lAvailable.AsLongDouble() *
                                                     lQuantity.AsLongDouble());
      lTotalAmount += lAmount;
      lCycleUse[lLine] = {lQuantity, lAvailable};
      lCycleLines.Add(*lLine);
      lItemsToInvolve -= lQuantity;
      fTrace.Step("   Line [", lLine->fId, "] Available [", lAvailable, "] Quantity [", lQuantity, "] LineAmount [",
                  lAmount, "] := NetAmount / Available * Quantity");
    }
    aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
    // The amount of one application is the ceiling of each cycle, so an amount one cycle can't use
    // up is not carried over to the next.
    const Currency lDiscount = aWalk.CapTotalDiscount(std::min(lTotalAmount, fApplication.fPromoBenefit.fAmount));
    fTrace.Step("   lTotalDiscountAmount [", lDiscount, "] := Min(TotalAmount [", lTotalAmount, "], Amount [",
                fApplication.fPromoBenefit.fAmount, "]) capped by the usage limit");
    // Each line's share is computed on the same units and amount as its part of the cycle's total, so
    // the shares add up to the cycle's discount.
    fWriter.DistributeAmount(
        aWalk, lCycleLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lNrItems, /*aItemsEndTheWalk=*/true,
        [&lCycleUse](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
          // The lookup finds an entry for each line of lCycleLines, because both are filled
          // together in the loop above.
          const auto& [lUse, lAvailable] = lCycleUse.at(&aLine);
          const Currency lQuantity = std::min(lUse, aItemsToInvolve);
          return BenefitDiscountWriter::AmountShare{
              lQuantity, Currency::FromFormula(aLine.fNetAmount.AsLongDouble() / lAvailable.AsLongDouble() *
                                               lQuantity.AsLongDouble())};
        });
    // Booked only after the discount is spread, since the shares still need the units available at
    // the start of the cycle. The units count as used even if the caps left no discount.
    for (const auto& [lLine, lUse] : lCycleUse) lUsedByEarlierCycles[lLine] += lUse.first;
  }
}

// Takes the same frame as DiscountAmount but an amount per unit. fSplitDiscountAmountRecursively
// picks between separate line discounts and one total spread over the lines; with a count per
// product, the choice is applied to each product's lines with that product's count.
bool AmountBenefits::DiscountAmountOnEachLine() {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  fTrace.Step("DiscountAmountOnEachLine");
  AmountWalk lWalk(fApplication.fPromoUsageLimit, NewGuidText());
  fApplication.LogUsageLimit(lWalk.fUsageLimit);
  fTrace.Step("SplitDiscountAmountRecursively [", (lBenefit.fSplitDiscountAmountRecursively ? "1" : "0"), "]");
  auto lApply = [&](const kPromoDocumentLines& aLines, int32_t aCount) {
    if (lBenefit.fSplitDiscountAmountRecursively)
      AmountOnEachLinePerLine(lWalk, aLines, aCount);
    else
      AmountOnEachLineProportional(lWalk, aLines, aCount);
  };
  if (fApplication.HasPromoCountByProduct()) {
    fTrace.Step("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fApplication.fPromoCountByProduct) {
      fTrace.Step("Product [", lProductCode, "] Count [", lCount, "]");
      lApply(fApplication.fBenefitLines.GetProductsLines(lProductCode), lCount);
    }
  } else {
    lApply(fApplication.fBenefitLines.GetProductTypeLines(), fApplication.fPromoCount);
  }
  fApplication.FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

// Gives each line its own discount, limited by that line's amount: 2 per unit on 4 units worth 7
// gives min(7, 8) = 7. What one line can't take is not passed on to another. aCount has an effect
// only when fNrItems limits the units.
void AmountBenefits::AmountOnEachLinePerLine(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount) {
  const Currency lUnitAmount = fApplication.fPromoBenefit.fAmount;
  const bool lLimited = fApplication.fPromoBenefit.fNrItems > Currency();
  Currency lItemsToInvolve = ItemsToInvolve(fApplication.fPromoBenefit.fNrItems, aCount);
  for (kPromoDocumentLine* lLine : aLines) {
    if (lLimited && lItemsToInvolve <= Currency()) break;
    const Currency lQuantity = lLimited ? std::min(lLine->fQuantity, lItemsToInvolve) : lLine->fQuantity;
    const Currency lAmount = lLimited ? LineAmount(*lLine, lQuantity) : lLine->fNetAmount;
    aWalk.fTotalAmountBeforeDiscount += lAmount;
    Currency lDiscount =
        std::min(lAmount, Currency::FromFormula(lUnitAmount.AsLongDouble() * lQuantity.AsLongDouble()));
    // The inner cap must run first, because the outer one takes its result off the remaining
    // discount amount.
    lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    fTrace.Step("   Line [", lLine->fId, "] Quantity [", lQuantity, "] LineAmount [", lAmount, "] Discount [",
                lDiscount, "] := Min(LineAmount, Amount * Quantity) capped by the usage limit");
    // A line without a discount leaves lItemsToInvolve as it is, so its units stay open to later
    // lines. Its amount is already in the walk's total.
    if (lDiscount <= Currency()) continue;
    aWalk.fUsageLimit.LowerAmountBeforeDiscount(lAmount);
    fWriter.WriteDiscount(*lLine, aWalk.fGroup, Currency(), lDiscount, lAmount, lQuantity, /*aSumQuantityUsed=*/false);
    fTotals.fTotalDiscountAmount += lDiscount;
    // Assigned, not added, because the walk's value already runs on over lines and products.
    // fTotals holds references, so both totals reach the manager directly.
    fTotals.fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
    aWalk.fResult = true;
    if (lLimited) lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lQuantity);
  }
}

// Forms one discount from the amount per unit and the units found, then spreads it. A cheap line
// can thus be outweighed by a dear one: the ceiling is the sum of the lines, not each line by
// itself.
void AmountBenefits::AmountOnEachLineProportional(AmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                  int32_t aCount) {
  const Currency lNrItems = fApplication.fPromoBenefit.fNrItems;
  const bool lLimited = lNrItems > Currency();
  const Currency lItems = ItemsToInvolve(lNrItems, aCount);
  Currency lTotalQuantity;
  Currency lTotalAmount;
  Currency lItemsToInvolve = lItems;
  for (kPromoDocumentLine* lLine : aLines) {
    // Counts the units beyond the item limit as well; the limit is applied to the sum afterwards.
    lTotalQuantity += lLine->fQuantity;
    if (lLimited) {
      const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
      lTotalAmount += LineAmount(*lLine, lQuantity);
      lItemsToInvolve -= lQuantity;
    } else {
      lTotalAmount += lLine->fNetAmount;
    }
  }
  // With a limit, lines of 3 and 4 units and 5 items give 5 units. Without one, the units count
  // once per application: 2 applications on 7 units give 14. The cap at lTotalAmount keeps the
  // product within what the lines are worth.
  const long double lQuantityFound =
      lLimited ? std::min(lTotalQuantity, lItems).AsLongDouble() : aCount * lTotalQuantity.AsLongDouble();
  const Currency lDiscount = aWalk.CapTotalDiscount(std::min(
      Currency::FromFormula(fApplication.fPromoBenefit.fAmount.AsLongDouble() * lQuantityFound), lTotalAmount));
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  fTrace.Step("   lTotalDiscountAmount [", lDiscount, "] := Min(Amount [", fApplication.fPromoBenefit.fAmount,
              "] * Quantity, TotalAmount [", lTotalAmount, "]) capped by the usage limit");
  fWriter.DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::Double, lItems, lLimited,
                           [lLimited](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                             if (!lLimited) return BenefitDiscountWriter::AmountShare{Currency(), aLine.fNetAmount};
                             const Currency lQuantity = std::min(aLine.fQuantity, aItemsToInvolve);
                             return BenefitDiscountWriter::AmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                           });
}

// Computes the discount on aLines but hands it to fSplit, which places it according to the split
// type. The map tells the split how many units of each line took part, including lines with 0.
void AmountBenefits::AmountSplitOverTriggerLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines) {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  const Currency lItems = ItemsToInvolve(lBenefit.fNrItems, fApplication.fPromoCount);
  Currency lItemsToInvolve = lItems;
  Currency lTotalQuantity;
  LinesInvolvedInBenefit lLinesInvolvedInBenefit;
  for (kPromoDocumentLine* lLine : aLines) {
    lTotalQuantity += lLine->fQuantity;
    const Currency lQuantity = std::min(lLine->fQuantity, lItemsToInvolve);
    lLinesInvolvedInBenefit[lLine->fId] = lQuantity;
    aWalk.fTotalAmountBeforeDiscount += LineAmount(*lLine, lQuantity);
    // Records the units on the lines the discount is computed from. A simulation must leave no
    // such trace on the document, and lines with 0 units have nothing to record.
    if (!fApplication.fSimulateBenefitApplication && lQuantity > Currency())
      AddLineBenefitUse(*lLine, fApplication.DefinitionCode(), lQuantity, /*aSumQuantityUsed=*/false);
    lItemsToInvolve -= lQuantity;
    fTrace.Step("   Line [", lLine->fId, "] QuantityFound [", lQuantity, "]");
  }
  // The smaller of the item limit and the units present is paid for: 3 per unit, 4 items and 2
  // units give 6.
  const Currency lDiscount =
      Currency::FromFormula(lBenefit.fAmount.AsLongDouble() * std::min(lItems, lTotalQuantity).AsLongDouble());
  const Currency lTotalAmountToApplyDiscount =
      fSplit.GetTotalAmountOfLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit);
  const Currency lCapped = aWalk.CapTotalDiscount(std::min(lDiscount, lTotalAmountToApplyDiscount));
  // Without a discount the remaining amount before discount stays untouched for later use.
  if (lCapped > Currency()) aWalk.fUsageLimit.LowerAmountBeforeDiscount(aWalk.fTotalAmountBeforeDiscount);
  aWalk.fResult = fSplit.SplitDiscountOnLinesToApplyDiscount(lBenefit.fDiscountSplitType, &lLinesInvolvedInBenefit,
                                                             lTotalAmountToApplyDiscount, lCapped,
                                                             aWalk.fTotalAmountBeforeDiscount);
}

// Spreads one total over lines the caller has already selected, in the order given. With an amount
// of 3, 2 items and lines of 1 and 4 units, each line takes part with 1 unit and the discount is 3
// * 2 = 6, unless those two units are worth less or the usage limit cuts it.
void AmountBenefits::AmountOnSelectedLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount,
                                           bool aGrouped) {
  // Under the grouping a line takes part with the units the grouping marked on it.
  auto lUnits = [aGrouped](const kPromoDocumentLine& aLine) {
    return aGrouped ? aLine.fQuantityToInvolve : aLine.fQuantity;
  };
  const Currency lItems = ItemsToInvolve(fApplication.fPromoBenefit.fNrItems, aCount);
  Currency lItemsToInvolve = lItems;
  Currency lTotalQuantity;
  Currency lTotalAmount;
  for (kPromoDocumentLine* lLine : aLines) {
    // Sum, item count and the lambda below must read the units through lUnits; mixing in fQuantity
    // under the grouping would count units that were not marked.
    lTotalQuantity += lUnits(*lLine);
    const Currency lQuantity = std::min(lUnits(*lLine), lItemsToInvolve);
    lTotalAmount += LineAmount(*lLine, lQuantity);
    lItemsToInvolve -= lQuantity;
  }
  aWalk.fTotalAmountBeforeDiscount += lTotalAmount;
  const Currency lDiscount =
      aWalk.CapTotalDiscount(std::min(Currency::FromFormula(fApplication.fPromoBenefit.fAmount.AsLongDouble() *
                                                            std::min(lItems, lTotalQuantity).AsLongDouble()),
                                      lTotalAmount));
  fTrace.Step("   lTotalDiscountAmount [", lDiscount, "] := Min(Amount [", fApplication.fPromoBenefit.fAmount,
              "] * QuantityFound, TotalAmount [", lTotalAmount, "]) capped by the usage limit");
  fWriter.DistributeAmount(aWalk, aLines, lDiscount, lTotalAmount, tkRatioPrecision::FourDecimals, lItems,
                           /*aItemsEndTheWalk=*/false,
                           [lUnits](const kPromoDocumentLine& aLine, Currency aItemsToInvolve) {
                             const Currency lQuantity = std::min(lUnits(aLine), aItemsToInvolve);
                             return BenefitDiscountWriter::AmountShare{lQuantity, LineAmount(aLine, lQuantity)};
                           });
}

}  // namespace promoe
