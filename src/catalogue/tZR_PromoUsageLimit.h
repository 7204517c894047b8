#pragma once

#include <cstdint>

#include "base/Currency.h"

namespace promoe {

// What a usage-limit rule still allows, as the platform answers it. A new object applies no limit.
struct tZR_PromoUsageLimit {
  bool fApplyLimit = false;  // the rule limits this promotion at all
  bool fApplyLimitNr = false;
  int32_t fRemainingNr = 0;  // applications left, when fApplyLimitNr
  bool fApplyLimitDiscountAmount = false;
  Currency fRemainingDiscountAmount;  // discount left, when fApplyLimitDiscountAmount
  bool fApplyLimitAmountBeforeDiscount = false;
  Currency fRemainingAmountBeforeDiscount;  // amount before discount left, when fApplyLimitAmountBeforeDiscount
};

}  // namespace promoe
