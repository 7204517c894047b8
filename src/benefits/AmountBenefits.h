#pragma once

#include <cstdint>

#include "base/Currency.h"
#include "benefits/BenefitApplication.h"
#include "benefits/BenefitTriggerLineSplit.h"

namespace promoe {

class BenefitDiscountWriter;
class kPromoDocumentLines;
struct AmountWalk;

// Amount discounts: a fixed amount per application spread over the benefit lines, an amount per
// discounted unit line by line or spread, and the steps of an amount on the dearest or the cheapest
// units. Borrows everything for one benefit's application.
class AmountBenefits {
 public:
  AmountBenefits(const BenefitApplication& aApplication, BenefitDiscountWriter& aWriter,
                 const BenefitTriggerLineSplit& aSplit, const BenefitTotals& aTotals)
      : fApplication(aApplication), fWriter(aWriter), fSplit(aSplit), fTotals(aTotals), fTrace(aApplication.fTrace) {}
  AmountBenefits(const AmountBenefits&) = delete;
  AmountBenefits& operator=(const AmountBenefits&) = delete;

  bool DiscountAmount();
  bool DiscountAmountOnEachLine();
  // The steps on the dearest or the cheapest units, for the course that selects them: the discount
  // computed on aLines and split over the trigger lines, or spread over aLines themselves.
  void AmountSplitOverTriggerLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines);
  void AmountOnSelectedLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount, bool aGrouped);

 private:
  void AmountSingleProcedure(AmountWalk& aWalk, const kPromoDocumentLines& aLines, Currency aPromotionAmount);
  void AmountCycleProcedure(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCycles);
  void AmountOnEachLinePerLine(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount);
  void AmountOnEachLineProportional(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount);

  const BenefitApplication& fApplication;
  BenefitDiscountWriter& fWriter;
  const BenefitTriggerLineSplit& fSplit;
  const BenefitTotals fTotals;
  const BenefitTrace& fTrace;
};

}  // namespace promoe
