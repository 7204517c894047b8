#pragma once

#include <string>

#include "base/Currency.h"
#include "benefits/BenefitUsageLimit.h"

namespace promoe {

// The working values of one amount, fixed-price or global-amount calculation. The totals run on
// across the products of a per-product calculation.
struct AmountWalk {
  AmountWalk(const tZR_PromoUsageLimit* aLimit, std::string aGroup) : fUsageLimit(aLimit), fGroup(std::move(aGroup)) {}

  // The usage caps of a total discount: at most the remaining amount before discount (which the
  // caller lowers by what receives the discount) and at most the remaining discount amount (which
  // drops by the capped total).
  Currency CapTotalDiscount(Currency aDiscount);

  BenefitUsageLimit fUsageLimit;
  // Passed with every discount the call writes itself: a new GUID for the calculators that group their
  // discounts, empty for the others.
  std::string fGroup;
  Currency fTotalAmountBeforeDiscount;  // TB: everything the call looked at
  Currency fTotalDiscount;              // G: the discounts computed so far
  bool fResult = false;                 // a discount above 0 was written (or collected)
};

}  // namespace promoe
