/*
 * Sells units at a fixed unit price or at a reduced price-list price, and makes the difference
 * from a line's current amount its discount. An AmountWalk carries the working usage limit, the
 * running totals and the result from line to line, so earlier lines use up an allowance first. On
 * the direct course a discount is written as soon as it is computed; on the split course benefit
 * lines add to a total and a map of units per line, and one final split spreads that total. The
 * steps for selected units leave finishing the usage limit to their caller.
 */
#include "benefits/FixedPriceBenefits.h"

#include <algorithm>
#include <string>

#include "benefits/AmountWalk.h"
#include "benefits/ApplyRounding.h"
#include "benefits/BenefitDiscountWriter.h"
#include "benefits/ItemCounting.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "document/kPromoDocumentLine.h"
#include "document/kPromoDocumentLines.h"
#include "evaluation/EvaluationLines.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"

// A number of units sold at the benefit's price: the discount of a line is its current amount less
// its amount at that price. A line whose special price is already at or below the price keeps it.
//
// Every benefit line sold at the price of the benefit's price list less the benefit's percentage.
//
// The dearest or the cheapest units sold at the benefit's price.

namespace promoe {

namespace {

// The unit price a line was sold at before any discount.
Currency PriceBasis(const kPromoDocumentLine& aLine) {
  // A special price of 0 stands for no special price, so the base price counts then.
  return aLine.fUnitSpecialPrice.IsZero() ? aLine.fUnitBasePrice : aLine.fUnitSpecialPrice;
}

long double Ld(Currency aValue) { return aValue.AsLongDouble(); }

}  // namespace

// Only the special price is compared, and strictly: at a fixed price of 5, a special price of 5 is
// refused and one of 5.01 passes. A line without one passes whatever its base price; if the fixed
// price would cost more, its discount comes out below 0 and is not written. Callers divide by
// fQuantity after this check, so it must come first.
bool FixedPriceBenefits::IsEligibleForFixedPrice(const kPromoDocumentLine& aLine) const {
  // A line without units has no unit amount to compare with the price.
  if (aLine.fQuantity.IsZero()) return false;
  const bool lEligible =
      aLine.fUnitSpecialPrice.IsZero() || aLine.fUnitSpecialPrice > fApplication.fPromoBenefit.fAmount;
  fTrace.Step("   Line [", aLine.fId, "] UnitSpecialPrice [", aLine.fUnitSpecialPrice, "] vs fPromoBenefit.Amount [",
              fApplication.fPromoBenefit.fAmount, "]", (lEligible ? "" : " => SKIPPED"));
  return lEligible;
}

bool FixedPriceBenefits::WriteFixedPriceDiscount(AmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount,
                                                 Currency aAmountBeforeDiscount, Currency aQuantityUsed) {
  if (aDiscount <= Currency()) return false;
  aWalk.fUsageLimit.LowerAmountBeforeDiscount(aAmountBeforeDiscount);
  fWriter.WriteDiscount(aLine, std::string(), Currency(), aDiscount, aAmountBeforeDiscount, aQuantityUsed,
                        /*aSumQuantityUsed=*/false);
  aWalk.fTotalDiscount += aDiscount;
  // Running totals are assigned, not added, so the last discounted line leaves the final figures.
  // The amount before discount can include lines the callers counted that got no discount.
  fTotals.fTotalDiscountAmount = aWalk.fTotalDiscount;
  fTotals.fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
  aWalk.fResult = true;
  return true;
}

bool FixedPriceBenefits::FixedUnitPrice() {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  fTrace.Step("FixedUnitPrice");
  AmountWalk lWalk(fApplication.fPromoUsageLimit, std::string());
  fApplication.LogUsageLimit(lWalk.fUsageLimit);
  // Without a positive fNrItems the number of units is open: the item counter is then neither
  // tested nor lowered.
  const bool lLimited = lBenefit.fNrItems > Currency();
  if (fApplication.HasPromoCountByProduct()) {
    fTrace.Step("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fApplication.fPromoCountByProduct) {
      fTrace.Step("Product [", lProductCode, "] Count [", lCount, "]");
      // Each product has its own count and so its own allowance; units one product leaves over do
      // not pass to the next.
      Currency lItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, lCount);
      for (kPromoDocumentLine* lLine : fApplication.fBenefitLines.GetProductsLines(lProductCode)) {
        if (lLimited && lItemsToInvolve <= Currency()) break;
        if (!IsEligibleForFixedPrice(*lLine)) continue;
        FixedPriceOnProductLine(lWalk, *lLine, lItemsToInvolve);
      }
    }
  } else {
    const bool lSplit = fApplication.HasDiscountSplitOverTriggerLines();
    fTrace.Step(lSplit ? "CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines" : "CASE 1 : OnlyOnBenefitLines");
    if (lSplit) fTrace.Step("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    LinesInvolvedInBenefit lLinesInvolvedInBenefit;
    Currency lItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fApplication.fPromoCount);
    for (kPromoDocumentLine* lLine : fApplication.fBenefitLines.GetProductTypeLines()) {
      if (lLimited && lItemsToInvolve <= Currency()) break;
      if (!IsEligibleForFixedPrice(*lLine)) continue;
      // The map pointer chooses the course: null writes the discount on this line, a map makes the
      // line only compute and record it for the split, which has to wait until the loop is done.
      FixedPriceOnBenefitLine(lWalk, *lLine, lItemsToInvolve, lSplit ? &lLinesInvolvedInBenefit : nullptr);
    }
    if (lSplit) SplitFixedPriceDiscount(lWalk, lLinesInvolvedInBenefit);
  }
  fApplication.FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

Currency FixedPriceBenefits::RemainingQuantity(const kPromoDocumentLine& aLine) const {
  const kPromoDefinition& lDefinition = *fApplication.fItem.fDefinition;
  if (fDocument.fEvaluationLines) return GetLineQuantity(aLine, lDefinition, *fDocument.fEvaluationLines);
  return GetLineQuantity(aLine, lDefinition, fServices.PromoDefinitionList());
}

// Four cases, by whether the units are limited and whether other promotions took some. When some
// are taken, the amount is the unit price times the free units, as the net amount covers the taken
// units too; otherwise the net amount itself is the starting point.
void FixedPriceBenefits::FixedPriceOnProductLine(AmountWalk& aWalk, kPromoDocumentLine& aLine,
                                                 Currency& aItemsToInvolve) {
  const Currency lFixedPrice = fApplication.fPromoBenefit.fAmount;
  const bool lLimited = fApplication.fPromoBenefit.fNrItems > Currency();
  // The units other promotions took, that this one may not share, keep their price.
  const Currency lRemaining = RemainingQuantity(aLine);
  const Currency lPrice = PriceBasis(aLine);
  const bool lPartlyTaken = aLine.fQuantity > lRemaining;
  Currency lAmountBeforeDiscount;
  Currency lDiscount;
  if (lLimited) {
    const Currency lQuantity = std::min(aItemsToInvolve, lPartlyTaken ? lRemaining : aLine.fQuantity);
    if (lPartlyTaken) {
      lAmountBeforeDiscount = Currency::FromFormula(Ld(lPrice) * Ld(lRemaining));
      // Free units beyond lQuantity stay at lPrice. With price 10, fixed price 7, 3 free units and
      // 2 to involve: 30 - (2 * 7 + 1 * 10) = 6.
      lDiscount = lAmountBeforeDiscount - Currency::FromFormula(Ld(lFixedPrice) * Ld(lQuantity) +
                                                                Ld(lPrice) * (Ld(lRemaining) - Ld(lQuantity)));
    } else {
      lAmountBeforeDiscount = aLine.fNetAmount;
      // With a net amount of 40 for 5 units, fixed price 7 and 2 units to involve: 40 - (2 * 7 + 8
      // * 3) = 2.
      lDiscount = aLine.fNetAmount -
                  Currency::FromFormula(Ld(lFixedPrice) * Ld(lQuantity) + Ld(aLine.fNetAmount) / Ld(aLine.fQuantity) *
                                                                              (Ld(aLine.fQuantity) - Ld(lQuantity)));
    }
  } else if (lPartlyTaken) {
    lAmountBeforeDiscount = Currency::FromFormula(Ld(lPrice) * Ld(lRemaining));
    lDiscount = Currency::FromFormula((Ld(lPrice) - Ld(lFixedPrice)) * Ld(lRemaining));
  } else {
    lAmountBeforeDiscount = aLine.fNetAmount;
    lDiscount = Currency::FromFormula(Ld(aLine.fNetAmount) - Ld(lFixedPrice) * Ld(aLine.fQuantity));
  }
  aWalk.fTotalAmountBeforeDiscount += lAmountBeforeDiscount;
  const Currency lQuantityUsed = lLimited ? std::min(aLine.fQuantity, aItemsToInvolve) : Currency();
  fTrace.Step("   Line [", aLine.fId, "] RemainingQuantity [", lRemaining, "] Price [", lPrice,
              "] AmountBeforeDiscount [", lAmountBeforeDiscount, "] Discount [", lDiscount, "] QuantityUsed [",
              lQuantityUsed, "]");
  // The write stands first in the condition on purpose: with lLimited before it, an unlimited
  // benefit would write no discount at all.
  if (WriteFixedPriceDiscount(aWalk, aLine, lDiscount, lAmountBeforeDiscount, lQuantityUsed) && lLimited)
    aItemsToInvolve = std::max(Currency(), aItemsToInvolve - lQuantityUsed);
}

void FixedPriceBenefits::FixedPriceOnBenefitLine(AmountWalk& aWalk, kPromoDocumentLine& aLine,
                                                 Currency& aItemsToInvolve,
                                                 LinesInvolvedInBenefit* aLinesInvolvedInBenefit) {
  const Currency lFixedPrice = fApplication.fPromoBenefit.fAmount;
  const bool lLimited = fApplication.fPromoBenefit.fNrItems > Currency();
  const Currency lRemaining = RemainingQuantity(aLine);
  const Currency lQuantityFound = std::min(lRemaining, aLine.fQuantity);
  const Currency lQuantity = lLimited ? std::min(aItemsToInvolve, lQuantityFound) : lQuantityFound;
  const long double lUnitAmount = Ld(aLine.fNetAmount) / Ld(aLine.fQuantity);
  Currency lDiscount;
  if (lLimited) {
    // The found units left over keep their current unit amount. For 3 units at 30 in total, fixed
    // price 7 and 1 unit to involve, the new amount is 7 + 10 * 2 = 27 and the discount 3.
    const Currency lNewAmount =
        Currency::FromFormula(Ld(lFixedPrice) * Ld(lQuantity) + lUnitAmount * (Ld(lQuantityFound) - Ld(lQuantity)));
    lDiscount = Currency::FromFormula(lUnitAmount * Ld(lQuantityFound) - Ld(lNewAmount));
  } else {
    lDiscount = Currency::FromFormula((lUnitAmount - Ld(lFixedPrice)) * Ld(lQuantityFound));
  }
  const Currency lAmount = LineAmount(aLine, lQuantity);
  aWalk.fTotalAmountBeforeDiscount += lAmount;
  // The inner cap lowers nothing, the outer one lowers the remaining discount amount by what it
  // returns. The other way round, a discount of 12 with 10 left before discount would use up 12 of
  // the allowance and give only 10.
  lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
  fTrace.Step("   Line [", aLine.fId, "] RemainingQuantity [", lRemaining, "] QuantityFound [", lQuantityFound,
              "] Quantity [", lQuantity, "] LineAmount [", lAmount, "] Discount [", lDiscount, "]");
  if (!aLinesInvolvedInBenefit) {
    if (WriteFixedPriceDiscount(aWalk, aLine, lDiscount, lAmount, lQuantity) && lLimited)
      aItemsToInvolve = std::max(Currency(), aItemsToInvolve - lQuantity);
    return;
  }
  (*aLinesInvolvedInBenefit)[aLine.fId] = lQuantity;
  RecordFixedPriceBenefitUse(aWalk, aLine, lDiscount, lAmount, lQuantity, aItemsToInvolve);
}

// Counterpart of WriteFixedPriceDiscount for the split course: it lowers the limit, records the
// used units and takes them off the allowance, but leaves fTotals and the walk's result to the
// split. A discount of 0 or less still enters the total, yet uses nothing.
void FixedPriceBenefits::RecordFixedPriceBenefitUse(AmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount,
                                                    Currency aAmount, Currency aQuantity, Currency& aItemsToInvolve) {
  // The discount is only computed here and goes on the lines to apply discount afterwards.
  aWalk.fTotalDiscount += aDiscount;
  if (aDiscount <= Currency()) return;
  aWalk.fUsageLimit.LowerAmountBeforeDiscount(aAmount);
  if (!fApplication.fSimulateBenefitApplication && aQuantity > Currency())
    AddLineBenefitUse(aLine, fApplication.DefinitionCode(), aQuantity, /*aSumQuantityUsed=*/false);
  if (fApplication.fPromoBenefit.fNrItems > Currency())
    aItemsToInvolve = std::max(Currency(), aItemsToInvolve - aQuantity);
}

void FixedPriceBenefits::SplitFixedPriceDiscount(AmountWalk& aWalk,
                                                 const LinesInvolvedInBenefit& aLinesInvolvedInBenefit) {
  const tkDiscountSplitType lSplitType = fApplication.fPromoBenefit.fDiscountSplitType;
  const Currency lTotalAmount = fSplit.GetTotalAmountOfLinesToApplyDiscount(lSplitType, &aLinesInvolvedInBenefit);
  // The lines to apply discount cannot give away more than they cost: a computed discount of 12
  // over lines worth 9 is cut to 9.
  aWalk.fResult = fSplit.SplitDiscountOnLinesToApplyDiscount(lSplitType, &aLinesInvolvedInBenefit, lTotalAmount,
                                                             std::min(aWalk.fTotalDiscount, lTotalAmount),
                                                             aWalk.fTotalAmountBeforeDiscount);
}

Currency FixedPriceBenefits::PriceListPrice(const kPromoDocumentLine& aLine) const {
  const std::string& lPriceGroup = fApplication.fPromoBenefit.fPriceGroup_Code;
  // In a store whose official price list is the benefit's, the line's base price is the list price:
  // no platform look-up is needed.
  const auto& lManagedStores = fServices.ManagedStores();
  const auto lStore = lManagedStores.find(fDocument.fStore);
  // A store that is not listed, another price group or a base price of 0 or less leads to the
  // look-up instead.
  if (lStore != lManagedStores.end() && lStore->second == lPriceGroup && aLine.fUnitBasePrice > Currency()) {
    fTrace.Step("   |-> lPrice := lLine.UnitBasePrice [", aLine.fUnitBasePrice, "]");
    return aLine.fUnitBasePrice;
  }
  const Currency lPrice = fServices.GetPrice(aLine.fCode, lPriceGroup);
  fTrace.Step("   |-> lPrice := GetPrice(", aLine.fCode, ", ", lPriceGroup, ") [", lPrice, "]");
  return lPrice;
}

// Prices each line for its full quantity: neither the promotion count nor fNrItems bounds the
// units here, and the usage limit bounds only the discount.
bool FixedPriceBenefits::ApplyPriceList() {
  const kPromoBenefit& lBenefit = fApplication.fPromoBenefit;
  fTrace.Step("PriceList");
  AmountWalk lWalk(fApplication.fPromoUsageLimit, std::string());
  fApplication.LogUsageLimit(lWalk.fUsageLimit);
  fTrace.Step("|-> Cycle through lines Benefit Price Group [", lBenefit.fPriceGroup_Code, "]");
  // A percentage of 10 gives a share of 0.9, so a list price of 20 becomes 18 before rounding; a
  // percentage of 0 sells at the list price itself.
  const long double lShare = (100 - lBenefit.fPercentage.AsLongDouble()) / 100;
  for (kPromoDocumentLine* lLine : fApplication.fBenefitLines.GetProductTypeLines()) {
    fTrace.Step(" Line [", lLine->fId, "] Product [", lLine->fCode, "]");
    const Currency lListPrice = PriceListPrice(*lLine);
    if (lListPrice <= Currency()) {
      fTrace.Step("   |-> No price in the price list => SKIPPED");
      continue;
    }
    const Currency lExactPrice = Currency::FromFormula(lListPrice.AsLongDouble() * lShare);
    // Rounded before the comparison and the discount below, so that both work on the same price.
    const Currency lPrice = lBenefit.fApplyRounding
                                ? ApplyRounding(lBenefit.fRoundingType, lBenefit.fRoundingUseIntermediateValue,
                                                lBenefit.fRoundingValue, lExactPrice)
                                : RoundToCents(lExactPrice);
    fTrace.Step("   |-> lPrice [", lPrice, "] := ListPrice [", lListPrice, "] * (100 - Percentage [",
                lBenefit.fPercentage, "]) / 100");
    if (!lLine->fUnitSpecialPrice.IsZero() && lLine->fUnitSpecialPrice <= lPrice) {
      fTrace.Step("   |-> UnitSpecialPrice [", lLine->fUnitSpecialPrice, "] <= lPrice => SKIPPED");
      continue;
    }
    const Currency lNetAmount = lLine->fNetAmount;
    // Negative when the line already costs less than at the new price, for instance 17 - 18 * 1 =
    // -1. Such a line drops out at the check below, after its net amount has entered the walk's
    // total.
    Currency lDiscount = lNetAmount - Currency::FromFormula(lPrice.AsLongDouble() * lLine->fQuantity.AsLongDouble());
    lWalk.fTotalAmountBeforeDiscount += lNetAmount;
    lDiscount = lWalk.fUsageLimit.CapDiscountAmount(lWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    fTrace.Step("   |-> lDiscount [", lDiscount, "] := NetAmount [", lNetAmount, "] - lPrice * Quantity [",
                lLine->fQuantity, "] capped by the usage limit");
    if (lDiscount <= Currency()) continue;
    lWalk.fUsageLimit.LowerAmountBeforeDiscount(lNetAmount);
    // Both branches go on to the same totals below, so a simulation reports its discount as a real
    // run does. Either way the list price is handed over as it was before the percentage.
    if (fApplication.fSimulateBenefitApplication) {
      fTrace.Step("   |-> Is a Simulation DO NOT Add price list discount to benefits");
      fWriter.AddSimulationDiscount(*lLine, std::string(), lBenefit.fPercentage, lDiscount,
                                    tkPromoDiscountBasedOn::UnitSpecialPrice, lBenefit.fPriceGroup_Code, lListPrice);
    } else {
      fWriter.AddDiscount(*lLine, std::string(), lBenefit.fPercentage, lDiscount, lNetAmount, lLine->fQuantity,
                          /*aSumQuantityUsed=*/false, tkPromoDiscountBasedOn::UnitSpecialPrice,
                          lBenefit.fPriceGroup_Code, lListPrice);
    }
    lWalk.fTotalDiscount += lDiscount;
    fTotals.fTotalDiscountAmount = lWalk.fTotalDiscount;
    fTotals.fTotalAmountBeforeDiscount = lWalk.fTotalAmountBeforeDiscount;
    fTotals.fBenefitWithDiscount = true;
    lWalk.fResult = true;
  }
  fApplication.FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

void FixedPriceBenefits::FixedPriceSplitOverTriggerLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines) {
  LinesInvolvedInBenefit lLinesInvolvedInBenefit;
  // With a map given, this call writes no discount; it fills the walk's totals and the map, which
  // the split then reads.
  FixedPriceOnSelectedLines(aWalk, aLines, fApplication.fPromoCount, /*aGrouped=*/false, &lLinesInvolvedInBenefit);
  SplitFixedPriceDiscount(aWalk, lLinesInvolvedInBenefit);
}

// Has no unlimited case, unlike FixedUnitPrice: the walk over the lines ends as soon as the
// allowance from ItemsToInvolve is 0 or less. A line that gets no discount uses none of it.
void FixedPriceBenefits::FixedPriceOnSelectedLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount,
                                                   bool aGrouped, LinesInvolvedInBenefit* aLinesInvolvedInBenefit) {
  const Currency lFixedPrice = fApplication.fPromoBenefit.fAmount;
  Currency lItemsToInvolve = ItemsToInvolve(fApplication.fPromoBenefit.fNrItems, aCount);
  for (kPromoDocumentLine* lLine : aLines) {
    if (lItemsToInvolve <= Currency()) break;
    if (!IsEligibleForFixedPrice(*lLine)) continue;
    // Under the grouping a line sells at the price the units the grouping marked on it.
    const Currency lQuantity = std::min(aGrouped ? lLine->fQuantityToInvolve : lLine->fQuantity, lItemsToInvolve);
    // The rest of the line keeps its current unit amount: 4 units at 40 in total, fixed price 6
    // and 3 units to sell give 18 + 10 * 1 = 28, a discount of 12. A line on which the grouping
    // marked 0 units works out at a discount of 0.
    const Currency lNewAmount =
        Currency::FromFormula(lFixedPrice.AsLongDouble() * lQuantity.AsLongDouble() +
                              lLine->fNetAmount.AsLongDouble() / lLine->fQuantity.AsLongDouble() *
                                  (lLine->fQuantity.AsLongDouble() - lQuantity.AsLongDouble()));
    Currency lDiscount = lLine->fNetAmount - lNewAmount;
    fTrace.Step("   Line [", lLine->fId, "] Quantity [", lQuantity, "] NewAmount [", lNewAmount,
                "] := Amount * Quantity + NetAmount / LineQuantity * (LineQuantity - "
                "Quantity) => Discount [",
                lDiscount, "]");
    if (aLinesInvolvedInBenefit) {
      (*aLinesInvolvedInBenefit)[lLine->fId] = lQuantity;
      // The split course counts the amount LineAmount gives for the involved units, while the
      // direct course below counts the whole net amount.
      const Currency lAmount = LineAmount(*lLine, lQuantity);
      aWalk.fTotalAmountBeforeDiscount += lAmount;
      lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
      RecordFixedPriceBenefitUse(aWalk, *lLine, lDiscount, lAmount, lQuantity, lItemsToInvolve);
      continue;
    }
    aWalk.fTotalAmountBeforeDiscount += lLine->fNetAmount;
    lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    const Currency lQuantityUsed = aGrouped ? std::min(lLine->fQuantity, lItemsToInvolve) : lQuantity;
    if (WriteFixedPriceDiscount(aWalk, *lLine, lDiscount, lLine->fNetAmount, lQuantityUsed))
      lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lQuantity);
  }
}

}  // namespace promoe
