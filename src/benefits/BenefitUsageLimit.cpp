/*
 * Keeps a working copy of what remains of a promotion's limits while discounts are given. The
 * constructor copies the remaining amounts, the cap and lower methods work on the copy, and the
 * limit record changes only when WriteBack is called, so that comes last.
 */
#include "benefits/BenefitUsageLimit.h"

#include <algorithm>

namespace promoe {

BenefitUsageLimit::BenefitUsageLimit(const tZR_PromoUsageLimit* aLimit) {
  if (!aLimit) return;
  fLimitsDiscountAmount = aLimit->fApplyLimitDiscountAmount;
  fLimitsAmountBeforeDiscount = aLimit->fApplyLimitAmountBeforeDiscount;
  if (fLimitsDiscountAmount) fRemainingDiscountAmount = aLimit->fRemainingDiscountAmount;
  if (fLimitsAmountBeforeDiscount) fRemainingAmountBeforeDiscount = aLimit->fRemainingAmountBeforeDiscount;
}

Currency BenefitUsageLimit::CapDiscountAmount(Currency aDiscount) {
  if (!fLimitsDiscountAmount) return aDiscount;
  const Currency lDiscount = std::min(aDiscount, fRemainingDiscountAmount);
  if (lDiscount > Currency()) fRemainingDiscountAmount = std::max(Currency(), fRemainingDiscountAmount - lDiscount);
  return lDiscount;
}

// Only reads; LowerAmountBeforeDiscount does the using up, as the discounts are written.
Currency BenefitUsageLimit::CapAmountBeforeDiscount(Currency aAmount) const {
  return fLimitsAmountBeforeDiscount ? std::min(aAmount, fRemainingAmountBeforeDiscount) : aAmount;
}

void BenefitUsageLimit::LowerAmountBeforeDiscount(Currency aAmount) {
  if (fLimitsAmountBeforeDiscount)
    fRemainingAmountBeforeDiscount = std::max(Currency(), fRemainingAmountBeforeDiscount - aAmount);
}

void BenefitUsageLimit::WriteBack(tZR_PromoUsageLimit& aLimit) const {
  if (fLimitsDiscountAmount) aLimit.fRemainingDiscountAmount = fRemainingDiscountAmount;
  if (fLimitsAmountBeforeDiscount) aLimit.fRemainingAmountBeforeDiscount = fRemainingAmountBeforeDiscount;
}

}  // namespace promoe
