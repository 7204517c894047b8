#pragma once

#include <cstdint>
#include <string_view>

#include "benefits/kAmountBenefits.h"
#include "benefits/kFixedPriceBenefits.h"
#include "benefits/tBenefitApplication.h"

namespace promoe {

class IBenefitServices;
class kBenefitDiscountWriter;
class kBenefitTriggerLineSplit;
class kPromoDocument;

// An amount or a fixed price on the dearest or the cheapest units, one course for both: per product,
// split over the trigger lines, or on the benefit lines; the step over the selected lines is the amount
// or the fixed-price calculator's own, which it holds. Borrows everything for one benefit's application.
class kMostLessExpensiveBenefits {
 public:
  kMostLessExpensiveBenefits(const IBenefitServices& aServices, const tBenefitApplication& aApplication,
                             const kPromoDocument& aDocument, kBenefitDiscountWriter& aWriter,
                             const kBenefitTriggerLineSplit& aSplit, const tBenefitTotals& aTotals)
      : fApplication(aApplication),
        fAmounts(aApplication, aWriter, aSplit, aTotals),
        fFixedPrices(aServices, aApplication, aDocument, aWriter, aSplit, aTotals),
        fTrace(aApplication.fTrace) {}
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
  kAmountBenefits fAmounts;
  kFixedPriceBenefits fFixedPrices;
  const tBenefitTrace& fTrace;
};

}  // namespace promoe
