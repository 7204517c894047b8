/*
 * Works on a private copy of a usage limit's remaining amounts while discounts are computed.
 * Granted discounts lower one remainder at once, the amount before discount is lowered by a
 * separate call, and the source changes only through WriteBack.
 */
#include "benefits/kBenefitUsageLimit.h"

#include <algorithm>

namespace promoe {

kBenefitUsageLimit::kBenefitUsageLimit(const tZR_PromoUsageLimit* aLimit) {
  if (!aLimit) return;
  fLimitsDiscountAmount = aLimit->fApplyLimitDiscountAmount;
  fLimitsAmountBeforeDiscount = aLimit->fApplyLimitAmountBeforeDiscount;
  if (fLimitsDiscountAmount) fRemainingDiscountAmount = aLimit->fRemainingDiscountAmount;
  if (fLimitsAmountBeforeDiscount) fRemainingAmountBeforeDiscount = aLimit->fRemainingAmountBeforeDiscount;
}

// With 10 remaining, a discount of 7 passes whole and leaves 3; a following 5 is cut to 3 and
// leaves 0.
Currency kBenefitUsageLimit::CapDiscountAmount(Currency aDiscount) {
  if (!fLimitsDiscountAmount) return aDiscount;
  const Currency lDiscount = std::min(aDiscount, fRemainingDiscountAmount);
  // A zero or negative discount is returned but must not raise the remainder.
  if (lDiscount > Currency()) fRemainingDiscountAmount = std::max(Currency(), fRemainingDiscountAmount - lDiscount);
  return lDiscount;
}

Currency kBenefitUsageLimit::CapAmountBeforeDiscount(Currency aAmount) const {
  return fLimitsAmountBeforeDiscount ? std::min(aAmount, fRemainingAmountBeforeDiscount) : aAmount;
}

void kBenefitUsageLimit::LowerAmountBeforeDiscount(Currency aAmount) {
  if (fLimitsAmountBeforeDiscount)
    fRemainingAmountBeforeDiscount = std::max(Currency(), fRemainingAmountBeforeDiscount - aAmount);
}

// Only the amounts that are limited are copied; the others were never loaded.
void kBenefitUsageLimit::WriteBack(tZR_PromoUsageLimit& aLimit) const {
  if (fLimitsDiscountAmount) aLimit.fRemainingDiscountAmount = fRemainingDiscountAmount;
  if (fLimitsAmountBeforeDiscount) aLimit.fRemainingAmountBeforeDiscount = fRemainingAmountBeforeDiscount;
}

}  // namespace promoe
