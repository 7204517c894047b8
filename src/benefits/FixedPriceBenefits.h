#pragma once

#include <cstdint>

#include "base/Currency.h"
#include "benefits/BenefitApplication.h"
#include "benefits/BenefitTriggerLineSplit.h"

namespace promoe {

class IBenefitServices;
class BenefitDiscountWriter;
class kPromoDocument;
class kPromoDocumentLine;
class kPromoDocumentLines;
struct AmountWalk;

// Units sold at a price: the benefit's fixed unit price (a line whose special price is already at or
// below it keeps it), or the benefit's price list less its percentage; and the steps of a fixed price
// on the dearest or the cheapest units. Borrows everything for one benefit's application.
class FixedPriceBenefits {
 public:
  FixedPriceBenefits(const IBenefitServices& aServices, const BenefitApplication& aApplication,
                     const kPromoDocument& aDocument, BenefitDiscountWriter& aWriter,
                     const BenefitTriggerLineSplit& aSplit, const BenefitTotals& aTotals)
      : fServices(aServices),
        fApplication(aApplication),
        fDocument(aDocument),
        fWriter(aWriter),
        fSplit(aSplit),
        fTotals(aTotals),
        fTrace(aApplication.fTrace) {}
  FixedPriceBenefits(const FixedPriceBenefits&) = delete;
  FixedPriceBenefits& operator=(const FixedPriceBenefits&) = delete;

  bool FixedUnitPrice();
  bool ApplyPriceList();
  // The steps on the dearest or the cheapest units, for the course that selects them: the discount
  // computed on aLines and split over the trigger lines, or written on aLines themselves (with
  // aLinesInvolvedInBenefit only computed, the lines recorded there).
  void FixedPriceSplitOverTriggerLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines);
  void FixedPriceOnSelectedLines(AmountWalk& aWalk, const kPromoDocumentLines& aLines, int32_t aCount, bool aGrouped,
                                 LinesInvolvedInBenefit* aLinesInvolvedInBenefit);

 private:
  bool IsEligibleForFixedPrice(const kPromoDocumentLine& aLine) const;
  void FixedPriceOnProductLine(AmountWalk& aWalk, kPromoDocumentLine& aLine, Currency& aItemsToInvolve);
  // GetLineQuantity for the promotion, through the evaluation's index when there is one.
  Currency RemainingQuantity(const kPromoDocumentLine& aLine) const;
  void FixedPriceOnBenefitLine(AmountWalk& aWalk, kPromoDocumentLine& aLine, Currency& aItemsToInvolve,
                               LinesInvolvedInBenefit* aLinesInvolvedInBenefit);
  // Writes a fixed-price discount above 0 and answers whether it did.
  bool WriteFixedPriceDiscount(AmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount,
                               Currency aAmountBeforeDiscount, Currency aQuantityUsed);
  // On the split path the discount is only computed on the benefit line, which records the use.
  void RecordFixedPriceBenefitUse(AmountWalk& aWalk, kPromoDocumentLine& aLine, Currency aDiscount, Currency aAmount,
                                  Currency aQuantity, Currency& aItemsToInvolve);
  void SplitFixedPriceDiscount(AmountWalk& aWalk, const LinesInvolvedInBenefit& aLinesInvolvedInBenefit);
  // The list price of the line's product in the benefit's price list; 0 or less when there is none.
  Currency PriceListPrice(const kPromoDocumentLine& aLine) const;

  const IBenefitServices& fServices;
  const BenefitApplication& fApplication;
  const kPromoDocument& fDocument;
  BenefitDiscountWriter& fWriter;
  const BenefitTriggerLineSplit& fSplit;
  const BenefitTotals fTotals;
  const BenefitTrace& fTrace;
};

}  // namespace promoe
