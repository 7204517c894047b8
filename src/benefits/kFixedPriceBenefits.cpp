/*
 * Works out what lines lose when units are sold at a set price, then writes that difference at
 * once or sums it for a split. FixedUnitPrice and ApplyPriceList each open a TAmountWalk, go
 * through the benefit lines and close with FinishUsageLimit; the methods for selected lines work
 * on a walk they are given. In the split case benefit lines are only measured: quantities go into
 * a map and discounts into aWalk.fTotalDiscount, and SplitFixedPriceDiscount must run after the
 * last line. The count of items still to involve is shared by reference with the line methods,
 * which lower it as units are used.
 */
#include <algorithm>
#include <string>

#include "benefits/ApplyRounding.h"
#include "benefits/ItemCounting.h"
#include "benefits/TAmountWalk.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "catalogue/kPromoDefinition.h"
#include "document/kPromoDocument.h"
#include "document/kPromoDocumentLine.h"
#include "evaluation/LineUseTracking.h"
#include "evaluation/kPromoSolverSub2Item.h"
#include "evaluation/tEvaluationLines.h"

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
  // A special price of zero means that the line has none.
  return aLine.fUnitSpecialPrice.IsZero() ? aLine.fUnitBasePrice : aLine.fUnitSpecialPrice;
}

// The formulas run in long double and are converted back once at the end, so that no intermediate
// product or quotient is rounded.
long double Ld(Currency aValue) { return aValue.AsLongDouble(); }

}  // namespace

// The callers divide the net amount by the quantity after this check, so it must come first: it is
// what keeps a zero quantity out of those divisions.
bool kPromoBenefitManager::IsEligibleForFixedPrice(const kPromoDocumentLine& aLine) const {
  // A line without units has no unit amount to compare with the price.
  if (aLine.fQuantity.IsZero()) return false;
  // The comparison is strict: with a benefit price of 5.00, a special price of 5.00 is skipped and
  // 5.01 is taken. A line without a special price passes even if its base price is lower; its
  // discount then comes out at zero or below and is not written.
  const bool lEligible = aLine.fUnitSpecialPrice.IsZero() || aLine.fUnitSpecialPrice > fPromoBenefit->fAmount;
  LogBenefitStep("   Line [", aLine.fId, "] UnitSpecialPrice [", aLine.fUnitSpecialPrice, "] vs fPromoBenefit.Amount [",
                 fPromoBenefit->fAmount, "]", (lEligible ? "" : " => SKIPPED"));
  return lEligible;
}

// The false answer matters to the callers: they lower their item count only after a discount was
// written, so a line that gains nothing leaves its units to the next one.
bool kPromoBenefitManager::WriteFixedPriceDiscount(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount,
                                                   Currency aAmountBeforeDiscount, Currency aQuantityUsed) {
  if (aDiscount <= Currency()) return false;
  aWalk.fUsageLimit.LowerAmountBeforeDiscount(aAmountBeforeDiscount);
  WriteDiscount(aLine, std::string(), Currency(), aDiscount, aAmountBeforeDiscount, aQuantityUsed, false);
  aWalk.fTotalDiscount += aDiscount;
  // Assigned and not added, because the walk already holds the sum over the lines written so far.
  fTotalDiscountAmount = aWalk.fTotalDiscount;
  fTotalAmountBeforeDiscount = aWalk.fTotalAmountBeforeDiscount;
  aWalk.fResult = true;
  return true;
}

