#pragma once

#include "base/Currency.h"
#include "catalogue/tZR_PromoUsageLimit.h"

namespace promoe {

// The working values of a promotion's usage limit during one benefit calculation. They are read
// from the platform's answer at the start, lowered while discounts are computed, and written back by
// a real run only (a simulation must leave the answer as it was for the real conclusion that may
// follow). A value whose flag is not set, or a missing answer, limits nothing.
class BenefitUsageLimit {
 public:
  explicit BenefitUsageLimit(const tZR_PromoUsageLimit* aLimit);

  bool LimitsDiscountAmount() const { return fLimitsDiscountAmount; }
  bool LimitsAmountBeforeDiscount() const { return fLimitsAmountBeforeDiscount; }
  Currency RemainingDiscountAmount() const { return fRemainingDiscountAmount; }
  Currency RemainingAmountBeforeDiscount() const { return fRemainingAmountBeforeDiscount; }

  // The discount capped by the remaining discount amount, which then drops by it (never below 0).
  // A discount of 0 or less leaves the remaining amount alone: a line that gives nothing must not
  // widen the allowance of the lines after it.
  Currency CapDiscountAmount(Currency aDiscount);
  // The amount capped by the remaining amount before discount; nothing is lowered.
  Currency CapAmountBeforeDiscount(Currency aAmount) const;
  // Lowers the remaining amount before discount by the amount of what received a discount (never
  // below 0).
  void LowerAmountBeforeDiscount(Currency aAmount);

  // Stores each working value whose flag is set into aLimit.
  void WriteBack(tZR_PromoUsageLimit& aLimit) const;

 private:
  bool fLimitsDiscountAmount = false;
  bool fLimitsAmountBeforeDiscount = false;
  Currency fRemainingDiscountAmount;
  Currency fRemainingAmountBeforeDiscount;
};

}  // namespace promoe
