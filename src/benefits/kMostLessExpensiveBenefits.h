#pragma once

#include <cstdint>
#include <string_view>

#include "benefits/tBenefitApplication.h"

namespace promoe {

class kAmountBenefits;
class kFixedPriceBenefits;

// An amount or a fixed price on the dearest or the cheapest units, one course for both: per product,
// split over the trigger lines, or on the benefit lines; the step over the selected lines is the amount
// or the fixed-price calculator's own. Borrows everything for one benefit's application.
class kMostLessExpensiveBenefits {
 public:
  kMostLessExpensiveBenefits(const tBenefitApplication& aApplication, kAmountBenefits& aAmounts,
                             kFixedPriceBenefits& aFixedPrices);
  kMostLessExpensiveBenefits(const kMostLessExpensiveBenefits&) = delete;
  kMostLessExpensiveBenefits& operator=(const kMostLessExpensiveBenefits&) = delete;

  bool DiscountAmountOnMostExpensive();
  bool DiscountAmountOnLessExpensive();
  bool FixedUnitPriceOnMostExpensive();
  bool FixedUnitPriceOnLessExpensive();

 private:
  enum class tkUnitBenefit : uint8_t;

  bool OnMostLessExpensive(std::string_view aName, bool aLessExpensive, tkUnitBenefit aBenefit);

  const tBenefitApplication& fApplication;
  kAmountBenefits& fAmounts;
  kFixedPriceBenefits& fFixedPrices;
  const tBenefitTrace& fTrace;
};

}  // namespace promoe
