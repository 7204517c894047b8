#pragma once

#include <cstdint>
#include <string_view>

#include "benefits/AmountBenefits.h"
#include "benefits/BenefitApplication.h"
#include "benefits/FixedPriceBenefits.h"

namespace promoe {

class IBenefitServices;
class BenefitDiscountWriter;
class BenefitTriggerLineSplit;
class kPromoDocument;

// An amount or a fixed price on the dearest or the cheapest units, one course for both: per product,
// split over the trigger lines, or on the benefit lines; the step over the selected lines is the amount
// or the fixed-price calculator's own, which it holds. Borrows everything for one benefit's application.
class MostLessExpensiveBenefits {
 public:
  MostLessExpensiveBenefits(const IBenefitServices& aServices, const BenefitApplication& aApplication,
                            const kPromoDocument& aDocument, BenefitDiscountWriter& aWriter,
                            const BenefitTriggerLineSplit& aSplit, const BenefitTotals& aTotals)
      : fApplication(aApplication),
        fAmounts(aApplication, aWriter, aSplit, aTotals),
        fFixedPrices(aServices, aApplication, aDocument, aWriter, aSplit, aTotals),
        fTrace(aApplication.fTrace) {}
  MostLessExpensiveBenefits(const MostLessExpensiveBenefits&) = delete;
  MostLessExpensiveBenefits& operator=(const MostLessExpensiveBenefits&) = delete;

  bool DiscountAmountOnMostExpensive();
  bool DiscountAmountOnLessExpensive();
  bool FixedUnitPriceOnMostExpensive();
  bool FixedUnitPriceOnLessExpensive();

 private:
  enum class tkUnitBenefit : uint8_t;

  bool OnMostLessExpensive(std::string_view aName, bool aLessExpensive, tkUnitBenefit aBenefit);

  const BenefitApplication& fApplication;
  AmountBenefits fAmounts;
  FixedPriceBenefits fFixedPrices;
  const BenefitTrace& fTrace;
};

}  // namespace promoe
