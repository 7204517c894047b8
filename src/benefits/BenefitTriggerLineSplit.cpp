/*
 * Moves a discount that was computed on the benefit lines onto the lines in fLinesToApplyDiscount.
 * It takes two calls in order: GetTotalAmountOfLinesToApplyDiscount adds up what those lines are
 * worth, and SplitDiscountOnLinesToApplyDiscount then divides the discount by that total. Both
 * rest on QuantityFoundToApplyDiscount, so they need the same split type and the same map of
 * involved lines. The total has to be taken before any discount of the split is written, because
 * writing lowers the net amounts it is built from.
 */
#include "benefits/BenefitTriggerLineSplit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "benefits/BenefitDiscountWriter.h"
#include "benefits/ItemCounting.h"
#include "benefits/ProgressiveDistribution.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocumentLine.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// A discount computed from the benefit lines and written on the trigger lines (and, for
// BothOnTriggerAndBenefitLines, on the benefit lines too) in proportion to their amounts.

namespace promoe {

// Answers how many units of a line count in the split; zero means the line carries no share. The
// trigger quantity comes first, then the whole quantity for a trigger by amount, and last the
// quantity the benefit was computed on.
Currency BenefitTriggerLineSplit::QuantityFoundToApplyDiscount(
    const kPromoDocumentLine& aLine, tkDiscountSplitType aDiscountSplitType,
    const LinesInvolvedInBenefit* aLinesInvolvedinBenefit) const {
  const kPromoDefinition& lDefinition = *fApplication.fItem.fDefinition;
  Currency lQuantity = GetLineTriggerQty(aLine, lDefinition);
  // A line that triggered by amount counts with its whole quantity.
  if (lQuantity.IsZero() && GetLineTriggerAmount(aLine, lDefinition) > Currency()) lQuantity = aLine.fQuantity;
  // The map may be null, and the trigger quantity then stands alone. Where a line has both roles
  // the larger quantity counts, not the sum: triggered with 2 and involved with 3 gives 3.
  if (aDiscountSplitType == tkDiscountSplitType::BothOnTriggerAndBenefitLines && aLinesInvolvedinBenefit) {
    const auto lInvolved = aLinesInvolvedinBenefit->find(aLine.fId);
    if (lInvolved != aLinesInvolvedinBenefit->end()) lQuantity = std::max(lQuantity, lInvolved->second);
  }
  return lQuantity;
}

Currency BenefitTriggerLineSplit::GetTotalAmountOfLinesToApplyDiscount(
    tkDiscountSplitType aDiscountSplitType, const LinesInvolvedInBenefit* aLinesInvolvedinBenefit) const {
  fTrace.Step("STEP 2 : Get the Total Amount based on LinesToApplyDiscount");
  Currency lTotalAmount;
  for (const kPromoDocumentLine* lLine : *fApplication.fLinesToApplyDiscount) {
    // The split below leaves out the same lines; if the two tests differed, the shares would no
    // longer add up to this total.
    if (!lLine->IsSaleLine()) continue;
    const Currency lQuantityFound = QuantityFoundToApplyDiscount(*lLine, aDiscountSplitType, aLinesInvolvedinBenefit);
    // The amount follows the units found: a net amount of 30.00 for 3 units, with 2 found, adds
    // 20.00.
    const Currency lLineAmount = LineAmount(*lLine, lQuantityFound);
    lTotalAmount += lLineAmount;
    fTrace.Step("   Line [", lLine->fId, "] QuantityFound [", lQuantityFound, "] LineAmount [", lLineAmount,
                "] := NetAmount [", lLine->fNetAmount, "] / Quantity [", lLine->fQuantity,
                "] * QuantityFound => TotalAmount [", lTotalAmount, "]");
  }
  return lTotalAmount;
}

bool BenefitTriggerLineSplit::SplitDiscountOnLinesToApplyDiscount(tkDiscountSplitType aDiscountSplitType,
                                                                  const LinesInvolvedInBenefit* aLinesInvolvedinBenefit,
                                                                  Currency aTotalAmount, Currency aTotalDiscountAmount,
                                                                  Currency aTotalAmountBeforeDiscount) const {
  // The total is the divisor of both ratios, so with zero there is nothing to split and the answer
  // is false.
  if (aTotalAmount.IsZero()) return false;
  fTrace.Step("STEP 3 : Split Discount on the LinesToApplyDiscount => aTotalAMount [", aTotalAmount,
              "] aTotalDiscountAmount [", aTotalDiscountAmount, "] aTotalAmountBeforeDiscount [",
              aTotalAmountBeforeDiscount, "]");
  // Two distributions run over the same line amounts. With a discount of 10.00, an amount before
  // discount of 200.00 and lines of 60.00 and 40.00, the first line gets 6.00 and 120.00, the
  // second 4.00 and 80.00. The amount before discount written on a line is thus its part of the
  // figure passed in, not the line's own amount.
  ProgressiveDistribution lDiscounts(aTotalDiscountAmount, aTotalAmount, tkRatioPrecision::FourDecimals);
  ProgressiveDistribution lAmountsBeforeDiscount(aTotalAmountBeforeDiscount, aTotalAmount,
                                                 tkRatioPrecision::FourDecimals);
  fTrace.Step("   Discount ratio [", lDiscounts.RatioText(), "] := aTotalDiscountAmount / aTotalAmount, ",
              "Amount ratio [", lAmountsBeforeDiscount.RatioText(), "] := aTotalAmountBeforeDiscount / aTotalAmount");

  // The lines that neither triggered nor took part in the benefit carry no share. They are left out of
  // a list of this call's own; the caller's list and the document keep them.
  fTrace.Step(
      " Check on fLinesToApplyDiscount => all the lines must have lLine.GetLineTriggerQty > 0 or  "
      "aLinesInvolvedinBenefit.TryGetValue(lLine.Id,lQuantityFound) > 0");
  struct Share {
    kPromoDocumentLine* fLine;
    Currency fQuantityFound;
  };
  // The lines are gathered before anything is given out because the last one takes the remainder.
  // A line without a share standing last in the caller's list would otherwise be handed that
  // remainder.
  std::vector<Share> lLines;
  for (kPromoDocumentLine* lLine : *fApplication.fLinesToApplyDiscount) {
    if (!lLine->IsSaleLine()) continue;
    const Currency lQuantityFound = QuantityFoundToApplyDiscount(*lLine, aDiscountSplitType, aLinesInvolvedinBenefit);
    if (lQuantityFound > Currency())
      lLines.push_back({lLine, lQuantityFound});
    else
      fTrace.Step("       Line [", lLine->fId, "] REMOVED from fLinesToApplyDiscount");
  }

  bool lResult = false;
  for (size_t i = 0; i < lLines.size(); ++i) {
    kPromoDocumentLine& lLine = *lLines[i].fLine;
    const bool lFinal = i + 1 == lLines.size();
    const Currency lLineAmount = LineAmount(lLine, std::min(lLines[i].fQuantityFound, lLine.fQuantity));
    // Both distributions advance for each gathered line, before the skip below. That keeps them in
    // step, and a part that rounds to zero is made up by later lines.
    const Currency lDiscount = lDiscounts.Next(lLineAmount, lFinal);
    const Currency lAmountBeforeDiscount = lAmountsBeforeDiscount.Next(lLineAmount, lFinal);
    fTrace.Step("   Line [", lLine.fId, "] LineAmount [", lLineAmount, "] Discount [", lDiscount,
                "] AmountBeforeDiscount [", lAmountBeforeDiscount, "]", (lFinal ? " (last line: what is left)" : ""));
    // No record is written for such a line, and if no line gets a discount above zero the method
    // answers false.
    if (lDiscount <= Currency()) continue;
    lResult = true;
    // The zero quantity keeps the writer from recording a benefit use on the line. In a simulation
    // the same call only collects the discount.
    fWriter.WriteDiscount(lLine, std::string(), Currency(), lDiscount, lAmountBeforeDiscount, Currency(),
                          /*aSumQuantityUsed=*/false);
    fTotals.fTotalDiscountAmount += lDiscount;
    // The same total is set again at each written line, whereas the discount above is added up.
    fTotals.fTotalAmountBeforeDiscount = aTotalAmountBeforeDiscount;
  }
  return lResult;
}

}  // namespace promoe
