#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Currency.h"
#include "benefits/kBenefitTriggerLineSplit.h"
#include "benefits/tBenefitApplication.h"
#include "document/kPromoDocumentLines.h"

namespace promoe {

class kBenefitDiscountWriter;
class kPromoDocumentLine;

// A percentage off: on the benefit lines, on the dearest units or on the cheapest units; per product, split
// over the trigger lines, or on the lines themselves. Borrows everything for one benefit's application.
class kPercentageBenefits {
 public:
  kPercentageBenefits(const tBenefitApplication& aApplication, kBenefitDiscountWriter& aWriter,
                      const kBenefitTriggerLineSplit& aSplit, const tBenefitTotals& aTotals)
      : fApplication(aApplication), fWriter(aWriter), fSplit(aSplit), fTotals(aTotals), fTrace(aApplication.fTrace) {}
  kPercentageBenefits(const kPercentageBenefits&) = delete;
  kPercentageBenefits& operator=(const kPercentageBenefits&) = delete;

  bool DiscountPercentage();
  bool DiscountPercentageOnMostExpensive();
  bool DiscountPercentageOnLessExpensive();

 private:
  struct TPercentageWalk;
  enum class tkPercentageLines : uint8_t;

  // The three calculators differ only in the lines they walk and the quantity of each.
  bool PercentageDiscount(std::string_view aName, tkPercentageLines aLines);
  kPromoDocumentLines PercentageLines(tkPercentageLines aLines, const std::string& aProductCode, int32_t aCount);
  void WalkPercentageLines(TPercentageWalk& aWalk, const kPromoDocumentLines& aLines, tkPercentageLines aKind);
  void PercentageStep(TPercentageWalk& aWalk, kPromoDocumentLine& aLine, Currency aQuantity, Currency aAmount,
                      Currency aQuantityUsed);

  const tBenefitApplication& fApplication;
  kBenefitDiscountWriter& fWriter;
  const kBenefitTriggerLineSplit& fSplit;
  const tBenefitTotals fTotals;
  const tBenefitTrace& fTrace;
};

}  // namespace promoe
