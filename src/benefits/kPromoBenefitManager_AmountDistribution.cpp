/*
 * Callers add up the line amounts and fix the total discount, then DistributeAmount walks the
 * lines. For each line it asks the callback for a quantity and an amount, gets the share from
 * kProgressiveDistribution and passes it to WriteDiscount, which picks the document or the
 * simulation list. The walk object carries the usage limit and the result from one distribution to
 * the next.
 */
#include <algorithm>
#include <string>

#include "benefits/TAmountWalk.h"
#include "benefits/kProgressiveDistribution.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocumentLine.h"

// What the amount, fixed-price and global-amount calculators share: writing a discount (or its
// simulated copy) and spreading a total discount over lines in proportion to their amounts.

namespace promoe {

bool kPromoBenefitManager::HasPromoCountByProduct() const {
  // A missing map and an empty one count the same, so after true a caller may read the map without
  // testing it again.
  return fPromoBenefit->fTarget == tkPromoBenefitTarget::Triggers && fPromoBenefit->fGroupByTriggerLinesProduct &&
         fPromoCountByProduct && !fPromoCountByProduct->empty();
}

bool kPromoBenefitManager::HasDiscountSplitOverTriggerLines() const {
  // True also guarantees that fLinesToApplyDiscount is not null.
  return fPromoBenefit->fDiscountSplitType != tkDiscountSplitType::OnlyOnBenefitLines && fLinesToApplyDiscount;
}

void kPromoBenefitManager::WriteDiscount(kPromoDocumentLine& aLine, const std::string& aGroup, Currency aPercentage,
                                         Currency aAmount, Currency aAmountBeforeDiscount, Currency aQuantityUsed,
                                         bool aSumQuantityUsed) {
  // The simulated record takes neither the amount before discount nor the quantity used, since no
  // line is changed.
  if (fSimulateBenefitApplication) {
    LogBenefitStep("   |-> Is a Simulation DO NOT AddDiscount");
    AddSimulationDiscount(aLine, aGroup, aPercentage, aAmount, tkPromoDiscountBasedOn::UnitSpecialPrice,
                          std::string(), Currency());
  } else {
    AddDiscount(aLine, aGroup, aPercentage, aAmount, aAmountBeforeDiscount, aQuantityUsed, aSumQuantityUsed,
                tkPromoDiscountBasedOn::UnitSpecialPrice, std::string(), Currency());
  }
  // Raised in both modes and without looking at aAmount, so callers must drop discounts of 0 or
  // less beforehand.
  fBenefitWithDiscount = true;
}

bool kPromoBenefitManager::DistributeAmount(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                            Currency aDiscount, Currency aTotalAmount, tkRatioPrecision aPrecision,
                                            Currency aItemsToInvolve, bool aItemsEndTheWalk,
                                            const TAmountShareOf& aShareOf) {
  if (aTotalAmount.IsZero()) {
    LogBenefitStep("   TotalAmount [0] => nothing to distribute");
    return false;
  }
  kProgressiveDistribution lDistribution(aDiscount, aTotalAmount, aPrecision);
  LogBenefitStep("   Distribution => TotalDiscount [", aDiscount, "] TotalAmount [", aTotalAmount, "] Ratio [",
                 lDistribution.RatioText(), "]");
  Currency lItemsToInvolve = aItemsToInvolve;
  bool lResult = false;
  for (size_t i = 0; i < aLines.Count(); ++i) {
    if (aItemsEndTheWalk && lItemsToInvolve <= Currency()) break;
    kPromoDocumentLine& lLine = aLines[i];
    // The callback receives the items still open, so it can limit the quantity it answers to them.
    const TAmountShare lShare = aShareOf(lLine, lItemsToInvolve);
    // The line that uses up the items takes what is left, like the last line of the list.
    const bool lFinal =
        i + 1 == aLines.Count() || (aItemsEndTheWalk && lItemsToInvolve - lShare.fQuantity <= Currency());
    // Called even when the share turns out to be 0, because the line's amount must still enter the
    // running total. Example: 0.01 over three lines of 1.00 gives 0.00, then 0.01, then 0.00.
    const Currency lDiscount = lDistribution.Next(lShare.fAmount, lFinal);
    LogBenefitStep("   Line [", lLine.fId, "] Quantity [", lShare.fQuantity, "] LineAmount [", lShare.fAmount,
                   "] Discount [", lDiscount, "]",
                   (lFinal ? " := TotalDiscount - Given" : " := RoundToCents(Progressive * Ratio - Given)"));
    // Leaving here also skips the countdown below, so a line without a share uses up no items.
    if (lDiscount <= Currency()) continue;
    aWalk.fUsageLimit.LowerAmountBeforeDiscount(lShare.fAmount);
    WriteDiscount(lLine, aWalk.fGroup, Currency(), lDiscount, lShare.fAmount, lShare.fQuantity, false);
    fTotalDiscountAmount += lDiscount;
    // Assigned, not added: the walk already holds the running total, and adding it for each line
    // would count it several times.
    fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
    lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lShare.fQuantity);
    lResult = true;
  }
  // Keeps an earlier success when the same walk goes through several distributions and a later one
  // gives nothing.
  aWalk.fResult = aWalk.fResult || lResult;
  return lResult;
}

}  // namespace promoe
