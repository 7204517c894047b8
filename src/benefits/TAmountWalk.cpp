#include "benefits/TAmountWalk.h"

namespace promoe {

Currency TAmountWalk::CapTotalDiscount(Currency aDiscount) {
  // The cap that changes nothing runs first, so the second lowers its remainder only by what is
  // finally granted.
  return fUsageLimit.CapDiscountAmount(fUsageLimit.CapAmountBeforeDiscount(aDiscount));
}

}  // namespace promoe
