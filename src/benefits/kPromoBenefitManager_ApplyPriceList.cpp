/*
 * Walks the benefit lines in order, turns each list price into a target unit price and gives the
 * gap between the line's net amount and that target as a discount. PriceListPrice supplies the
 * list price from the line itself or from the services. The walk object carries the usage limit
 * and the running totals from line to line, so what earlier lines take is gone for later ones.
 * Discounts go to the line, or to the simulation list when simulating, and the totals are then
 * copied to the manager's members. The usage limit is finished once, after the last line.
 */
#include <string>

#include "benefits/ApplyRounding.h"
#include "benefits/TAmountWalk.h"
#include "benefits/kPromoBenefitManager.h"
#include "catalogue/kPromoBenefit.h"
#include "document/kPromoDocument.h"

// Every benefit line sold at the price of the benefit's price list less the benefit's percentage.

namespace promoe {

// Reads the benefit, the document and the services from the manager's members, so these must be
// set before the call. The result is a unit price before the benefit's percentage; the caller
// treats zero or less as "not in the list".
Currency kPromoBenefitManager::PriceListPrice(const kPromoDocumentLine& aLine) const {
  const std::string& lPriceGroup = fPromoBenefit->fPriceGroup_Code;
  // In a store whose official price list is the benefit's, the line's base price is the list price:
  // no platform look-up is needed.
  const auto& lManagedStores = fServices->ManagedStores();
  const auto lStore = lManagedStores.find(fDocument->fStore);
  // All three conditions must hold: the store is a managed one, its price list is exactly the
  // benefit's price group, and the line has a base price above zero. A line with a zero base price
  // therefore still goes to the look-up below.
  if (lStore != lManagedStores.end() && lStore->second == lPriceGroup && aLine.fUnitBasePrice > Currency()) {
    LogBenefitStep("   |-> lPrice := lLine.UnitBasePrice [", aLine.fUnitBasePrice, "]");
    return aLine.fUnitBasePrice;
  }
  const Currency lPrice = fServices->GetPrice(aLine.fCode, lPriceGroup);
  LogBenefitStep("   |-> lPrice := GetPrice(", aLine.fCode, ", ", lPriceGroup, ") [", lPrice, "]");
  return lPrice;
}

// Returns true when at least one line got a discount, simulated or real.
bool kPromoBenefitManager::ApplyPriceList() {
  const kPromoBenefit& lBenefit = *fPromoBenefit;
  LogBenefitStep("PriceList");
  TAmountWalk lWalk(fPromoUsageLimit, std::string());
  LogUsageLimit(lWalk.fUsageLimit);
  LogBenefitStep("|-> Cycle through lines Benefit Price Group [", lBenefit.fPriceGroup_Code, "]");
  // The part of the list price still to be paid: 20 percent gives 0.8, and 0 percent gives 1,
  // which sells at the plain list price. It stays a long double so that rounding happens on the
  // price and not on the factor.
  const long double lShare = (100 - lBenefit.fPercentage.AsLongDouble()) / 100;
  for (kPromoDocumentLine* lLine : fBenefitLines->GetProductTypeLines()) {
    LogBenefitStep(" Line [", lLine->fId, "] Product [", lLine->fCode, "]");
    const Currency lListPrice = PriceListPrice(*lLine);
    if (lListPrice <= Currency()) {
      LogBenefitStep("   |-> No price in the price list => SKIPPED");
      continue;
    }
    // For example a list price of 9.99 less 15 percent is 8.4915. Without the benefit's own
    // rounding this becomes 8.49, and that rounded unit price, not the exact one, is multiplied by
    // the quantity below.
    const Currency lExactPrice = Currency::FromFormula(lListPrice.AsLongDouble() * lShare);
    const Currency lPrice = lBenefit.fApplyRounding
                                ? ApplyRounding(lBenefit.fRoundingType, lBenefit.fRoundingUseIntermediateValue,
                                                lBenefit.fRoundingValue, lExactPrice)
                                : RoundToCents(lExactPrice);
    LogBenefitStep("   |-> lPrice [", lPrice, "] := ListPrice [", lListPrice, "] * (100 - Percentage [",
                   lBenefit.fPercentage, "]) / 100");
    // A special price that is already as low as the result wins, also when both are equal. Zero
    // means the line has no special price, so it must not be compared as if it were a price.
    if (!lLine->fUnitSpecialPrice.IsZero() && lLine->fUnitSpecialPrice <= lPrice) {
      LogBenefitStep("   |-> UnitSpecialPrice [", lLine->fUnitSpecialPrice, "] <= lPrice => SKIPPED");
      continue;
    }
    // Copied first, because AddDiscount lowers the line's net amount while the amount before the
    // discount is still needed.
    const Currency lNetAmount = lLine->fNetAmount;
    // Measured against the current net amount, so discounts the line already carries count toward
    // the target: a net amount of 27 for 3 units at a price of 8 gives 27 - 24 = 3. A line already
    // below the target gives a negative value, which is dropped further down.
    Currency lDiscount = lNetAmount - Currency::FromFormula(lPrice.AsLongDouble() * lLine->fQuantity.AsLongDouble());
    // Added before the discount is known, so a line that ends up without one still counts in the
    // total copied to the manager by a later discounted line.
    lWalk.fTotalAmountBeforeDiscount += lNetAmount;
    lDiscount = lWalk.fUsageLimit.CapDiscountAmount(lWalk.fUsageLimit.CapAmountBeforeDiscount(lDiscount));
    LogBenefitStep("   |-> lDiscount [", lDiscount, "] := NetAmount [", lNetAmount, "] - lPrice * Quantity [",
                   lLine->fQuantity, "] capped by the usage limit");
    // From here on the line has a real discount: lines without one neither lower the limit's
    // amount before discount nor change the manager's totals.
    if (lDiscount <= Currency()) continue;
    lWalk.fUsageLimit.LowerAmountBeforeDiscount(lNetAmount);
    if (fSimulateBenefitApplication) {
      LogBenefitStep("   |-> Is a Simulation DO NOT Add price list discount to benefits");
      AddSimulationDiscount(*lLine, std::string(), lBenefit.fPercentage, lDiscount,
                            tkPromoDiscountBasedOn::UnitSpecialPrice, lBenefit.fPriceGroup_Code, lListPrice);
    } else {
      AddDiscount(*lLine, std::string(), lBenefit.fPercentage, lDiscount, lNetAmount, lLine->fQuantity, false,
                  tkPromoDiscountBasedOn::UnitSpecialPrice, lBenefit.fPriceGroup_Code, lListPrice);
    }
    lWalk.fTotalDiscount += lDiscount;
    // Copied inside the loop, so the manager's members keep their earlier values when no line gets
    // a discount.
    fTotalDiscountAmount = lWalk.fTotalDiscount;
    fTotalAmountBeforeDiscount = lWalk.fTotalAmountBeforeDiscount;
    fBenefitWithDiscount = true;
    lWalk.fResult = true;
  }
  FinishUsageLimit(lWalk.fUsageLimit);
  return lWalk.fResult;
}

}  // namespace promoe
