#pragma once

#include <map>
#include <string>

#include "base/Currency.h"
#include "benefits/tBenefitApplication.h"
#include "catalogue/PromoEnums.h"

namespace promoe {

class kBenefitDiscountWriter;
class kPromoDocumentLine;

// Benefit line fId -> the quantity of that line a benefit was computed on, handed from a calculator's
// own first step to the split of its discount over the trigger lines.
using kLinesInvolvedInBenefit = std::map<std::string, Currency>;

// The split of a discount computed from the benefit lines over the application's fLinesToApplyDiscount
// (which must be given): the trigger lines and, for BothOnTriggerAndBenefitLines, the benefit lines too,
// in proportion to their amounts. Borrows everything for one benefit's application.
class kBenefitTriggerLineSplit {
 public:
  kBenefitTriggerLineSplit(const tBenefitApplication& aApplication, kBenefitDiscountWriter& aWriter,
                           const tBenefitTotals& aTotals)
      : fApplication(aApplication), fWriter(aWriter), fTotals(aTotals), fTrace(aApplication.fTrace) {}
  kBenefitTriggerLineSplit(const kBenefitTriggerLineSplit&) = delete;
  kBenefitTriggerLineSplit& operator=(const kBenefitTriggerLineSplit&) = delete;

  Currency GetTotalAmountOfLinesToApplyDiscount(tkDiscountSplitType aDiscountSplitType,
                                                const kLinesInvolvedInBenefit* aLinesInvolvedinBenefit) const;
  bool SplitDiscountOnLinesToApplyDiscount(tkDiscountSplitType aDiscountSplitType,
                                           const kLinesInvolvedInBenefit* aLinesInvolvedinBenefit,
                                           Currency aTotalAmount, Currency aTotalDiscountAmount,
                                           Currency aTotalAmountBeforeDiscount) const;

 private:
  Currency QuantityFoundToApplyDiscount(const kPromoDocumentLine& aLine, tkDiscountSplitType aDiscountSplitType,
                                        const kLinesInvolvedInBenefit* aLinesInvolvedinBenefit) const;

  const tBenefitApplication& fApplication;
  kBenefitDiscountWriter& fWriter;
  const tBenefitTotals fTotals;
  const tBenefitTrace& fTrace;
};

}  // namespace promoe