// Counts per product take precedence and write straight to the lines, without a split. Otherwise
// one count serves all the benefit lines, and the split type decides whether their discounts are
// written or only collected.
bool kPromoBenefitManager::FixedUnitPrice() {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep("FixedUnitPrice");
  TAmountWalk lWalk(fPromoUsageLimit, std::string());
  LogUsageLimit(lWalk.fUsageLimit);
  // With fNrItems at zero or below there is no item limit, and the loops run through all the lines
  // regardless of the count.
  const bool lLimited = lBenefit.fNrItems > Currency();
  if (HasPromoCountByProduct()) {
    LogBenefitStep("Cycle fPromoCountByProduct");
    for (const auto& [lProductCode, lCount] : *fPromoCountByProduct) {
      LogBenefitStep("Product [", lProductCode, "] Count [", lCount, "]");
      // Each product starts with its own count, so units left over from one product do not pass to
      // the next.
      Currency lItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, lCount);
      for (kPromoDocumentLine* lLine : fBenefitLines->GetProductsLines(lProductCode)) {
        if (lLimited && lItemsToInvolve <= Currency()) break;
        if (!IsEligibleForFixedPrice(*lLine)) continue;
        FixedPriceOnProductLine(lWalk, *lLine, lItemsToInvolve);
      }
    }
  } else {
    const bool lSplit = HasDiscountSplitOverTriggerLines();
    LogBenefitStep(lSplit ? "CASE 2 : OnlyOnTriggerLines or BothOnTriggerAndBenefitLines"
                          : "CASE 1 : OnlyOnBenefitLines");
    if (lSplit) LogBenefitStep("   STEP 1 : Get the Total Discount Amount based on BenefitLines");
    kLinesInvolvedInBenefit lLinesInvolvedInBenefit;
    Currency lItemsToInvolve = ItemsToInvolve(lBenefit.fNrItems, fPromoCount);
    for (kPromoDocumentLine* lLine : fBenefitLines->GetProductTypeLines()) {
      if (lLimited && lItemsToInvolve <= Currency()) break;
      if (!IsEligibleForFixedPrice(*lLine)) continue;
      // The map pointer selects the mode: null writes the discount on the line, a map only records
      // the quantity and sums the discount.
      FixedPriceOnBenefitLine(lWalk, *lLine, lItemsToInvolve, lSplit ? &lLinesInvolvedInBenefit : nullptr);
    }
    // Needs the complete map and the final total discount, hence its place after the loop.
    if (lSplit) SplitFixedPriceDiscount(lWalk, lLinesInvolvedInBenefit);
  }
  FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

// The evaluation's own lines are used when the document has them; otherwise the quantity is worked
// out from the full list of promotions.
Currency kPromoBenefitManager::RemainingQuantity(const kPromoDocumentLine& aLine) const {
  const kPromoDefinition& lDefinition = *fItem->fDefinition;
  if (fDocument && fDocument->fEvaluationLines) return GetLineQuantity(aLine, lDefinition, *fDocument->fEvaluationLines);
  return GetLineQuantity(aLine, lDefinition, fServices->PromoDefinitionList());
}

