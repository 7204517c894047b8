#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "benefits/BenefitApplication.h"
#include "benefits/BenefitTriggerLineSplit.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

class BenefitDiscountWriter;
class kPromoDocumentLine;

// A percentage off: on the benefit lines, on the dearest units or on the cheapest units; per product, split
// over the trigger lines, or on the lines themselves. Borrows everything for one benefit's application.
class PercentageBenefits {
 public:
  PercentageBenefits(const BenefitApplication& aApplication, BenefitDiscountWriter& aWriter,
                     const BenefitTriggerLineSplit& aSplit, const BenefitTotals& aTotals)
      : fApplication(aApplication), fWriter(aWriter), fSplit(aSplit), fTotals(aTotals), fTrace(aApplication.fTrace) {}
  PercentageBenefits(const PercentageBenefits&) = delete;
  PercentageBenefits& operator=(const PercentageBenefits&) = delete;

  bool DiscountPercentage();
  bool DiscountPercentageOnMostExpensive();
  bool DiscountPercentageOnLessExpensive();

 private:
  struct PercentageWalk;
  enum class tkPercentageLines : uint8_t;

  // The three calculators differ only in the lines they walk and the quantity of each.
  bool PercentageDiscount(std::string_view aName, tkPercentageLines aLines);
  kPromoDocumentLines PercentageLines(tkPercentageLines aLines, const std::string& aProductCode, int32_t aCount);
  void WalkPercentageLines(PercentageWalk& aWalk, const kPromoDocumentLines& aLines, tkPercentageLines aKind);
  void PercentageStep(PercentageWalk& aWalk, kPromoDocumentLine& aLine, Currency aQuantity, Currency aAmount,
                      Currency aQuantityUsed);

  const BenefitApplication& fApplication;
  BenefitDiscountWriter& fWriter;
  const BenefitTriggerLineSplit& fSplit;
  const BenefitTotals fTotals;
  const BenefitTrace& fTrace;
};

}  // namespace promoe
