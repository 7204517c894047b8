#pragma once

#include <cstdint>
#include <string>

namespace promoe {

// A coupon type that fires an OnCouponType trigger.
struct kPromoCouponType {
  std::string fCode;
  int32_t fQuantity = 0;  // coupons required
};

}  // namespace promoe