// There are four cases, by item limit and by whether other promotions took part of the line. A
// partly taken line is valued at unit price times the remaining units, since its net amount also
// covers the units taken; an untouched line starts from its net amount.
void kPromoBenefitManager::FixedPriceOnProductLine(TAmountWalk& aWalk, kPromoDocumentLine& aLine,
                                                   Currency& aItemsToInvolve) {
  const Currency lFixedPrice = fPromoBenefit->fAmount;
  const bool lLimited = fPromoBenefit->fNrItems > Currency();
  // The units other promotions took, that this one may not share, keep their price.
  const Currency lRemaining = RemainingQuantity(aLine);
  const Currency lPrice = PriceBasis(aLine);
  const bool lPartlyTaken = aLine.fQuantity > lRemaining;
  Currency lAmountBeforeDiscount;
  Currency lDiscount;
  if (lLimited) {
    // Cannot exceed the units that are free, so the remainder kept at the old price below is never
    // negative for a partly taken line.
    const Currency lQuantity = std::min(aItemsToInvolve, lPartlyTaken ? lRemaining : aLine.fQuantity);
    if (lPartlyTaken) {
      lAmountBeforeDiscount = Currency::FromFormula(Ld(lPrice) * Ld(lRemaining));
      // With a price of 10.00, 3 units remaining of 5, a fixed price of 7.00 and 2 items to
      // involve, the free units go from 30.00 to 14.00 + 10.00 = 24.00, which gives a discount of
      // 6.00.
      lDiscount = lAmountBeforeDiscount - Currency::FromFormula(Ld(lFixedPrice) * Ld(lQuantity) +
                                                                Ld(lPrice) * (Ld(lRemaining) - Ld(lQuantity)));
    } else {
      lAmountBeforeDiscount = aLine.fNetAmount;
      // The units beyond the limit keep their current average amount: a net amount of 50.00 for 5
      // units, with 2 of them sold at 7.00, gives 50.00 - (14.00 + 30.00) = 6.00.
      lDiscount = aLine.fNetAmount -
                  Currency::FromFormula(Ld(lFixedPrice) * Ld(lQuantity) + Ld(aLine.fNetAmount) / Ld(aLine.fQuantity) *
                                                                             (Ld(aLine.fQuantity) - Ld(lQuantity)));
    }
  } else if (lPartlyTaken) {
    lAmountBeforeDiscount = Currency::FromFormula(Ld(lPrice) * Ld(lRemaining));
    // Without a limit all the free units take the fixed price: (10.00 - 7.00) * 3 = 9.00.
    lDiscount = Currency::FromFormula((Ld(lPrice) - Ld(lFixedPrice)) * Ld(lRemaining));
  } else {
    lAmountBeforeDiscount = aLine.fNetAmount;
    lDiscount = Currency::FromFormula(Ld(aLine.fNetAmount) - Ld(lFixedPrice) * Ld(aLine.fQuantity));
  }
  aWalk.fTotalAmountBeforeDiscount += lAmountBeforeDiscount;
  const Currency lQuantityUsed = lLimited ? std::min(aLine.fQuantity, aItemsToInvolve) : Currency();
  LogBenefitStep("   Line [", aLine.fId, "] RemainingQuantity [", lRemaining, "] Price [", lPrice,
                 "] AmountBeforeDiscount [", lAmountBeforeDiscount, "] Discount [", lDiscount, "] QuantityUsed [",
                 lQuantityUsed, "]");
  if (WriteFixedPriceDiscount(aWalk, aLine, lDiscount, lAmountBeforeDiscount, lQuantityUsed) && lLimited)
    aItemsToInvolve = std::max(Currency(), aItemsToInvolve - lQuantityUsed);
}

