/*
 * Cuts by amount before discount first, so the discount limit is charged with the reduced value.
 */
#include "benefits/AmountWalk.h"

namespace promoe {

Currency AmountWalk::CapTotalDiscount(Currency aDiscount) {
  return fUsageLimit.CapDiscountAmount(fUsageLimit.CapAmountBeforeDiscount(aDiscount));
}

}  // namespace promoe
