#pragma once

#include <cstdint>

#include "base/Currency.h"
#include "benefits/kBenefitTriggerLineSplit.h"
#include "benefits/tBenefitApplication.h"

namespace promoe {

class IBenefitServices;
class kBenefitDiscountWriter;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoDocumentLines;
struct TAmountWalk;

// Units sold at a price: the benefit's fixed unit price (a line whose special price is already at or
// below it keeps it), or the benefit's price list less its percentage; and the steps of a fixed price
// on the dearest or the cheapest units. Borrows everything for one benefit's application.
class kFixedPriceBenefits {
 public:
  kFixedPriceBenefits(const IBenefitServices& aServices, const tBenefitApplication& aApplication,
                      const kPromoDocument& aDocument, kBenefitDiscountWriter& aWriter,
                      const kBenefitTriggerLineSplit& aSplit, const tBenefitTotals& aTotals)
      : fServices(aServices),
        fApplication(aApplication),
        fDocument(aDocument),
        fWriter(aWriter),
        fSplit(aSplit),
        fTotals(aTotals),
        fTrace(aApplication.fTrace) {}
  kFixedPriceBenefits(const kFixedPriceBenefits&) = delete;
  kFixedPriceBenefits& operator=(const kFixedPriceBenefits&) = delete;

  bool FixedUnitPrice();
  bool ApplyPriceList();
  // The steps on the dearest or the cheapest units, for the course that selects them: the discount
  // computed on aLines and split over the trigger lines, or written on aLines themselves (with
  // aLinesInvolvedInBenefit only computed, the lines recorded there).
  void FixedPriceSplitOverTriggerLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines);
  void FixedPriceOnSelectedLines(TAmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount, bool aGrouped,
                                 kLinesInvolvedInBenefit* aLinesInvolvedInBenefit);

 private:
  bool IsEligibleForFixedPrice(const kPromoDocumentLine& aLine) const;
  void FixedPriceOnProductLine(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency& aItemsToInvolve);
  // GetLineQuantity for the promotion, through the evaluation's index when there is one.
  Currency RemainingQuantity(const kPromoDocumentLine& aLine) const;
  void FixedPriceOnBenefitLine(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency& aItemsToInvolve,
                               kLinesInvolvedInBenefit* aLinesInvolvedInBenefit);
  // Writes a fixed-price discount above 0 and answers whether it did.
  bool WriteFixedPriceDiscount(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount,
                               Currency aAmountBeforeDiscount, Currency aQuantityUsed);
  // On the split path the discount is only computed on the benefit line, which records the use.
  void RecordFixedPriceBenefitUse(TAmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount, Currency aAmount,
                                  Currency aQuantity, Currency& aItemsToInvolve);
  void SplitFixedPriceDiscount(TAmountWalk& aWalk, const kLinesInvolvedInBenefit& aLinesInvolvedInBenefit);
  // The list price of the line's product in the benefit's price list; 0 or less when there is none.
  Currency PriceListPrice(const kPromoDocumentLine& aLine) const;

  const IBenefitServices& fServices;
  const tBenefitApplication& fApplication;
  const kPromoDocument& fDocument;
  kBenefitDiscountWriter& fWriter;
  const kBenefitTriggerLineSplit& fSplit;
  const tBenefitTotals fTotals;
  const tBenefitTrace& fTrace;
};

}  // namespace promoe
