#pragma once

#include <string>

#include "base/Currency.h"

namespace promoe {

// A payment type that fires an OnPaymentType trigger.
struct kPromoTenderType {
  std::string fCode;
  Currency fAmount;  // amount required; whole units as loaded
};

}  // namespace promoe
