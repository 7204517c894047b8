#pragma once

#include <cstdint>

#include "base/Currency.h"
#include "benefits/kBenefitTriggerLineSplit.h"
#include "benefits/tBenefitApplication.h"

namespace promoe {

class kBenefitDiscountWriter;
class kPromoDocumentLines;
struct TAmountWalk;

// Amount discounts: a fixed amount per application spread over the benefit lines, an amount per
// discounted unit line by line or spread, and the steps of an amount on the dearest or the cheapest
// units. Borrows everything for one benefit's application.
class kAmountBenefits {
 public:
  kAmountBenefits(const tBenefitApplication& aApplication, kBenefitDiscountWriter& aWriter,
                  const kBenefitTriggerLineSplit& aSplit, const tBenefitTotals& aTotals)
      : fApplication(aApplication), fWriter(aWriter), fSplit(aSplit), fTotals(aTotals), fTrace(aApplication.fTrace) {}
  kAmountBenefits(const kAmountBenefits&) = delete;
  kAmountBenefits& operator=(const kAmountBenefits&) = delete;

  bool DiscountAmount();
  bool DiscountAmountOnEachLine();
  // The steps on the dearest or the cheapest units, for the course that selects them: the discount
  // computed on aLines and split over the trigger lines, or spread over aLines themselves.
  void AmountSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines);
  void AmountOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount, bool aGrouped);

 private:
  void AmountSingleProcedure(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, Currency aPromotionAmount);
  void AmountCycleProcedure(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCycles);
  void AmountOnEachLinePerLine(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount);
  void AmountOnEachLineProportional(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount);

  const tBenefitApplication& fApplication;
  kBenefitDiscountWriter& fWriter;
  const kBenefitTriggerLineSplit& fSplit;
  const tBenefitTotals fTotals;
  const tBenefitTrace& fTrace;
};

}  // namespace promoe
