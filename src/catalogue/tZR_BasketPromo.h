#pragma once

#include <string>

#include "base/Currency.h"

namespace promoe {

// A promotion already applied in the current basket that counts against a usage-limit rule.
struct tZR_BasketPromo {
  std::string fPromoDefinition;
  std::string fUsageLimitRule;
  Currency fDiscountAmount;
  Currency fAmountBeforeDiscount;
};

}  // namespace promoe