// Unlike the product variant, this one values units by the line's net amount per unit, so earlier
// discounts on the line count, and it passes the discount through the usage limit's caps.
void kPromoBenefitManager::FixedPriceOnBenefitLine(TAmountWalk& aWalk, kPromoDocumentLine& aLine,
                                                   Currency& aItemsToInvolve,
                                                   kLinesInvolvedInBenefit* aLinesInvolvedInBenefit) {
  const Currency lFixedPrice = fPromoBenefit->fAmount;
  const bool lLimited = fPromoBenefit->fNrItems > Currency();
  const Currency lRemaining = RemainingQuantity(aLine);
  // Units taken by other promotions are left out of both the old and the new amount.
  const Currency lQuantityFound = std::min(lRemaining, aLine.fQuantity);
  const Currency lQuantity = lLimited ? std::min(aItemsToInvolve, lQuantityFound) : lQuantityFound;
  const long double lUnitAmount = Ld(aLine.fNetAmount) / Ld(aLine.fQuantity);
  Currency lDiscount;
  if (lLimited) {
    // With a net amount of 40.00 for 4 units, 3 found, 2 items to involve and a fixed price of
    // 6.00, the new amount is 12.00 + 10.00 = 22.00, and the discount is 30.00 - 22.00 = 8.00.
    const Currency lNewAmount =
        Currency::FromFormula(Ld(lFixedPrice) * Ld(lQuantity) + lUnitAmount * (Ld(lQuantityFound) - Ld(lQuantity)));
    lDiscount = Currency::FromFormula(lUnitAmount * Ld(lQuantityFound) - Ld(lNewAmount));
  } else {
    lDiscount = Currency::FromFormula((lUnitAmount - Ld(lFixedPrice)) * Ld(lQuantityFound));
  }
  const Currency lAmount = LineAmount(aLine, lQuantity);
  aWalk.fTotalAmountBeforeDiscount += lAmount;
  // Both caps come before the write or the record, so the totals and the line hold the capped
  // discount. The usage limit itself is lowered only later, and only if something is left to give.
  lDiscount = aWalk.fUsageLimit.CapDiscountAmount(aWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
  LogBenefitStep("   Line [", aLine.fId, "] RemainingQuantity [", lRemaining, "] QuantityFound [", lQuantityFound,
                 "] Quantity [", lQuantity, "] LineAmount [", lAmount, "] Discount [", lDiscount, "]");
  if (!aLinesInvolvedInBenefit) {
    if (WriteFixedPriceDiscount(aWalk, aLine, lDiscount, lAmount, lQuantity) && lLimited)
      aItemsToInvolve = std::max(Currency(), aItemsToInvolve - lQuantity);
    return;
  }
  (*aLinesInvolvedInBenefit)[aLine.fId] = lQuantity;
  // The quantity goes into the map before the discount is looked at, so a line that yields no
  // discount is still listed for the split.
  RecordFixedPriceBenefitUse(aWalk, aLine, lDiscount, lAmount, lQuantity, aItemsToInvolve);
}

// Does for a collected discount what WriteFixedPriceDiscount does for a written one, except that
// the line's net amount stays untouched. The item count drops only for a positive discount.
void kPromoBenefitManager::RecordFixedPriceBenefitUse(TAmountWalk& aWalk, kPromoDocumentLine& aLine,
                                                      Currency aDiscount, Currency aAmount, Currency aQuantity,
                                                      Currency& aItemsToInvolve) {
  // The discount is only computed here and goes on the lines to apply discount afterwards.
  aWalk.fTotalDiscount += aDiscount;
  if (aDiscount <= Currency()) return;
  aWalk.fUsageLimit.LowerAmountBeforeDiscount(aAmount);
  // A simulation must leave no use on the line, since that would change the quantities later
  // computations find.
  if (!fSimulateBenefitApplication && aQuantity > Currency())
    AddLineBenefitUse(aLine, fItem->fDefinition->fCode, aQuantity, false);
  if (fPromoBenefit->fNrItems > Currency()) aItemsToInvolve = std::max(Currency(), aItemsToInvolve - aQuantity);
}

void kPromoBenefitManager::SplitFixedPriceDiscount(TAmountWalk& aWalk,
                                                   const kLinesInvolvedInBenefit& aLinesInvolvedInBenefit) {
  const tkDiscountSplitType lSplitType = fPromoBenefit->fDiscountSplitType;
  const Currency lTotalAmount = GetTotalAmountOfLinesToApplyDiscount(lSplitType, &aLinesInvolvedInBenefit);
  // The discount may not exceed the amount of the lines that receive it: 12.00 collected from the
  // benefit lines against 10.00 of lines to apply discount is cut to 10.00. The result replaces
  // the walk's flag, so only the split decides whether the benefit succeeded.
  aWalk.fResult = SplitDiscountOnLinesToApplyDiscount(lSplitType, &aLinesInvolvedInBenefit, lTotalAmount,
                                                      std::min(aWalk.fTotalDiscount, lTotalAmount),
                                                      aWalk.fTotalAmountBeforeDiscount);
}

// Reads fDocument without a check, so a document must be set before a price list is applied.
Currency kPromoBenefitManager::PriceListPrice(const kPromoDocumentLine& aLine) const {
  const std::string& lPriceGroup = fPromoBenefit->fPriceGroup_Code;
  // In a store whose official price list is the benefit's, the line's base price is the list price:
  // no platform look-up is needed.
  const auto& lManagedStores = fServices->ManagedStores();
  const auto lStore = lManagedStores.find(fDocument->fStore);
  // A base price of zero or below does not count as a list price, even in such a store, and leads
  // to the look-up.
  if (lStore != lManagedStores.end() && lStore->second == lPriceGroup && aLine.fUnitBasePrice > Currency()) {
    LogBenefitStep("   |-> lPrice := lLine.UnitBasePrice [", aLine.fUnitBasePrice, "]");
    return aLine.fUnitBasePrice;
  }
  const Currency lPrice = fServices->GetPrice(aLine.fCode, lPriceGroup);
  LogBenefitStep("   |-> lPrice := GetPrice(", aLine.fCode, ", ", lPriceGroup, ") [", lPrice, "]");
  return lPrice;
}

// Unlike the fixed price, this has no item limit and no split: each line is priced over its whole
// quantity and any discount goes on that same line.
bool kPromoBenefitManager::ApplyPriceList() {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep("PriceList");
  TAmountWalk lWalk(fPromoUsageLimit, std::string());
  LogUsageLimit(lWalk.fUsageLimit);
  LogBenefitStep("|-> Cycle through lines Benefit Price Group [", lBenefit.fPriceGroup_Code, "]");
  // The part of the list price still to be paid: 10 percent off gives 0.9, and 0 percent sells at
  // the list price itself.
  const long double lShare = (100 - lBenefit.fPercentage.AsLongDouble()) / 100;
  for (kPromoDocumentLine* lLine : fBenefitLines->GetProductTypeLines()) {
    LogBenefitStep(" Line [", lLine->fId, "] Product [", lLine->fCode, "]");
    const Currency lListPrice = PriceListPrice(*lLine);
    if (lListPrice <= Currency()) {
      LogBenefitStep("   |-> No price in the price list => SKIPPED");
      continue;
    }
    const Currency lExactPrice = Currency::FromFormula(lListPrice.AsLongDouble() * lShare);
    // The unit price is rounded before it is multiplied by the quantity. A list price of 9.99 less
    // 15 percent is 8.4915; rounded to cents, 10 units cost 84.90 and not 84.92.
    const Currency lPrice = lBenefit.fApplyRounding
                                ? ApplyRounding(lBenefit.fRoundingType, lBenefit.fRoundingUseIntermediateValue,
                                                lBenefit.fRoundingValue, lExactPrice)
                                : RoundToCents(lExactPrice);
    LogBenefitStep("   |-> lPrice [", lPrice, "] := ListPrice [", lListPrice, "] * (100 - Percentage [",
                   lBenefit.fPercentage, "]) / 100");
    // An equal special price is kept too, as the list price would bring no gain.
    if (!lLine->fUnitSpecialPrice.IsZero() && lLine->fUnitSpecialPrice <= lPrice) {
      LogBenefitStep("   |-> UnitSpecialPrice [", lLine->fUnitSpecialPrice, "] <= lPrice => SKIPPED");
      continue;
    }
    const Currency lNetAmount = lLine->fNetAmount;
    // For 3 units with a net amount of 60.00 and a price of 18.00, the discount is 60.00 - 54.00 =
    // 6.00. It can be negative if earlier discounts already brought the line below the new price;
    // such a line gets no discount.
    Currency lDiscount = lNetAmount - Currency::FromFormula(lPrice.AsLongDouble() * lLine->fQuantity.AsLongDouble());
    lWalk.fTotalAmountBeforeDiscount += lNetAmount;
    lDiscount = lWalk.fUsageLimit.CapDiscountAmount(lWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    LogBenefitStep("   |-> lDiscount [", lDiscount, "] := NetAmount [", lNetAmount, "] - lPrice * Quantity [",
                   lLine->fQuantity, "] capped by the usage limit");
    if (lDiscount <= Currency()) continue;
    lWalk.fUsageLimit.LowerAmountBeforeDiscount(lNetAmount);
    // WriteDiscount has no place for the price list and its price, so the choice between a real
    // and a simulated discount is made here, and fBenefitWithDiscount has to be set by hand below.
    if (fSimulateBenefitApplication) {
      LogBenefitStep("   |-> Is a Simulation DO NOT Add price list discount to benefits");
      AddSimulationDiscount(*lLine, std::string(), lBenefit.fPercentage, lDiscount,
                            tkPromoDiscountBasedOn::UnitSpecialPrice, lBenefit.fPriceGroup_Code, lListPrice);
    } else {
      AddDiscount(*lLine, std::string(), lBenefit.fPercentage, lDiscount, lNetAmount, lLine->fQuantity, false,
                  tkPromoDiscountBasedOn::UnitSpecialPrice, lBenefit.fPriceGroup_Code, lListPrice);
    }
    lWalk.fTotalDiscount += lDiscount;
    fTotalDiscountAmount = lWalk.fTotalDiscount;
    fTotalAmountBeforeDiscount = lWalk.fTotalAmountBeforeDiscount;
    fBenefitWithDiscount = true;
    lWalk.fResult = true;
  }
  FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

// Measures the selected lines first and splits afterwards. The usage limit is not finished here;
// that stays with the owner of the walk.
void kPromoBenefitManager::FixedPriceSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines) {
  kLinesInvolvedInBenefit lLinesInvolvedInBenefit;
  FixedPriceOnSelectedLines(aWalk, aLines, fPromoCount, false, &lLinesInvolvedInBenefit);
  SplitFixedPriceDiscount(aWalk, lLinesInvolvedInBenefit);
}

// The order of aLines decides who gets the price, because the items are handed out from the front
// until none are left. The count bounds this loop even when fNrItems is zero.
void kPromoBenefitManager::FixedPriceOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines,
                                                     int32_t aCount, bool aGrouped,
                                                     kLinesInvolvedInBenefit* aLinesInvolvedInBenefit) {
  const Currency lFixedPrice = fPromoBenefit->fAmount;
  Currency lItemsToInvolve = ItemsToInvolve(fPromoBenefit->fNrItems, aCount);
  for (kPromoDocumentLine* lLine : aLines) {
    if (lItemsToInvolve <= Currency()) break;
    if (!IsEligibleForFixedPrice(*lLine)) continue;
    // Under the grouping a line sells at the price the units the grouping marked on it.
    const Currency lQuantity = std::min(aGrouped ? lLine->fQuantityToInvolve : lLine->fQuantity, lItemsToInvolve);
    // With a fixed price of 5.00 and 2 of 3 units from a net amount of 30.00, the new amount is
    // 10.00 + 10.00 = 20.00, so the discount is 10.00.
    const Currency lNewAmount = Currency::FromFormula(
        lFixedPrice.AsLongDouble() * lQuantity.AsLongDouble() +
        lLine->fNetAmount.AsLongDouble() / lLine->fQuantity.AsLongDouble() *
            (lLine->fQuantity.AsLongDouble() - lQuantity.AsLongDouble()));
    Currency lDiscount = lLine->fNetAmount - lNewAmount;
    LogBenefitStep("   Line [", lLine->fId, "] Quantity [", lQuantity, "] NewAmount [", lNewAmount,
                   "] := Amount * Quantity + NetAmount / LineQuantity * (LineQuantity - "
                   "Quantity) => Discount [",
                   lDiscount, "]");
    // With a map, the amount before discount covers only the units involved; when writing
    // directly, the line's whole net amount is counted.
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
    const Currency lQuantityUsed = aGrouped ? std::min(lLine->fQuantity, lItemsToInvolve) : lQuantity;
    // A line without a discount keeps the count as it is, so the next line can still use those
    // units.
    if (WriteFixedPriceDiscount(aWalk, *lLine, lDiscount, lLine->fNetAmount, lQuantityUsed))
      lItemsToInvolve = std::max(Currency(), lItemsToInvolve - lQuantity);
  }
}

}  // namespace promoe
